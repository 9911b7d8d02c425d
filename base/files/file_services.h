// The file operations of the safe writer, one seam so that tests can make
// any step fail (the disk full at a write, a rename refused) and see that
// nothing is lost.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>

namespace base {

// Each sets errno on failure.
struct FileServices {
    // A new file, written as bytes; null if it exists or cannot be made.
    std::FILE* (*create)(const std::filesystem::path& file);
    std::size_t (*write)(const void* bytes, std::size_t size, std::FILE* file);
    // 0 when everything written reached the disk (flushed and synced).
    int (*close)(std::FILE* file);
    // Renames `from` over an existing `to` in one step.
    bool (*replace)(const std::filesystem::path& from, const std::filesystem::path& to);
};

// This platform's own: fwrite, a close after a flush and the steps below.
const FileServices& SystemFileServices();

// The steps as this platform takes them (file_services_windows.cpp,
// file_services_posix.cpp). SyncToDisk: the file's written bytes on the
// disk (fsync, FlushFileBuffers), not only in the system's cache.
std::FILE* CreateNewFile(const std::filesystem::path& file);
bool SyncToDisk(std::FILE* file);
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace base
