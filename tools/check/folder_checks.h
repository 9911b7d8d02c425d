// The checks of a mod folder beyond the settings files: the loader's manifest
// and the texture archives, and where a settings file went astray.
#pragma once

#include "check/checker.h"
#include "base/mod/art_problems.h"
#include "check/encoding.h"

#include <map>
#include <string>
#include <vector>

namespace check {

using base::ArtSummary;
using base::CheckArt;
using base::ReportEncoding;

void CheckManifest(const std::string& folder, std::vector<Diagnostic>& diagnostics);

// Where the settings file that is not at its place was found instead, with
// what to do: "; it is in system\\ (...)". Empty when it is nowhere near.
std::string FindMisplaced(const std::string& folder, SettingsFileId file);

}  // namespace check
