// fliprings-live [MODFOLDER] [--capture DIR [--frames N] [--every K]]: the
// preview's scene in a window, drawn by Direct3D 8 with the mod's settings,
// art and module, started again at every save.
#include "desktop/desktop.h"
#include "live/live_window.h"
#include "live/options.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    live::Options options;
    std::string said;
    if (const int status = live::ReadCommandLine(argc, argv, options, said); status >= 0) {
        std::fputs(said.c_str(), status == 0 ? stdout : stderr);
        return status;
    }
    const bool doubleClicked = desktop::DoubleClicked();
    if (doubleClicked && !options.folderGiven)
        desktop::GoToOwnFolder();
    int status = 2;
    try {
        status = live::RunLive(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fliprings-live: %s\n", error.what());
    }
    std::fflush(stdout);
    if (doubleClicked && status != 0)
        desktop::WaitForEnter();
    return status;
}
