// fliprings-art import: brings the art a modder has (a strip or grid of
// frames, an animated GIF, a folder of numbered frames) into a mod folder as
// one of the module's texture archives, sets the sprite's TextureCount (and a
// GIF's speed) and says what the checker thinks of the result.
#pragma once

#include "art/frame_sources.h"
#include "art/prepare.h"
#include "check/fix_apply.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace art {

struct ImportOptions {
    std::filesystem::path source;
    std::string archive = "OBJ_RING";  // or "EFF_RING"
    FrameSize frame;                   // 0 by 0: square frames of the picture's shorter side
    Preparation preparation;
    std::string modFolder;             // as the checker takes it; empty: the current folder
    bool dropped = false;              // dropped on the program, which stands in the mod folder
};

// The frames of `source`, as the game will show them, and a GIF's delays.
struct SourceFrames {
    std::vector<base::Image> frames;
    std::vector<int> delaysMs;  // a GIF's, one a frame; empty for the other forms
    std::string described;      // "a strip of 768 x 64 cut into 12 frames of 64 x 64"
};

// False, with a reason, when the source cannot be read as frames.
bool ReadSource(const ImportOptions& options, SourceFrames& source, std::string& error);

// The whole import, writing through `services`; prints what it did, or why
// it did nothing, and the checker's report on the mod folder afterwards. A
// failure at any step leaves the mod folder as it was. 0 when imported and
// the checker finds no error, 1 otherwise.
int Import(const ImportOptions& options, const check::FileServices& services, std::FILE* out);

// Where the textures that stood in an archive's folder are moved:
// backup/NAME.1, .2, ... inside the mod folder, the first free; empty when
// none can be found.
std::filesystem::path BackupFolder(const std::filesystem::path& modFolder, const std::string& archive);

}  // namespace art
