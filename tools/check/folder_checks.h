// The checks of a mod folder beyond the settings files: the loader's manifest
// and the texture archives, and where a settings file went astray.
#pragma once

#include "check/checker.h"
#include "check/encoding.h"

#include <map>
#include <string>
#include <vector>

namespace check {

// What the texture archives hold, for the settings that count frames.
struct ArtSummary {
    struct Archive {
        std::string index;  // its index.txt as shown inside the mod folder
        int textures = 0;   // the ID,FILE lines it lists
        // Set when the art is in a form the import brings in (one picture of
        // many frames, or not a PNG): what to do, in place of a count.
        std::string remedy;
    };
    std::map<std::string, Archive> archives;  // by archive name, only those whose index.txt was read
};

void CheckManifest(const std::string& folder, std::vector<Diagnostic>& diagnostics);

ArtSummary CheckArt(const std::string& folder, std::vector<Diagnostic>& diagnostics);

// Where the settings file that is not at its place was found instead, with
// what to do: "; it is in system\\ (...)". Empty when it is nowhere near.
std::string FindMisplaced(const std::string& folder, SettingsFileId file);

// A warning that names a text file's encoding and what to do about it, when
// it is not plain bytes. `remedy` ends the message.
void ReportEncoding(const DetectedEncoding& detected, const std::string& file, const std::string& effect,
                    const std::string& remedy, std::vector<Diagnostic>& diagnostics);

}  // namespace check
