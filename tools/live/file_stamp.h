// A file's size and last write, looked up without opening it, at the finest
// time the system keeps: two saves within a second must differ.
#pragma once

#include <cstdint>
#include <filesystem>

namespace live {

// False when the file is not there (any more).
bool StampOf(const std::filesystem::path& file, uintmax_t& size, int64_t& writeTime);

}  // namespace live
