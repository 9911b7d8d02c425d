#include "base/files/file_services.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace base {

std::FILE* CreateNewFile(const std::filesystem::path& file)
{
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    return fd < 0 ? nullptr : fdopen(fd, "wb");
}

bool SyncToDisk(std::FILE* file)
{
    return fsync(fileno(file)) == 0;
}

bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace base
