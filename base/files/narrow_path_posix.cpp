// A file name here is bytes, with no code page of its own: every name
// narrows exactly.
#include "base/files/narrow_path.h"

#include <climits>

namespace base {

std::string NarrowName(const std::filesystem::path& path) { return path.string(); }

bool NarrowExactly(const std::filesystem::path& path, std::string& narrow)
{
    narrow = path.string();
    return true;
}

std::filesystem::path PathFromNarrow(const std::string& name) { return std::filesystem::path(name); }

PathLimit NarrowPathLimit() { return {PATH_MAX - 1, "PATH_MAX"}; }

}  // namespace base
