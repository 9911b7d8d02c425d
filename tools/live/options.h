// fliprings-live's command line, read as every tool reads its own
// (desktop/command_line.h).
#pragma once

#include "desktop/command_line.h"

#include <filesystem>
#include <string>
#include <vector>

namespace live {

struct Options {
    std::filesystem::path folder = ".";  // as given
    bool folderGiven = false;
    std::filesystem::path captureFolder;  // --capture DIR; empty: the window is shown
    int frames = 0;             // --frames N; 0: until stopped
    int every = 1;              // --every K: capture every K-th frame (0: only each start's first)
    int rings = 0;              // --rings N: a field of N rings instead of the preview's row
    bool noModulePass = false;  // --no-module-pass: the same quads, the draw pass's filter calls left out (bench)
    bool panel = false;         // --panel: the settings panel shown from the start
};

extern const char Usage[];
// The program as every tool names it in its usage and its failures.
extern const desktop::Tool Tool;

// Reads the program's arguments (after its name). -1 when the window goes
// on with `options`; otherwise the exit status, after the usage (0) or the
// refusal (desktop::RefuseCommandLine) was said on stdout or stderr.
int ReadCommandLine(const std::vector<std::filesystem::path>& arguments, Options& options);

}  // namespace live
