#include "base/files/file_services.h"

#include <cerrno>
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

// Nothing holds a name up here: an open file or folder can be renamed.
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// rename() would replace an empty folder at `to`; a move goes only where
// nothing is (asked of the system in the same step where the file system
// can, looked at just before where it cannot).
bool MoveFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (access(to.c_str(), F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool SyncFolder(const std::filesystem::path& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    const int savedErrno = errno;
    close(fd);
    errno = savedErrno;
    return synced;
}

}  // namespace base
