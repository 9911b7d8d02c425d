// A settings file that is not where the module looks: the usual slips are
// the sprite file beside config.ini, config.ini in system, and a whole mod
// one folder too deep after unpacking a zip into a folder of its own.
#include "check/folder_checks.h"

#include "base/files/find.h"
#include "base/files/narrow_path.h"
#include "base/mod/shown_path.h"
#include "base/text/fold.h"

#include <filesystem>
#include <system_error>

namespace check {
namespace {

std::vector<std::string> Subfolders(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = base::NarrowName(it->path().filename());
        if (it->is_directory(error) && !base::EqualFolded(name, "system") && !base::EqualFolded(name, "textures"))
            names.push_back(name);
    }
    return names;
}

// `relative` as shown inside the mod folder, when that file exists.
std::optional<std::string> FoundFile(const std::filesystem::path& folder, const std::string& relative)
{
    if (base::FindBelow(folder, relative, base::EntryKind::File).empty())
        return std::nullopt;
    return base::NativePath(relative);
}

}  // namespace

std::string FindMisplaced(const std::filesystem::path& folder, SettingsFileId file)
{
    const bool config = file == SettingsFileId::Config;
    const std::string misplaced = config ? "system/config.ini" : "sprite.ini";
    if (const auto found = FoundFile(folder, misplaced)) {
        if (config)
            return "; it is at " + *found +
                   ", but the module reads config.ini only from the mod folder itself: move it up one folder";
        return "; it is at " + *found + ", beside config.ini, but the module reads it only from the " +
               base::NativePath("system/") + " folder: move it there";
    }
    for (const std::string& subfolder : Subfolders(folder)) {
        const std::string relative = subfolder + "/" + (config ? "config.ini" : "system/sprite.ini");
        if (const auto found = FoundFile(folder, relative))
            return "; it is at " + *found + ", one folder too deep (a zip unpacked into a folder of its own?): " +
                   "move everything in " + subfolder + " up into the mod folder";
    }
    return {};
}

}  // namespace check
