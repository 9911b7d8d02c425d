#include "base/files/find_exact.h"

#include "base/files/narrow_path.h"

#include <windows.h>

namespace base {

// Windows finds a name in any letter case; the entry it finds carries its
// own spelling, which must then be the one asked for. Patterns and parts
// of paths are left to the entry-by-entry search.
bool IsExactEntry(const std::filesystem::path& folder, const std::string& name, EntryKind kind)
{
    if (name.empty() || name == "." || name == ".." || name.find_first_of("*?/\\:") != std::string::npos)
        return false;
    const std::filesystem::path path = folder / PathFromNarrow(name);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    if (NarrowName(std::filesystem::path(found.cFileName)) != name)
        return false;
    const bool folderEntry = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    switch (kind) {
    case EntryKind::File: return !folderEntry && !(found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE);
    case EntryKind::Folder: return folderEntry;
    case EntryKind::Any: break;
    }
    return true;
}

}  // namespace base
