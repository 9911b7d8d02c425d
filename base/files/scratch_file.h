// A file of its own holding some bytes for a while, for a reader that takes
// a path and not bytes (the module's settings reader opens its file by
// name): made new, never over another's, and removed with the value.
#pragma once

#include <filesystem>
#include <string>

namespace base {

class ScratchFile {
public:
    // `bytes` in a new file of `folder` (the system's temporary folder when
    // its path narrows exactly, else `fallback`); throws
    // std::runtime_error when none can be made.
    ScratchFile(const std::string& bytes, const std::filesystem::path& fallback);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace base
