// A folder's files as the art tests compare them: every file and folder
// below it with its bytes, a backup's label without the time it was made.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace arttest {

std::string ReadFile(const std::filesystem::path& path);

// Each file below `folder` by its path inside it ("textures/OBJ_RING/ring0.png"),
// a folder as "(folder)".
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder);

// What differs between two snapshots, in short: the names only, one a line.
std::string Differences(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b);

}  // namespace arttest
