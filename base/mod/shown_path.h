// Names and paths inside a mod folder as the tools show them to a user:
// native separators, the folder as given, files found the way Windows finds
// them (any letter case), and bytes made readable in a console.
#pragma once

#include <optional>
#include <string>

namespace base {

// `relative` (written with "/") with this platform's separators.
std::string NativePath(const std::string& relative);

// The folder as given, then `relative` inside it, native separators. An
// empty folder means the current one.
std::string JoinShown(const std::string& folder, const std::string& relative);

// The name of the entry of `directory` that is `name` in any letter case (the
// exact spelling first), or nothing.
std::optional<std::string> FindIgnoringCase(const std::string& directory, const std::string& name);

// `relative` ("textures/OBJ_RING/index.txt") found below `folder` part by part
// in any letter case: its path as shown, or nothing.
std::optional<std::string> FindShownBelow(const std::string& folder, const std::string& relative);

bool IsFile(const std::string& path);
bool IsDirectory(const std::string& path);

// The bytes as a user can read them in a console: control bytes and bytes of
// 0x80 and above as escapes (\n, \t, \xEF).
std::string Show(const std::string& bytes);
// The same, cut to its first 40 bytes: a name in a message.
std::string ShowShort(const std::string& bytes);

bool IsSpace(char c);
std::string Trim(const std::string& text);
bool IsAllSpace(const std::string& text);

}  // namespace base
