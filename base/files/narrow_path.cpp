/*
 * Runs NarrowExactly for its verdict alone and drops the narrowed string.
 */
#include "base/files/narrow_path.h"

namespace base {

bool NarrowsExactly(const std::filesystem::path& path)
{
    std::string narrow;
    return NarrowExactly(path, narrow);
}

}  // namespace base
