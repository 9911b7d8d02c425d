// --fix on the archives' index.txt files: the encoding, as for the settings
// files, blanks around the comma and at the end (which the loader takes as
// part of the id or the name), and a name written in UTF-8 whose ANSI
// spelling names a file of the folder.
#include "check/fix_plan.h"

#include "base/files/find.h"
#include "base/files/read.h"
#include "base/mod/mod_folder.h"
#include "base/text/encoding.h"
#include "base/text/show.h"
#include "base/text/trim.h"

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
    if (!any || !base::ToSingleBytes(utf16, {base::Encoding::Utf16Le, true}, ansi, refused))
        return {};
    return ansi;
}

// The line mended, or as it is.
std::string FixIndexLine(const std::filesystem::path& directory, const std::string& line)
{
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos)
        return line;
    const std::string id = base::Trim(line.substr(0, comma));
    std::string name = base::Trim(line.substr(comma + 1));
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos || name.empty())
        return line;
    if (base::FindEntry(directory, name).empty())
        if (const std::string ansi = AnsiSpelling(name); !ansi.empty() && !base::FindEntry(directory, ansi).empty())
            name = ansi;
    return id + "," + name;
}

}  // namespace

void PlanIndexFixes(const base::ShownPath& folder, FixPlan& plan)
{
    for (const base::ArchiveInfo& archive : base::Archives()) {
        const std::optional<base::ShownPath> index =
            base::FindInside(folder, base::ArchiveIndex(archive.name), base::EntryKind::File);
        if (!index)
            continue;
        const std::filesystem::path directory = index->path.parent_path();
        FilePlan file{SettingsFileId::Config, *index, {}, {}, {}, {}, {}};
        if (const base::FileRead read = base::ReadBytes(index->path, base::FileKind::Text, file.original); !read) {
            plan.files.push_back(UnreadFile(SettingsFileId::Config, *index, read));
            continue;
        }
        std::string text;
        if (!PlainText(file, text)) {
            plan.files.push_back(std::move(file));
            continue;
        }
        const std::vector<base::EndedLine> lines = base::SplitEndedLines(text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string fixed = FixIndexLine(directory, lines[i].content);
            if (fixed != lines[i].content)
                file.changes.push_back({static_cast<int>(i) + 1, base::Show(lines[i].content), base::Show(fixed)});
            file.fixed += fixed + lines[i].end;
        }
        if (!file.changes.empty())
            plan.files.push_back(std::move(file));
    }
}

}  // namespace check
