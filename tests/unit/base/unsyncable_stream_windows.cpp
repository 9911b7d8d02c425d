// A file opened for reading only, as a stream to write: with nothing written
// the flush has nothing to do, and _commit (FlushFileBuffers) refuses a
// handle without write access.
#include "tests/unit/base/unsyncable_stream.h"

#include <fcntl.h>
#include <io.h>

namespace filestest {

std::FILE* UnsyncableStream(const std::filesystem::path& scratch)
{
    if (std::FILE* made = _wfopen(scratch.c_str(), L"wb"))
        std::fclose(made);
    const int fd = _wopen(scratch.c_str(), _O_RDONLY | _O_BINARY);
    return fd < 0 ? nullptr : _fdopen(fd, "wb");
}

}  // namespace filestest
