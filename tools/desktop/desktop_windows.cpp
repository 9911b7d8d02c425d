#include "desktop/desktop.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace desktop {

// A console that no other process shares was made for this program: it was
// started by a double click, from Explorer or any other file manager (or a
// shortcut), not from a prompt or a script. A console input that is a
// keyboard rules out pipes and files.
bool DoubleClicked()
{
    DWORD processes[2];
    DWORD mode = 0;
    return GetConsoleProcessList(processes, 2) == 1 && GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode);
}

void GoToOwnFolder()
{
    // Wide, so that a folder whose name the ANSI code page cannot hold is
    // still the one gone to (and then named as it is).
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return;
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::path(path).parent_path(), ignored);
}

// ... or the console window would close before anyone could read it.
void WaitForEnter()
{
    std::printf("\nPress Enter to close.");
    std::fflush(stdout);
    std::getchar();
}

}  // namespace desktop
