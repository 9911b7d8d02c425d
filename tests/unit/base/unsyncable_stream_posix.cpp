// The write end of a pipe: the bytes go to the pipe, and fsync refuses a
// pipe (EINVAL).
#include "tests/unit/base/unsyncable_stream.h"

#include <unistd.h>

namespace filestest {

std::FILE* UnsyncableStream(const std::filesystem::path&)
{
    int ends[2];
    if (pipe(ends) != 0)
        return nullptr;
    // The read end stays open, so a write would not fail for want of a reader.
    return fdopen(ends[1], "wb");
}

}  // namespace filestest
