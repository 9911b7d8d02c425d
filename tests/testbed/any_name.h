// A file under a name Windows does not open as written (CON.png opens the
// console, ring.png. opens ring.png), made where it stands, as a modder's
// folder may hold one from another system: so the tools meet the same
// folder on Linux and under Windows.
#pragma once

#include <filesystem>
#include <string>

namespace testbed {

void WriteFileOfAnyName(const std::filesystem::path& file, const std::string& bytes);

// `folder` and all it holds removed, such files too; errors ignored.
void RemoveAllOfAnyName(const std::filesystem::path& folder);

}  // namespace testbed
