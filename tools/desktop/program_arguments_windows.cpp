// The command line as the user typed it: argv holds it in the ANSI code
// page, where a letter the code page lacks has become "?".
#include "desktop/command_line.h"

#include "base/files/narrow_path.h"

#include <windows.h>
#include <shellapi.h>

namespace desktop {

std::vector<std::filesystem::path> ProgramArguments(int argc, char** argv)
{
    std::vector<std::filesystem::path> arguments;
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            arguments.emplace_back(std::wstring(wide[i]));
        LocalFree(wide);
        if (count == argc)
            return arguments;
        arguments.clear();
    }
    for (int i = 1; i < argc; ++i)
        arguments.push_back(base::PathFromNarrow(argv[i]));
    return arguments;
}

}  // namespace desktop
