#include "base/mod/folder_change.h"

#include <algorithm>
#include <cstdlib>

namespace base {
namespace {

constexpr const char* Heading = "fliprings-art: a change of this mod folder, under way or cut short\n";

std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

std::string Field(const char* name, const std::string& value)
{
    return std::string(name) + " " + OneLine(value) + "\n";
}

// A length, then the bytes, so that any bytes (line ends, NULs) come back
// as they were.
std::string Bytes(const char* name, const std::optional<std::string>& bytes)
{
    if (!bytes)
        return std::string(name) + " none\n";
    return std::string(name) + " " + std::to_string(bytes->size()) + "\n" + *bytes + "\n";
}

struct Reader {
    const std::string& text;
    std::size_t at = 0;

    bool Line(const char* name, std::string& value)
    {
        const std::string start = std::string(name) + " ";
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos || text.compare(at, start.size(), start) != 0)
            return false;
        value = text.substr(at + start.size(), end - at - start.size());
        if (value.find('\0') != std::string::npos)
            return false;  // no name or word this program writes holds one, and its words would stop there
        at = end + 1;
        return true;
    }

    bool Bytes(const char* name, std::optional<std::string>& bytes)
    {
        std::string size;
        if (!Line(name, size))
            return false;
        if (size == "none") {
            bytes.reset();
            return true;
        }
        char* end = nullptr;
        const unsigned long long count = std::strtoull(size.c_str(), &end, 10);
        if (size.empty() || *end || count > text.size() - at || text.size() - at - count < 1 ||
            text[at + count] != '\n')
            return false;
        bytes = text.substr(at, count);
        at += count + 1;
        return true;
    }
};

// A path as this program writes one into the record: names inside the mod
// folder joined by "/" (or none at all). A record written by hand may name
// anything, and a replay moves, writes and deletes what it names: a part
// that climbs out, a root, a drive or a server is not the folder's, and a
// control byte (a NUL ends the name where the system reads it) names
// another folder than the one shown.
bool InsideFolder(const std::string& relative)
{
    for (std::size_t begin = 0; begin < relative.size();) {
        const std::size_t end = std::min(relative.find('/', begin), relative.size());
        const std::string part = relative.substr(begin, end - begin);
        if (part.empty() || part == "." || part == ".." || part.find_first_of("\\:") != std::string::npos ||
            std::any_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            return false;
        begin = end + 1;
    }
    return relative.empty() || relative.back() != '/';
}

}  // namespace

std::string FormatChange(const FolderChange& change)
{
    return Heading + Field("direction", change.direction == FolderChange::Direction::Forward ? "forward" : "back") +
           Field("what", change.what) + Field("archive", change.archive) + Field("target", change.target) +
           Field("incoming", change.incoming) + Field("backup", change.backup) +
           Field("made-backups", change.madeBackups ? "yes" : "no") + Bytes("label", change.label) +
           Field("settings", change.settingsFile) + Bytes("before", change.settingsBefore) +
           Bytes("after", change.settingsAfter) + Field("copy", change.settingsCopy) +
           Field("copy-written", change.copyWritten ? "yes" : "no") + "end\n";
}

bool ParseChange(const std::string& bytes, FolderChange& change)
{
    if (bytes.rfind(Heading, 0) != 0)
        return false;
    Reader read{bytes, std::string(Heading).size()};
    std::string direction, madeBackups, copyWritten;
    std::optional<std::string> label;
    const bool whole = read.Line("direction", direction) && read.Line("what", change.what) &&
                       read.Line("archive", change.archive) && read.Line("target", change.target) &&
                       read.Line("incoming", change.incoming) && read.Line("backup", change.backup) &&
                       read.Line("made-backups", madeBackups) && read.Bytes("label", label) &&
                       read.Line("settings", change.settingsFile) && read.Bytes("before", change.settingsBefore) &&
                       read.Bytes("after", change.settingsAfter) && read.Line("copy", change.settingsCopy) &&
                       read.Line("copy-written", copyWritten) && bytes.compare(read.at, std::string::npos, "end\n") == 0;
    if (!whole || (direction != "forward" && direction != "back") || change.target.empty() || !label)
        return false;
    for (const std::string* path :
         {&change.target, &change.incoming, &change.backup, &change.settingsFile, &change.settingsCopy})
        if (!InsideFolder(*path))
            return false;
    change.direction = direction == "forward" ? FolderChange::Direction::Forward : FolderChange::Direction::Back;
    change.madeBackups = madeBackups == "yes";
    change.copyWritten = copyWritten == "yes";
    change.label = *label;
    return true;
}

}  // namespace base
