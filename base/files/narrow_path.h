// Paths as the narrow interfaces read them. On Windows, a program's
// arguments, the C library's fopen, the A functions and the mod loader's
// Init all take the ANSI code page, while std::filesystem::path::string()
// gives UTF-8: a folder named with an accent ("Jérôme") then names another
// folder. Paths stay std::filesystem::path and cross to a narrow string only
// here. Elsewhere a narrow name is the file name's bytes as they are.
#pragma once

#include <filesystem>
#include <string>

namespace base {

// The path as a narrow string in the ANSI code page (a character the code
// page lacks becomes its nearest or "?", as Windows gives it to an A call):
// good for showing, not for opening, when NarrowsExactly says no.
std::string NarrowName(const std::filesystem::path& path);

// The narrow name in `narrow`; false when the code page cannot hold every
// character of the path, so that the narrow name is another path (a
// default character was used, or it does not convert back to the same).
bool NarrowExactly(const std::filesystem::path& path, std::string& narrow);

// Whether the ANSI code page holds every character of the path.
bool NarrowsExactly(const std::filesystem::path& path);

// The longest path the narrow interfaces open, in characters, and the
// system's name for that limit: Windows' ANSI functions take at most
// MAX_PATH (260) with the closing NUL, as the game does; elsewhere PATH_MAX.
struct PathLimit {
    std::size_t most;
    const char* name;
};
PathLimit NarrowPathLimit();

// A narrow string in the ANSI code page (an argument, a name read from a
// file saved by Notepad) as a path.
std::filesystem::path PathFromNarrow(const std::string& name);

}  // namespace base
