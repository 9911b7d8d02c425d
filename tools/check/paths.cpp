/*
 * Joins and looks up paths below a folder, taking relative paths with forward slashes and giving
 * them back with the platform's separator. FindBelow walks a path one part at a time through
 * FindIgnoringCase, so its result carries the names as they are on disk. A part that is missing
 * ends the walk with no result.
 */
#include "check/paths.h"

#include "base/files/find.h"
#include "base/files/narrow_path.h"
#include "check/text.h"

#include <filesystem>
#include <system_error>

namespace check {
namespace {

namespace fs = std::filesystem;

constexpr char Separator =
#if defined(_WIN32)
    '\\';
#else
    '/';
#endif

bool EndsWithSeparator(const std::string& folder)
{
    return !folder.empty() && (folder.back() == '/' || folder.back() == Separator);
}

}  // namespace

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
    // A separator after an empty folder would turn the relative path into one from the root.
    if (folder.empty())
        return NativePath(relative);
    return folder + (EndsWithSeparator(folder) ? "" : std::string(1, Separator)) + NativePath(relative);
}

std::optional<std::string> FindIgnoringCase(const std::string& directory, const std::string& name)
{
    const fs::path found = base::FindEntry(base::PathFromNarrow(directory), name);
    if (found.empty())
        return std::nullopt;
    return base::NarrowName(found.filename());
}

std::optional<std::string> FindBelow(const std::string& folder, const std::string& relative)
{
    std::string shown = folder;
    std::string actualRelative;
    std::size_t begin = 0;
    // "system/sprite.ini" gives the parts at 0 to 6 and 7 to 17; begin then becomes 18, past the
    // size of 17, and the loop ends.
    while (begin <= relative.size()) {
        const std::size_t end = std::min(relative.find('/', begin), relative.size());
        const std::optional<std::string> part = FindIgnoringCase(shown, relative.substr(begin, end - begin));
        if (!part)
            return std::nullopt;
        actualRelative += (actualRelative.empty() ? "" : "/") + *part;
        shown = JoinShown(folder, actualRelative);
        begin = end + 1;
    }
    return shown;
}

bool IsFile(const std::string& path)
{
    // With an error code the call does not throw, and a path that can't be examined gives false.
    std::error_code error;
    return fs::is_regular_file(base::PathFromNarrow(path), error);
}

bool IsDirectory(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(base::PathFromNarrow(path), error);
}

}  // namespace check
