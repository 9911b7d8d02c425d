/*
 * Holds the file open with share mode 0 from constructor to destructor, and tries a second open at
 * once to learn whether reading is really refused.
 */
#include "tests/unit/base/unreadable_file.h"

#include <windows.h>

namespace filestest {

UnreadableFile::UnreadableFile(const std::filesystem::path& file) : file_(file)
{
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        stillReadable_ = "the file could not be held open";
        return;
    }
    // Set only after a successful open, so null tells the destructor there is nothing to close.
    held_ = handle;
    // Shares reading and writing itself, so that a refusal comes from the first handle's share
    // mode.
    const HANDLE other = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
    if (other != INVALID_HANDLE_VALUE) {
        CloseHandle(other);
        stillReadable_ = "this system opens a file held open with no sharing";
    }
}

UnreadableFile::~UnreadableFile()
{
    if (held_)
        CloseHandle(static_cast<HANDLE>(held_));
}

}  // namespace filestest
