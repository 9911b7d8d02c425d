// A file made unreadable while the value lives, as a file of another user
// or one a program holds open is: on Linux its permissions taken away (and,
// for a test run as root, which reads any file, the override of read
// permission dropped from this thread's effective capabilities); under
// Windows the file held open with no sharing, so that an open for reading
// fails with a sharing violation.
#pragma once

#include <filesystem>
#include <string>

namespace filestest {

class UnreadableFile {
public:
    explicit UnreadableFile(const std::filesystem::path& file);
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    // Empty when the file cannot be read now; otherwise why it still can
    // (the test then has nothing to show, and skips).
    const std::string& StillReadable() const { return stillReadable_; }

private:
    std::filesystem::path file_;
    std::string stillReadable_;
    [[maybe_unused]] void* held_ = nullptr;              // Windows: the handle held open
    [[maybe_unused]] bool droppedOverride_ = false;  // Linux: the capabilities to raise again
};

}  // namespace filestest
