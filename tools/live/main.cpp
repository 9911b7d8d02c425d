// fliprings-live [MODFOLDER] [--capture DIR [--frames N] [--every K]]: the
// preview's scene in a window, drawn by Direct3D 8 with the mod's settings,
// art and module, started again at every save.
#include "base/mod/mod_folder.h"
#include "desktop/command_line.h"
#include "desktop/desktop.h"
#include "live/live_window.h"
#include "live/options.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    live::Options options;
    if (const int status = live::ReadCommandLine(desktop::ProgramArguments(argc, argv), options); status >= 0)
        return status;
    const bool doubleClicked = desktop::DoubleClicked();
    if (doubleClicked && !options.folderGiven)
        desktop::GoToOwnFolder();
    int status = 2;
    // The module takes its folder as a narrow path: a folder the code page
    // cannot hold is said in the checker's and the preview's words.
    if (const std::string word = base::UnplainFolderWord(options.folderPath); !word.empty()) {
        std::fprintf(stderr, "fliprings-live: %s\n", word.c_str());
    } else {
        try {
            status = live::RunLive(options);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "fliprings-live: %s\n", error.what());
        }
    }
    std::fflush(stdout);
    if (doubleClicked && status != 0)
        desktop::WaitForEnter();
    return status;
}
