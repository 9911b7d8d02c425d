// The file operations of the safe writer and of a change of a mod folder,
// one seam so that tests can make any step fail (the disk full at a write,
// a rename refused, a folder that cannot be synced) and see that nothing
// is lost.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace base {

// Each sets errno on failure.
struct FileServices {
    // A new file, written as bytes; null if it exists or cannot be made.
    std::FILE* (*create)(const std::filesystem::path& file);
    std::size_t (*write)(const void* bytes, std::size_t size, std::FILE* file);
    // 0 when everything written reached the disk (flushed and synced).
    int (*close)(std::FILE* file);
    // Renames the file `from` to `to` in one step, replacing a file there.
    bool (*replace)(const std::filesystem::path& from, const std::filesystem::path& to);
    // Moves the folder `from` to `to`, where nothing is, in one step.
    bool (*moveFolder)(const std::filesystem::path& from, const std::filesystem::path& to);
    // The folder's entries (the names made, renamed and removed in it) on
    // the disk, so that a power cut cannot take back a rename reported done.
    bool (*syncFolder)(const std::filesystem::path& folder);
};

// This platform's own: fwrite, a close after a flush and the steps below.
const FileServices& SystemFileServices();

// The steps as this platform takes them (file_services_windows.cpp,
// file_services_posix.cpp). SyncToDisk: the file's written bytes on the
// disk (fsync, FlushFileBuffers), not only in the system's cache. A rename
// or a move that another program holds up (Windows refuses to rename what
// a program has open, such as a folder a window is reading) is tried again
// for a while before it fails with EBUSY.
std::FILE* CreateNewFile(const std::filesystem::path& file);
bool SyncToDisk(std::FILE* file);
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);
bool MoveFolder(const std::filesystem::path& from, const std::filesystem::path& to);
bool SyncFolder(const std::filesystem::path& folder);

// How long a rename held up by another program is tried again.
inline constexpr int HeldUpRetryMs = 3000;

// The system's reason for errno, in words: EBUSY says that another program
// held the file or folder for HeldUpRetryMs.
std::string FailureReason(int error);

}  // namespace base
