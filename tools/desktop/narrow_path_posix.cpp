// A file name here is bytes, with no code page of its own.
#include "desktop/narrow_path.h"

namespace desktop {

std::string NarrowName(const std::filesystem::path& path) { return path.string(); }

std::filesystem::path PathFromNarrow(const std::string& name) { return std::filesystem::path(name); }

}  // namespace desktop
