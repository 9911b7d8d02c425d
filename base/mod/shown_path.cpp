/*
 * Joins folder and relative name three times over: the path part by part with the path's own
 * operator, the narrow and the shown string as text. A lookup in any letter case first settles how
 * the folder spells the name and then takes the same joining, so the three spellings stay in step.
 */
#include "base/mod/shown_path.h"

#include "base/files/narrow_path.h"

#include <algorithm>

namespace base {
namespace {

constexpr char Separator = static_cast<char>(std::filesystem::path::preferred_separator);

bool IsSeparator(char c)
{
    return c == '/' || c == Separator;
}

bool EndsWithSeparator(const std::string& folder)
{
    return !folder.empty() && IsSeparator(folder.back());
}

}  // namespace

ShownPath ModFolderPath(const std::filesystem::path& given)
{
    const std::filesystem::path path = given.empty() ? std::filesystem::path(".") : given;
    return {path, NarrowName(path), NarrowName(given)};
}

ShownPath Inside(const ShownPath& folder, const std::string& relative)
{
    ShownPath inside{folder.path, folder.narrow, JoinShown(folder.shown, relative)};
    // "system/sprite.ini" gives "system" (0 to 6), then "sprite.ini" from 7. With no "/" left, min
    // turns npos into the size, and end + 1 ends the loop.
    for (std::size_t begin = 0; begin < relative.size();) {
        const std::size_t end = std::min(relative.find('/', begin), relative.size());
        inside.path /= PathFromNarrow(relative.substr(begin, end - begin));
        begin = end + 1;
    }
    inside.narrow = JoinShown(folder.narrow, relative);
    return inside;
}

std::optional<ShownPath> FindInside(const ShownPath& folder, const std::string& relative, EntryKind kind)
{
    const std::optional<std::string> spelling = FindSpelling(folder.path, relative, kind);
    if (!spelling)
        return std::nullopt;
    return Inside(folder, *spelling);
}

std::string NativePath(const std::string& relative)
{
    std::string native = relative;
    for (char& c : native)
        if (c == '/')
            c = Separator;
    return native;
}

std::string JoinShown(const std::string& folder, const std::string& relative)
{
    // Without this, a file of the current folder would be shown with a leading separator, as if at
    // the root.
    if (folder.empty())
        return NativePath(relative);
    return folder + (EndsWithSeparator(folder) ? "" : std::string(1, Separator)) + NativePath(relative);
}

std::string ShownBeside(const std::string& shown, const std::filesystem::path& beside)
{
    // Stops just after the last separator: "mods/a.ini" keeps "mods/" (5). With no separator it
    // reaches 0, and the name stands alone.
    std::size_t name = shown.size();
    while (name > 0 && !IsSeparator(shown[name - 1]))
        --name;
    return shown.substr(0, name) + NarrowName(beside.filename());
}

}  // namespace base
