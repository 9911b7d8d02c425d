// Runs one of the built programs as a user runs it from a command prompt:
// in a folder of its own, with no input, its output and errors to one text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace run_program {

struct Result {
    int exitStatus = -1;
    std::string output;  // stdout and stderr as written, in order
};

// One of the programs built beside the tests, by its name without the
// platform's ending ("fliprings-check").
std::filesystem::path BuiltProgram(const std::string& name);

// `output` is a file the program writes its output to; it must lie outside
// `folder` if the program looks at the folder's files.
Result Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
           const std::filesystem::path& folder, const std::filesystem::path& output);

}  // namespace run_program
