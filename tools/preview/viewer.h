// The player's default viewer for a picture file.
#pragma once

#include <filesystem>
#include <string>

namespace preview {

// Whether this platform has one to open (Windows: the program registered for
// the file's type).
bool HasDefaultViewer();

// Opens `path` in it without waiting for it. False, with a reason in
// `error`, when that cannot be done.
bool OpenInDefaultViewer(const std::filesystem::path& path, std::string& error);

}  // namespace preview
