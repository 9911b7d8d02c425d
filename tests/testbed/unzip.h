// A zip file unpacked as a player's file manager does.
#pragma once

#include <filesystem>
#include <string>

namespace testbed {

// Unpacks a zip file into `folder` as a file manager does. False, with a
// reason, when it cannot, or when an entry would land outside the folder.
bool Unzip(const std::filesystem::path& zipFile, const std::filesystem::path& folder, std::string& error);

}  // namespace testbed
