// --fix on the archives' index.txt files: the encoding, as for the settings
// files, blanks around the comma and at the end (which the loader takes as
// part of the id or the name), and a name written in UTF-8 whose ANSI
// spelling names a file of the folder.
#include "check/fix_plan.h"

#include "base/mod/mod_folder.h"
#include "check/encoding.h"
#include "check/paths.h"
#include "check/text.h"

namespace check {
namespace {

// The name's UTF-8 letters in the ANSI code page, as Notepad would have
// saved them; empty when it holds none, or one that ANSI lacks.
std::string AnsiSpelling(const std::string& name)
{
    std::string utf16 = "\xFF\xFE";
    bool any = false;
    for (std::size_t i = 0; i < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        unsigned point = c;
        int more = 0;
        if (c >= 0xC2 && c < 0xE0)
            point = c & 0x1F, more = 1;
        else if (c >= 0xE0 && c < 0xF0)
            point = c & 0x0F, more = 2;
        else if (c >= 0x80)
            return {};
        if (more && i + more >= name.size())
            return {};
        for (int k = 1; k <= more; ++k) {
            const unsigned char next = static_cast<unsigned char>(name[i + k]);
            if ((next & 0xC0) != 0x80)
                return {};
            point = point << 6 | (next & 0x3F);
        }
        any = any || more > 0;
        utf16 += static_cast<char>(point & 0xFF);
        utf16 += static_cast<char>(point >> 8);
        i += static_cast<std::size_t>(more) + 1;
    }
    std::string ansi, refused;
    if (!any || !ToSingleBytes(utf16, {Encoding::Utf16Le, true}, ansi, refused))
        return {};
    return ansi;
}

// The line mended, or as it is.
std::string FixIndexLine(const std::string& directory, const std::string& line)
{
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos)
        return line;
    const std::string id = Trim(line.substr(0, comma));
    std::string name = Trim(line.substr(comma + 1));
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos || name.empty())
        return line;
    if (!FindIgnoringCase(directory, name))
        if (const std::string ansi = AnsiSpelling(name); !ansi.empty() && FindIgnoringCase(directory, ansi))
            name = ansi;
    return id + "," + name;
}

}  // namespace

void PlanIndexFixes(const std::string& folder, FixPlan& plan)
{
    for (const base::ArchiveInfo& archive : base::Archives()) {
        const std::optional<std::string> directory = FindShownBelow(folder, base::ArchiveFolder(archive.name));
        if (!directory)
            continue;
        const std::optional<std::string> name = FindIgnoringCase(*directory, base::TextureIndexFile);
        FilePlan file{SettingsFileId::Config, name ? JoinShown(*directory, *name) : "", {}, {}, {}, {}, {}};
        if (!name || !IsFile(file.path) || !ReadBytes(file.path, file.original))
            continue;
        std::string text;
        if (!PlainText(file, text)) {
            plan.files.push_back(std::move(file));
            continue;
        }
        const std::vector<base::EndedLine> lines = base::SplitEndedLines(text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string fixed = FixIndexLine(*directory, lines[i].content);
            if (fixed != lines[i].content)
                file.changes.push_back({static_cast<int>(i) + 1, Show(lines[i].content), Show(fixed)});
            file.fixed += fixed + lines[i].end;
        }
        if (!file.changes.empty())
            plan.files.push_back(std::move(file));
    }
}

}  // namespace check
