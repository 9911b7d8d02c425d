// fliprings-art import: brings the art a modder has (a strip or grid of
// frames, an animated GIF, a folder of numbered frames) into a mod folder as
// one of the module's texture archives, sets the sprite's TextureCount (and a
// GIF's speed) and has the checker look at the result. The import returns
// what it did; PrintImport says it.
#pragma once

#include "art/frame_sources.h"
#include "art/prepare.h"
#include "base/files/file_services.h"
#include "base/mod/mod_folder.h"
#include "base/mod/shown_path.h"
#include "check/checker.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace art {

struct ImportOptions {
    std::filesystem::path source;
    std::string archive = base::Archives()[0].name;  // OBJ_RING, or EFF_RING
    FrameSize frame;                   // 0 by 0: square frames of the picture's shorter side
    Preparation preparation;
    base::ShownPath modFolder = base::ModFolderPath({});  // as the program's main made it; default: the current folder
    bool dropped = false;              // dropped on the program, which stands in the mod folder
    bool keepSettingsCopy = true;      // sprite.ini's original kept as a .bak (see NewArt)
};

// What an import did, step by step: the facts its summary lines give.
struct ImportResult {
    // Why nothing was imported; empty when the art is in. Everything is
    // then as it was, even when the archive's folder had been swapped,
    // unless `unfinished`.
    std::string refused;
    // Refused, and what stood before could not be put back: the change's
    // record stays in the mod folder, and `refused` names the commands
    // that finish or undo it.
    bool unfinished = false;
    // A change of the art that an earlier run did not finish, finished
    // first, in words; empty when there was none.
    std::string recovered;

    // Once the new archive's folder is in place:
    bool swapped = false;
    std::string described;      // the source as read: "an animated GIF of 12 frames of 64x64"
    std::string archiveFolder;  // as shown: "MOD/textures/OBJ_RING"
    int textures = 0;           // how many were written, one a frame
    int side = 0;               // each texture's side
    int frameWidth = 0, frameHeight = 0;  // the largest frame as it stands on its texture
    std::string firstFile, lastFile;      // "ring0.png", "ring11.png"
    uint32_t firstId = 0;
    std::string keptIn;         // where what stood there is kept, as shown; empty when nothing did
    int backupNumber = 0;       // that backup's number: restoring it undoes this import; 0: none made
    bool sameArt = false;       // the archive held these very frames: nothing moved, no backup made

    // The settings: the file as shown, the sprite's section, and what
    // writing them did (base::WriteWords), or that they are as wanted.
    std::string settingsFile;
    std::string section;
    std::string settingsWritten;
    bool settingsAlready = false;  // TextureCount (and FrameIncrement) were already so

    std::string timing;                 // a GIF's speed kept (DescribeTiming); empty for the other forms
    std::vector<std::string> warnings;  // "frame 3 is fully clear: ..."
    base::ShownPath modFolder;          // the mod folder, for the checker's report
    check::Report report;               // the checker's, on the mod folder afterwards
};

// The whole import, writing through `services`. A failure at any step
// leaves the mod folder as it was.
ImportResult Import(const ImportOptions& options, const base::FileServices& services);

// What the import did, then the checker's report on the mod folder; of an
// import that was refused, what it did before it was taken back (the
// refusal itself is the program's to say, as a failure).
void PrintImport(std::FILE* out, const ImportResult& result);

// The end that an import's and a restore's words share: where the old art
// is kept, the settings written, and the checker's report.
void PrintChangeEnd(std::FILE* out, const ImportResult& result);

}  // namespace art
