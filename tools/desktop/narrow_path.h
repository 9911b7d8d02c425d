// Paths as the narrow interfaces read them. On Windows, a program's
// arguments, the C library's fopen, the A functions and the mod loader's
// Init all take the ANSI code page, while std::filesystem::path::string()
// gives UTF-8: a folder named with an accent ("Jérôme") then names another
// folder. Paths stay std::filesystem::path and cross to a narrow string only
// here. Elsewhere a narrow name is the file name's bytes as they are.
#pragma once

#include <filesystem>
#include <string>

namespace desktop {

// The path as a narrow string in the ANSI code page (a character the code
// page lacks becomes its nearest or "?", as Windows gives it to an A call).
std::string NarrowName(const std::filesystem::path& path);

// A narrow string in the ANSI code page (an argument, a name read from a
// file saved by Notepad) as a path.
std::filesystem::path PathFromNarrow(const std::string& name);

}  // namespace desktop
