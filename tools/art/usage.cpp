/*
 * Builds the help text as one string, with its wording typed out here and the range of texture
 * sides put in by SizeRange. Usage makes that string on its first call and hands out the same one
 * afterwards, so the range is worked out once. Nothing is printed here; that is left to the
 * caller.
 */
#include "art/usage.h"

#include "art/prepare.h"

namespace art {

std::string SizeRange()
{
    // The number must become a std::string before the first +: an integer added to a literal would
    // move a pointer instead of joining text.
    return std::to_string(SmallestSizeOption) + " to " + std::to_string(LargestSizeOption);
}

// The reference is to a string that lasts until the program's statics are destroyed, so a caller
// may keep it without a copy.
const std::string& Usage()
{
    // The compiler joins neighbouring literals first, so only three pieces meet at run time: the
    // text before the range, the range, and the rest. Each line needs its own \n. The 256 and the
    // exit statuses are plain text, so they must be changed by hand when the program's behaviour
    // changes.
    static const std::string usage =
        "usage: fliprings-art import SOURCE [--archive OBJ_RING|EFF_RING] [--frame WxH] [--size N]\n"
        "                            [MODFOLDER]\n"
        "       fliprings-art SOURCE           (a file or folder dropped on the program)\n"
        "       fliprings-art list [MODFOLDER]\n"
        "       fliprings-art restore N [MODFOLDER]\n"
        "       fliprings-art finish [MODFOLDER]\n"
        "       fliprings-art undo [MODFOLDER]\n"
        "       fliprings-art draw MODFOLDER\n"
        "       fliprings-art pack [MODFOLDER]\n"
        "       fliprings-art --version\n"
        "import  makes SOURCE the textures of an archive of MODFOLDER (default: the current\n"
        "        folder; for a dropped SOURCE, the program's own folder): textures/OBJ_RING/\n"
        "        (the ring) or textures/EFF_RING/ (the collect effect), and sets TextureCount\n"
        "        in system/sprite.ini (and FrameIncrement for a GIF, to keep its speed).\n"
        "        What stood there is kept in backup/, sprite.ini as sprite.ini.bak.\n"
        "        SOURCE: a strip or grid of frames in one PNG (square frames of its shorter\n"
        "        side, or --frame WxH), an animated GIF, or a folder of frames named in order\n"
        "        (coin_1.png, coin_2.png ... coin_10.png).\n"
        "--size N  every texture N x N (a power of two, " + SizeRange() + "), frames scaled to fill it;\n"
        "        without it frames over 256 are scaled down to 256, smaller ones kept as they are.\n"
        "list    the backups in MODFOLDER/backup/, numbered in the order they were made.\n"
        "restore brings backup N back with the TextureCount and FrameIncrement that stood with\n"
        "        it; the art it replaces is kept as a backup too.\n"
        "finish  completes an import, restore or draw that was cut short; undo puts back what\n"
        "        stood before it.\n"
        "draw    draws the mod's own ring and effect textures into MODFOLDER/textures/ (what\n"
        "        stood there kept in backup/) and sets their TextureCount.\n"
        "pack    writes MODFOLDER.zip beside MODFOLDER (default: the current folder) for players:\n"
        "        the folder as they need it, without backups, .bak and temporary files,\n"
        "        screenshots or preview pictures; refused when the checker finds an error.\n"
        "Exit status: 0 done, 1 nothing done (the reason is printed) or the checker finds an\n"
        "error in the result, 2 wrong arguments or a MODFOLDER the game could not take.\n";
    return usage;
}

}  // namespace art
