// The checks of a mod folder beyond the settings files: the loader's manifest
// and the texture archives, and where a settings file went astray.
#pragma once

#include "base/mod/problem.h"
#include "check/settings_schema.h"

#include <filesystem>
#include <string>
#include <vector>

namespace check {

void CheckManifest(const std::filesystem::path& folder, std::vector<base::Problem>& diagnostics);

// Where the settings file that is not at its place was found instead, with
// what to do: "; it is in system\\ (...)". Empty when it is nowhere near.
std::string FindMisplaced(const std::filesystem::path& folder, SettingsFileId file);

}  // namespace check
