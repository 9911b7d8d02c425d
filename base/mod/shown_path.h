// The mod folder a program works on, in the three spellings its parts need,
// made once in the program's main and handed down: the path to open files
// with, the narrow spelling the module, the loader and the C library take
// (the ANSI code page on Windows), and the spelling its messages show.
// A file inside it gets all three at once, so no spelling is made from
// another on the way down.
#pragma once

#include "base/files/find.h"

#include <filesystem>
#include <optional>
#include <string>

namespace base {

struct ShownPath {
    std::filesystem::path path;  // to open with; "." for the current folder
    std::string narrow;          // in the ANSI code page; "." for the current folder
    std::string shown;           // as given; "" for the current folder, whose files are named alone
};

// The mod folder as the user gave it (empty: the current folder).
ShownPath ModFolderPath(const std::filesystem::path& given);

// `relative` (parts with "/": "system/sprite.ini") inside `folder`, native
// separators in all three spellings.
ShownPath Inside(const ShownPath& folder, const std::string& relative);

// `relative` found inside `folder` part by part in any letter case, as
// the folder spells it; nothing when a part is missing.
std::optional<ShownPath> FindInside(const ShownPath& folder, const std::string& relative,
                                    EntryKind kind = EntryKind::Any);

// `relative` (written with "/") with this platform's separators.
std::string NativePath(const std::string& relative);

// The folder as shown, then `relative` inside it, native separators. An
// empty folder is the current one: `relative` alone.
std::string JoinShown(const std::string& folder, const std::string& relative);

// The file `beside` (a copy, a temporary file) named as the file shown as
// `shown` is: its folder as shown, then the name of `beside`.
std::string ShownBeside(const std::string& shown, const std::filesystem::path& beside);

}  // namespace base
