/*
 * Joins, looks up and prints paths and bytes for messages. Lookups go part by part through
 * FindIgnoringCase, which returns the spelling on disk, and JoinShown puts the result back behind
 * the folder as the user typed it. Strings are narrow throughout and become filesystem paths just
 * for the calls that touch the disk.
 */
#include "base/mod/shown_path.h"

#include "base/files/find.h"
#include "base/files/narrow_path.h"

#include <algorithm>
#include <cstdio>

#include <filesystem>
#include <system_error>

namespace base {
namespace {

namespace fs = std::filesystem;

constexpr char Separator =
#if defined(_WIN32)
    '\\';
#else
    '/';
#endif

// Counts "/" on every platform, so "mods/" gets no second separator on Windows. The empty test
// must come first, as back() needs a character.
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
    if (folder.empty())
        return NativePath(relative);
    // Separators change in the relative part alone: on Windows "mods/a" and "b/c" give
    // "mods/a\b\c".
    return folder + (EndsWithSeparator(folder) ? "" : std::string(1, Separator)) + NativePath(relative);
}

std::optional<std::string> FindIgnoringCase(const std::string& directory, const std::string& name)
{
    const fs::path found = FindEntry(PathFromNarrow(directory), name);
    if (found.empty())
        return std::nullopt;
    return NarrowName(found.filename());
}

std::optional<std::string> FindShownBelow(const std::string& folder, const std::string& relative)
{
    std::string shown = folder;
    std::string actualRelative;
    std::size_t begin = 0;
    // For "a/b" the parts are [0,1) and [2,3); begin then becomes 4, past the size of 3, and the
    // loop ends. The min turns "no further slash" into the end of the text.
    while (begin <= relative.size()) {
        const std::size_t end = std::min(relative.find('/', begin), relative.size());
        const std::optional<std::string> part = FindIgnoringCase(shown, relative.substr(begin, end - begin));
        if (!part)
            return std::nullopt;
        // Collects the names as spelled on disk, joined with "/"; JoinShown turns them native when
        // it rebuilds the directory for the next part.
        actualRelative += (actualRelative.empty() ? "" : "/") + *part;
        shown = JoinShown(folder, actualRelative);
        begin = end + 1;
    }
    return shown;
}

bool IsFile(const std::string& path)
{
    // With an error code passed in, a path that cannot be examined gives false instead of an
    // exception.
    std::error_code error;
    return fs::is_regular_file(PathFromNarrow(path), error);
}

bool IsDirectory(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(PathFromNarrow(path), error);
}

std::string Show(const std::string& bytes)
{
    std::string shown;
    for (const char c : bytes) {
        // Where char is signed, 0xEF would be negative and print sign-extended; as unsigned it
        // gives \xEF.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Backslash, x, two digits and the ending NUL fill the five bytes exactly.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string ShowShort(const std::string& bytes)
{
    constexpr std::size_t Limit = 40;
    // The cut comes before the escaping, so no escape is split; 40 bytes can still show as 160
    // characters plus the dots.
    return bytes.size() <= Limit ? Show(bytes) : Show(bytes.substr(0, Limit)) + "...";
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // In a text of nothing but spaces begin meets end here, the second loop does nothing and the
    // result is empty.
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool IsAllSpace(const std::string& text)
{
    // True for an empty text as well.
    return std::all_of(text.begin(), text.end(), IsSpace);
}

}  // namespace base
