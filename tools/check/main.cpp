// fliprings-check [MODFOLDER]: reads the mod folder's settings files as the
// module will, and says what takes effect and what is wrong.
#include "check/checker.h"
#include "desktop/desktop.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

const char Usage[] =
    "usage: fliprings-check [MODFOLDER]\n"
    "Checks MODFOLDER/config.ini and MODFOLDER/system/sprite.ini (default: the current folder)\n"
    "as fliprings reads them, and prints every setting in effect.\n"
    "Exit status: 0 no problems, 1 warnings, 2 errors.\n";

int Finish(bool doubleClicked, int exitCode)
{
    if (doubleClicked)
        desktop::WaitForEnter();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2 || (argc == 2 && (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help")))) {
        std::fputs(Usage, argc > 2 ? stderr : stdout);
        return argc > 2 ? 2 : 0;
    }
    const std::string folder = argc == 2 ? argv[1] : "";
    const bool doubleClicked = desktop::DoubleClicked();
    if (doubleClicked && folder.empty())
        desktop::GoToOwnFolder();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "fliprings-check: %s: no such folder\n", folder.c_str());
        return Finish(doubleClicked, 2);
    }
    const check::Report report = check::CheckModFolder(folder);
    check::PrintReport(stdout, folder, report);
    return Finish(doubleClicked, check::ExitCode(report));
}
