/*
 * Ties each target's name to its check in one constant table, which the replay tests run whole and
 * the libFuzzer entry searches by name.
 */
#include "tests/fuzz/fuzz_targets.h"

namespace {

// Names also end the replay tests' names, so googletest needs them unique, of letters, digits and
// underscores alone.
const FuzzTarget Targets[] = {
    {"settings", "the settings reader (src/ini), against the line scanner", CheckIniInput},
    {"index", "a texture archive's index.txt, as the preview and the checker read it", CheckIndexInput},
    {"folder", "the checker over a whole mod folder, against the module's own reading", CheckFolderInput},
    {"fix", "fliprings-check --fix: the fixed files read as meant, and a second run changes nothing", CheckFixInput},
    {"png", "a PNG texture, through the guarded decode, as the preview loads it and the checker checks it",
     CheckPngInput},
    {"gif", "an animated GIF, through the guarded decode, as the art import reads its frames", CheckGifInput},
    {"picture", "a JPEG, BMP or TGA frame, through the guarded decodes, as the art import reads it",
     CheckPictureInput},
    {"journal", "the art program's record of a change, read and replayed forwards and back", CheckJournalInput},
};

}  // namespace

std::span<const FuzzTarget> FuzzTargets()
{
    // The table has static storage, so the span outlives the call.
    return Targets;
}

const FuzzTarget* FindFuzzTarget(std::string_view name)
{
    // Compares text exactly, case included: "png" finds its entry, "PNG" ends in null.
    for (const FuzzTarget& target : Targets)
        if (name == target.name)
            return &target;
    return nullptr;
}
