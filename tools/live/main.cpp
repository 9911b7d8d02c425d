// fliprings-live [MODFOLDER] [--capture DIR [--frames N] [--every K]]: the
// preview's scene in a window, drawn by Direct3D 8 with the mod's settings,
// art and module, started again at every save.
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
    int status = desktop::CannotStart;
    if (base::ShownPath folder; desktop::TakeModFolder(live::Tool, options.folder, folder)) {
        try {
            status = live::RunLive(options, folder);
        } catch (const std::exception& error) {
            desktop::ReportFailure(live::Tool, error.what());
        }
    }
    std::fflush(stdout);
    if (doubleClicked && status != 0)
        desktop::WaitForEnter();
    return status;
}
