// A built program started on Windows as a command prompt starts it: the
// command line wide, so a path holds every character the harness gave it.
// The Windows tests' one way to start a program (the POSIX tests exec).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testbed {

// Starts `program` with `arguments` (narrow, as a program's own arguments
// are: the ANSI code page), each quoted the way the C runtime splits a
// command line, in `folder` (empty: this process's current folder), with
// the inheritable handles `input` and `output` as its standard input, and
// its output and errors. The process's handle; throws std::runtime_error
// when it cannot start.
void* StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, void* input, void* output);

}  // namespace testbed
