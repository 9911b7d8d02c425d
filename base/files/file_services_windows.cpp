#include "base/files/file_services.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace base {
namespace {

bool HeldUp(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

// MoveFileExW, tried again while another program holds the name up: a
// window that reads the folder (a file in it open, a look at its entries)
// makes Windows refuse the move for as long as that lasts. The move is
// written through to the disk before it returns.
bool Move(const std::filesystem::path& from, const std::filesystem::path& to, DWORD flags)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        if (!HeldUp(error) || GetTickCount() - start >= static_cast<DWORD>(HeldUpRetryMs)) {
            errno = ErrnoOf(error);
            return false;
        }
        Sleep(50);
    }
}

}  // namespace

std::FILE* CreateNewFile(const std::filesystem::path& file)
{
    const int fd = _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    return fd < 0 ? nullptr : _fdopen(fd, "wb");
}

bool SyncToDisk(std::FILE* file)
{
    return _commit(_fileno(file)) == 0;
}

// A plain rename refuses to replace an existing file on Windows.
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return Move(from, to, MOVEFILE_REPLACE_EXISTING);
}

bool MoveFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return Move(from, to, 0);
}

// The moves are written through already; a folder's own handle, opened
// for writing with backup semantics, flushes what else changed in it (the
// names of files made or removed). A file system that has nothing to flush
// for a folder says so, which is no failure.
bool SyncFolder(const std::filesystem::path& folder)
{
    const HANDLE handle =
        CreateFileW(folder.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return false;
    }
    const bool flushed = FlushFileBuffers(handle) || GetLastError() == ERROR_INVALID_FUNCTION;
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (!flushed)
        errno = ErrnoOf(error);
    return flushed;
}

}  // namespace base
