// What is wrong with a mod folder's art, as the loader will find it: its two
// texture archives (textures/NAME/ with the pictures and an index.txt of
// ID,FILE lines in frame order) and the frame counts of system/sprite.ini
// held against them. The checker reports these among its other lines; the
// preview reports just these, in the same words.
#pragma once

#include "base/mod/problem.h"
#include "base/mod/shown_path.h"

#include <map>
#include <string>
#include <vector>

namespace base {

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

// The archives of the mod folder `folder`, with the texture filter its
// config.ini sets (`linear`: as the module reads a config.ini of other
// bytes).
ArtSummary CheckArt(const ShownPath& folder, std::vector<Problem>& problems);
ArtSummary CheckArt(const ShownPath& folder, std::vector<Problem>& problems, bool linear);

// TextureCount `count` of the `sprite` ("ring") held against its archive:
// the frames that have no texture, or those never shown (only for a count
// that a line sets: without one, the folder's settings are those of a mod
// that never said how many frames it has). "" when the two agree.
std::string FramesWithoutTexture(int count, bool fromDefault, const ArtSummary::Archive& archive,
                                 const std::string& sprite);
std::string FramesNeverShown(int count, const ArtSummary::Archive& archive, const std::string& sprite);

// Every problem with the art, as the checker says it: TextureCount in
// system/sprite.ini against the art, then the archives. Nothing about the
// counts once the module's start-up stops on a setting.
std::vector<Problem> ArtProblems(const ShownPath& folder);

}  // namespace base
