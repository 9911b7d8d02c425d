#include "base/files/find_exact.h"

#include "base/files/narrow_path.h"

#include <system_error>

namespace base {

// Names here are told apart by case, so a status of the exact path is an
// entry of that spelling.
bool IsExactEntry(const std::filesystem::path& folder, const std::string& name, EntryKind kind)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return false;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder / PathFromNarrow(name), error);
    if (error)
        return false;
    switch (kind) {
    case EntryKind::File: return std::filesystem::is_regular_file(status);
    case EntryKind::Folder: return std::filesystem::is_directory(status);
    case EntryKind::Any: break;
    }
    return std::filesystem::exists(status);
}

}  // namespace base
