/*
 * Turns the program's arguments into Options, or into an exit status when the run should not
 * start. The shared desktop reader splits the arguments by the Tool table; ReadCommandLine then
 * goes through the options it found, checks the counts with ReadCount and stores the values. Rules
 * that span several options are tested last, once all of them are known.
 */
#include "live/options.h"

#include "base/files/narrow_path.h"
#include "desktop/command_line.h"

#include <cstdio>
#include <cstdlib>

namespace live {

const char Usage[] =
    "usage: fliprings-live [MODFOLDER] [--capture DIR [--frames N] [--every K]] [--rings N] [--panel]\n"
    "       fliprings-live --version\n"
    "Shows the scene of fliprings-preview in a window, drawn by Direct3D 8 at the game's 60\n"
    "frames a second with MODFOLDER's settings and art (default: the current folder), and\n"
    "starts it again whenever a file of the folder is saved.\n"
    "Keys: Space pause, Left/Right one frame back/on while paused, F the other filter,\n"
    "1/2/4 zoom, S screenshot into MODFOLDER, R restart, Esc close; Tab the settings panel\n"
    "(Up/Down choose, Left/Right or the wheel change, Enter types a value), Ctrl+Z undo,\n"
    "Ctrl+Y redo, B the picture before the last change, L the backups of earlier art (a\n"
    "number and Enter brings one back), P pack the release zip. Art dropped on the window\n"
    "is imported (R the ring's, E the effect's).\n"
    "--capture DIR: no window on screen; each frame drawn is read back from the device and\n"
    "  written as DIR/NNNNN.png (every K-th with --every K; 0: the first of each start only),\n"
    "  one host frame per frame drawn. One line per start and reload says which files\n"
    "  changed and how long it took from the change to the first frame drawn with them.\n"
    "  Reads commands on standard input, one a line, each answered by a line that begins\n"
    "  ok or refused: set FILE SECTION KEY VALUE, drop PATH [OBJ_RING|EFF_RING] [--frame WxH],\n"
    "  undo, redo, list, restore N, pack, quit. Stops after N frames, at quit, or when the\n"
    "  input ends and no N was given.\n"
    "--rings N: a field of N rings instead of the preview's row.\n"
    "--no-module-pass: (for measuring) the module's filter calls go to the simulator's device.\n"
    "--panel: the settings panel shown from the start.\n";

// ReadCommandLine compares for these names by their text: one added here without a comparison
// there passes through it without effect.
const desktop::Tool Tool{"fliprings-live",
                         Usage,
                         {{"--capture", "DIR"},
                          {"--frames", "N"},
                          {"--every", "K"},
                          {"--rings", "N"},
                          {"--no-module-pass", nullptr},
                          {"--panel", nullptr}},
                         1};

namespace {

// Takes 0 to 1000000 and leaves `value` alone when it refuses. "12x" fails because strtol stops at
// the x. Empty text needs its own test, as strtol gives 0 for it with `end` at the terminator. A
// number too large for long comes back as the largest long, over the limit.
bool ReadCount(const std::string& text, int& value)
{
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < 0 || number > 1000000)
        return false;
    value = static_cast<int>(number);
    return true;
}

}  // namespace

// Returns -1 when the program is to go on; main takes 0 or more as the exit status and ends. After
// a refusal `options` may be partly filled.
int ReadCommandLine(const std::vector<std::filesystem::path>& arguments, Options& options)
{
    desktop::CommandLine line;
    if (int status = 0; !desktop::ReadCommandLine(Tool, arguments, line, status))
        return status;
    for (const desktop::CommandLine::Given& given : line.options) {
        // Null for an option that is no count, which skips the number check below.
        int* count = given.option == "--frames" ? &options.frames
                     : given.option == "--every" ? &options.every
                     : given.option == "--rings" ? &options.rings
                                                 : nullptr;
        const std::string value = base::NarrowName(given.value);
        if (count && !ReadCount(value, *count))
            return desktop::RefuseCommandLine(Tool, given.option + " takes a whole number, not " + value);
        if (given.option == "--capture")
            options.captureFolder = given.value;
        if (given.option == "--no-module-pass")
            options.noModulePass = true;
        if (given.option == "--panel")
            options.panel = true;
    }
    // main needs folderGiven: when double-clicked without a folder, it goes to its own folder
    // first.
    if (!line.operands.empty()) {
        options.folder = line.operands[0];
        options.folderGiven = true;
    }
    // After the loop, since --capture may come after the options that need it. The test is on
    // values: without --capture, --frames 5 or --every 0 is refused, while --every 1 passes.
    if ((options.frames || options.every != 1) && options.captureFolder.empty())
        return desktop::RefuseCommandLine(Tool, "--frames and --every go with --capture");
    return -1;
}

}  // namespace live
