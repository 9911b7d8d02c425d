#include "base/files/scratch_stream.h"

namespace base {

// The C library's own makes the file under a name of its choosing, exclusively.
std::FILE* OpenScratchStream()
{
    return std::tmpfile();
}

}  // namespace base
