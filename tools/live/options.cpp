#include "live/options.h"

#include <cstdlib>

namespace live {

const char Usage[] =
    "usage: fliprings-live [MODFOLDER] [--capture DIR [--frames N] [--every K]] [--rings N]\n"
    "Shows the scene of fliprings-preview in a window, drawn by Direct3D 8 at the game's 60\n"
    "frames a second with MODFOLDER's settings and art (default: the current folder), and\n"
    "starts it again whenever a file of the folder is saved.\n"
    "Keys: Space pause, Left/Right one frame back/on while paused, F the other filter,\n"
    "1/2/4 zoom, S screenshot into MODFOLDER, R restart, Esc close.\n"
    "--capture DIR: no window on screen; each frame drawn is read back from the device and\n"
    "  written as DIR/NNNNN.png (every K-th with --every K; 0: the first of each start only),\n"
    "  one host frame per frame drawn. One line per start and reload says which files\n"
    "  changed and how long it took from the change to the first frame drawn with them.\n"
    "  Stops after N frames, or when a line arrives on standard input or it closes.\n"
    "--rings N: a field of N rings instead of the preview's row.\n"
    "--no-module-pass: (for measuring) the module's filter calls go to the simulator's device.\n";

namespace {

bool ReadCount(const char* text, int& value)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < 0 || number > 1000000)
        return false;
    value = static_cast<int>(number);
    return true;
}

}  // namespace

int ReadCommandLine(int argc, char** argv, Options& options, std::string& said)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            said = Usage;
            return 0;
        }
        int* count = argument == "--frames" ? &options.frames
                     : argument == "--every" ? &options.every
                     : argument == "--rings" ? &options.rings
                                             : nullptr;
        if (count || argument == "--capture") {
            if (i + 1 >= argc) {
                said = "fliprings-live: " + argument + " needs a value\n" + Usage;
                return 2;
            }
            const char* value = argv[++i];
            if (!count) {
                options.captureFolder = value;
            } else if (!ReadCount(value, *count)) {
                said = "fliprings-live: " + argument + " takes a whole number, not " + value + "\n" + Usage;
                return 2;
            }
        } else if (argument == "--no-module-pass") {
            options.noModulePass = true;
        } else if (!argument.empty() && argument[0] == '-') {
            said = "fliprings-live: unknown option " + argument + "\n" + Usage;
            return 2;
        } else if (options.folderGiven) {
            said = "fliprings-live: one mod folder only\n" + std::string(Usage);
            return 2;
        } else {
            options.folder = argument;
            options.folderGiven = true;
        }
    }
    if ((options.frames || options.every != 1) && options.captureFolder.empty()) {
        said = "fliprings-live: --frames and --every go with --capture\n" + std::string(Usage);
        return 2;
    }
    return -1;
}

}  // namespace live
