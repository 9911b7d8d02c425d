// Paths inside a mod folder as the checker shows them, and files found the
// way Windows finds them: any letter case.
#pragma once

#include <optional>
#include <string>

namespace check {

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
std::optional<std::string> FindBelow(const std::string& folder, const std::string& relative);

bool IsFile(const std::string& path);
bool IsDirectory(const std::string& path);

}  // namespace check
