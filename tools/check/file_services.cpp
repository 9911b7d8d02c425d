// The file operations of --fix on this platform.
#include "check/fix_apply.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace check {
namespace {

// The exclusive flag makes the existence test and the creation one step, so a file that is already
// there is never opened or cut short.
std::FILE* CreateNew(const char* path)
{
#if defined(_WIN32)
    const int fd = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    return fd < 0 ? nullptr : _fdopen(fd, "wb");
#else
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    return fd < 0 ? nullptr : fdopen(fd, "wb");
#endif
}

// With an element size of 1 the result counts bytes, so a result below size means a failed write.
std::size_t Write(const void* bytes, std::size_t size, std::FILE* file)
{
    return std::fwrite(bytes, 1, size, file);
}

// The flush must come before the sync, which sees only what has left the stream's buffer. fclose
// runs even after a failure, so the handle is released.
int Close(std::FILE* file)
{
    const bool flushed = std::fflush(file) == 0;
#if defined(_WIN32)
    const bool synced = flushed && _commit(_fileno(file)) == 0;
#else
    const bool synced = flushed && fsync(fileno(file)) == 0;
#endif
    const int closed = std::fclose(file);
    return synced && closed == 0 ? 0 : EOF;
}

bool Replace(const char* from, const char* to)
{
#if defined(_WIN32)
    // A plain rename refuses to replace an existing file on Windows.
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // MoveFileExA reports through GetLastError, while callers look at errno.
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
#else
    return std::rename(from, to) == 0;
#endif
}

}  // namespace

const FileServices& SystemFileServices()
{
    static const FileServices services{CreateNew, Write, Close, Replace};
    return services;
}

}  // namespace check
