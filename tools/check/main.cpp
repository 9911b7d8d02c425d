// fliprings-check [MODFOLDER]: reads the mod folder's settings files as the
// module will, and says what takes effect and what is wrong.
#include "check/checker.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#include <tlhelp32.h>
#endif

namespace {

const char Usage[] =
    "usage: fliprings-check [MODFOLDER]\n"
    "Checks MODFOLDER/config.ini and MODFOLDER/system/sprite.ini (default: the current folder)\n"
    "as fliprings reads them, and prints every setting in effect.\n"
    "Exit status: 0 no problems, 1 warnings, 2 errors.\n";

#if defined(_WIN32)
bool StartedFromExplorer()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    const DWORD self = GetCurrentProcessId();
    DWORD parent = 0;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ProcessID == self)
            parent = entry.th32ParentProcessID;
    bool explorer = false;
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more && parent; more = Process32Next(snapshot, &entry))
        if (entry.th32ProcessID == parent)
            explorer = _stricmp(entry.szExeFile, "explorer.exe") == 0;
    CloseHandle(snapshot);
    return explorer;
}

// Started by a double click: a console of its own that nobody else uses.
// Never when run from a console or a script, whose input may not be a
// keyboard at all.
bool DoubleClicked()
{
    DWORD processes[2];
    DWORD mode = 0;
    return GetConsoleProcessList(processes, 2) == 1 && GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) &&
           StartedFromExplorer();
}

// A double click checks the folder the checker sits in, the mod folder.
void GoToOwnFolder()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return;
    if (char* slash = std::strrchr(path, '\\')) {
        *slash = '\0';
        SetCurrentDirectoryA(path);
    }
}

// ... and the console window would close before anyone could read it.
void WaitForEnter()
{
    std::printf("\nPress Enter to close.");
    std::fflush(stdout);
    std::getchar();
}
#else
bool DoubleClicked() { return false; }
void GoToOwnFolder() {}
void WaitForEnter() {}
#endif

int Finish(bool doubleClicked, int exitCode)
{
    if (doubleClicked)
        WaitForEnter();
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
    const bool doubleClicked = DoubleClicked();
    if (doubleClicked && folder.empty())
        GoToOwnFolder();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "fliprings-check: %s: no such folder\n", folder.c_str());
        return Finish(doubleClicked, 2);
    }
    const check::Report report = check::CheckModFolder(folder);
    check::PrintReport(stdout, folder, report);
    return Finish(doubleClicked, check::ExitCode(report));
}
