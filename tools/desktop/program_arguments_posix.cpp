// Arguments are bytes here, as file names are.
#include "desktop/command_line.h"

namespace desktop {

std::vector<std::filesystem::path> ProgramArguments(int argc, char** argv)
{
    std::vector<std::filesystem::path> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return arguments;
}

}  // namespace desktop
