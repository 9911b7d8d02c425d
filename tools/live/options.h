// fliprings-live's command line.
#pragma once

#include <string>

namespace live {

struct Options {
    std::string folder = ".";  // narrow, as given
    bool folderGiven = false;
    std::string captureFolder;  // --capture DIR; empty: the window is shown
    int frames = 0;             // --frames N; 0: until stopped
    int every = 1;              // --every K: capture every K-th frame (0: only each start's first)
    int rings = 0;              // --rings N: a field of N rings instead of the preview's row
    bool noModulePass = false;  // --no-module-pass: the same quads, the draw pass's filter calls left out (bench)
};

extern const char Usage[];

// The exit status when the command line is wrong or asks for help (after
// saying so on `out`/`err`); -1 when it is fine.
int ReadCommandLine(int argc, char** argv, Options& options, std::string& said);

}  // namespace live
