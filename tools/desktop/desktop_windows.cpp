#include "desktop/desktop.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>

namespace desktop {

namespace {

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

}  // namespace

bool DoubleClicked()
{
    DWORD processes[2];
    DWORD mode = 0;
    return GetConsoleProcessList(processes, 2) == 1 && GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) &&
           StartedFromExplorer();
}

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

// ... or the console window would close before anyone could read it.
void WaitForEnter()
{
    std::printf("\nPress Enter to close.");
    std::fflush(stdout);
    std::getchar();
}

}  // namespace desktop
