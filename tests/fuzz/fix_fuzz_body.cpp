// fliprings-check --fix on a mod folder made of the input (see
// folder_input.h), as a round trip: only the lines it lists change, each
// mended line is the one in effect and reads as the user wrote it (blanks
// and letter case aside), every setting it did not touch reads as before,
// the original stays beside it, nothing else is left behind, and a second
// run finds nothing more to mend.
#include "tests/fuzz/folder_input.h"
#include "tests/fuzz/fuzz_targets.h"

#include "base/files/file_services.h"
#include "base/files/narrow_path.h"
#include "base/files/scratch_stream.h"
#include "base/text/encoding.h"
#include "base/text/fold.h"
#include "check/fix_apply.h"
#include "check/settings_schema.h"
#include "base/text/show.h"
#include "ini/ini_file.h"
#include "ini/ini_line.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;  // relative name: bytes

Snapshot TakeSnapshot(const fs::path& folder)
{
    Snapshot files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        files[fs::relative(it->path(), folder, error).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

std::string Shown(const std::string& bytes)
{
    return "\"" + base::ShowShort(bytes) + "\"";
}

struct Line {
    std::string content;  // without its line end
    std::string whole;
};

// The lines as --fix takes them.
std::vector<Line> Lines(const std::string& text)
{
    std::vector<Line> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        Line line{{}, text.substr(begin, end - begin)};
        std::size_t length = line.whole.size();
        if (length && line.whole[length - 1] == '\n')
            --length;
        if (length && line.whole[length - 1] == '\r')
            --length;
        line.content = line.whole.substr(0, length);
        lines.push_back(line);
        begin = end;
    }
    return lines;
}

std::string TrimBlanks(const std::string& text)
{
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
}

const check::KnownSetting* KnownKey(check::SettingsFileId file, const std::string& key, bool& boolean)
{
    for (const check::KnownSection& section : check::KnownSections())
        if (section.file == file)
            for (const check::KnownSetting& setting : section.settings)
                if (key == setting.key) {
                    boolean = setting.kind == check::SettingKind::Bool;
                    return &setting;
                }
    return nullptr;
}

// What the user wrote as the value of `content`, as --fix claims to keep
// it: from the first "=" to the comment, blanks before it dropped, and for
// a yes/no key blanks after it too.
std::string WrittenValue(const std::string& content, bool boolean)
{
    const std::string code = content.substr(0, content.find(';'));
    std::string value = code.substr(code.find('=') + 1);
    value.erase(0, std::min(value.find_first_not_of(" \t"), value.size()));
    if (boolean)
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
    return value;
}

std::string MeaningProblem(const check::FilePlan& plan, const std::string& text, const std::string& backup)
{
    const std::vector<Line> before = Lines(text);
    const std::vector<Line> after = Lines(plan.fixed);
    if (before.size() != after.size())
        return plan.name.shown + ": " + std::to_string(before.size()) + " lines became " + std::to_string(after.size());
    std::set<int> changed;
    for (const base::LineChange& change : plan.changes)
        changed.insert(change.line);
    const IniFile fixed(plan.name.narrow.c_str());
    const IniFile original(backup.c_str());
    std::set<std::string> touchedKeys, touchedSections;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::string where = plan.name.shown + ":" + std::to_string(number) + ": ";
        if (!changed.count(number)) {
            if (before[i].whole != after[i].whole)
                return where + "changed without saying so: " + Shown(before[i].whole) + " -> " + Shown(after[i].whole);
            continue;
        }
        if (before[i].whole.substr(before[i].content.size()) != after[i].whole.substr(after[i].content.size()))
            return where + "the line end changed";
        const std::string& content = after[i].content;
        const IniLine parsed = ScanIniLine(content.c_str(), content.size());
        if (parsed.kind == IniLineKind::Section) {
            bool known = false;
            for (const check::KnownSection& section : check::KnownSections())
                known = known || (section.file == plan.id && parsed.name == section.name);
            const std::string code = TrimBlanks(before[i].content.substr(0, before[i].content.find(';')));
            const std::string meant = code.size() >= 2 ? TrimBlanks(code.substr(1, code.rfind(']') - 1)) : "";
            if (!known || !base::EqualFolded(parsed.name, meant))
                return where + Shown(before[i].content) + " mended to the header " + Shown(content);
            touchedSections.insert(parsed.name);
            continue;
        }
        bool boolean = false;
        if (parsed.kind != IniLineKind::Entry || !KnownKey(plan.id, parsed.name, boolean))
            return where + "mended to no known key: " + Shown(content);
        if (parsed.value != WrittenValue(before[i].content, boolean))
            return where + Shown(before[i].content) + " mended to the value " + Shown(parsed.value);
        // The mended line is the one the module reads.
        bool inEffect = false;
        for (const check::KnownSection& section : check::KnownSections()) {
            const IniSection* read = section.file == plan.id ? fixed.GetSection(section.name) : nullptr;
            if (read && read->LineOf(parsed.name) == number) {
                inEffect = *read->Find(parsed.name) == parsed.value;
                touchedKeys.insert(parsed.name);
            }
        }
        if (!inEffect)
            return where + "the mended line " + Shown(content) + " is not what the module reads";
    }
    // What was not mended reads as before. A file that changes encoding read
    // as nothing before, so there is nothing to hold it to; a mended header
    // moves the keys after it from the section they stood in to the one it
    // was meant to be, as intended.
    if ((!plan.changes.empty() && plan.changes.front().line == 0) || !touchedSections.empty())
        return {};
    for (const check::KnownSection& section : check::KnownSections()) {
        if (section.file != plan.id)
            continue;
        for (const check::KnownSetting& setting : section.settings) {
            if (touchedKeys.count(setting.key))
                continue;
            const IniSection* was = original.GetSection(section.name);
            const IniSection* is = fixed.GetSection(section.name);
            const std::string* wasValue = was ? was->Find(setting.key) : nullptr;
            const std::string* isValue = is ? is->Find(setting.key) : nullptr;
            if ((wasValue == nullptr) != (isValue == nullptr) || (wasValue && *wasValue != *isValue))
                return plan.name.shown + ": [" + section.name + "] " + setting.key + " read " +
                       (wasValue ? Shown(*wasValue) : "nothing") + " before the fix and " +
                       (isValue ? Shown(*isValue) : "nothing") + " after it";
        }
    }
    return {};
}

}  // namespace

std::string CheckFixInput(const uint8_t* data, std::size_t size)
{
    testbed::ModFolder folder;
    fuzz::WriteFolderFiles(folder, fuzz::SplitFolderInput({reinterpret_cast<const char*>(data), size}));
    const check::FixPlan plan = check::PlanFixes(folder.ToolPath());
    const Snapshot before = TakeSnapshot(folder.Path());
    std::FILE* out = base::OpenScratchStream();
    if (!out)
        return {};
    const bool applied = check::ApplyFixes(plan, base::SystemFileServices(), out);
    std::fclose(out);
    const Snapshot after = TakeSnapshot(folder.Path());

    // The files themselves: each one to mend either mended, with a copy of
    // its original beside it, or (when the fix failed) as it was; every
    // other file as it was, and nothing more.
    std::map<std::string, const check::FilePlan*> toMend;  // relative name
    for (const check::FilePlan& file : plan.files)
        if (file.refused.empty() && !file.changes.empty())
            toMend[fs::relative(file.name.path, folder.Path()).generic_string()] = &file;
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        if (now == after.end()) {
            // A temporary file of its own that an earlier run left is taken away.
            bool temporary = false;
            for (const auto& [mended, file] : toMend)
                temporary = temporary || name == mended + ".fliprings-check.tmp";
            if (temporary)
                continue;
            return name + " went missing";
        }
        const auto mend = toMend.find(name);
        const std::string& file = name;
        const bool emptyCopyFilled = bytes.empty() && std::any_of(toMend.begin(), toMend.end(), [&](const auto& m) {
            return file.starts_with(m.first + ".bak") && now->second == m.second->original;
        });
        if (now->second != bytes && !emptyCopyFilled && (mend == toMend.end() || now->second != mend->second->fixed))
            return name + " holds " + Shown(now->second) + ", neither what it held nor its mended form";
    }
    std::map<std::string, std::string> backups;  // the mended file: its copy
    for (const auto& [name, bytes] : after) {
        // An empty copy that an earlier run cut short left is the writer's
        // to write over with the original it keeps.
        const auto earlier = before.find(name);
        if (earlier != before.end() && !(earlier->second.empty() && earlier->second != bytes))
            continue;
        std::string of;
        for (const auto& [original, file] : toMend)
            if (name.starts_with(original + ".bak") && bytes == file->original && !backups.count(original))
                of = original;
        if (of.empty())
            return "the fix left " + name + " behind";
        backups[of] = name;
    }
    for (const auto& [name, file] : toMend) {
        const bool mended = after.at(name) == file->fixed && file->fixed != file->original;
        if (mended != (backups.count(name) > 0))
            return name + (mended ? " was mended without a copy of its original" : " has a copy but was not mended");
        if (applied && !mended)
            return name + ": the fix says it succeeded, but the file is as it was";
    }
    if (!applied)
        return {};

    for (const auto& [name, file] : toMend) {
        std::string text, refused;
        if (!base::ToSingleBytes(file->original, base::DetectEncoding(file->original), text, refused))
            return name + ": planned as plain bytes, yet " + refused;
        const std::string backup = base::NarrowName(folder.Path() / fs::path(backups.at(name)).make_preferred());
        if (const std::string problem = MeaningProblem(*file, text, backup); !problem.empty())
            return problem;
    }
    // A second run mends nothing more, unless what is left of a file after
    // its mark looks like UTF-16 itself (NUL bytes at every other place).
    for (const check::FilePlan& file : check::PlanFixes(folder.ToolPath()).files)
        if (!file.changes.empty() && base::DetectEncoding(file.original).encoding == base::Encoding::Plain)
            return file.name.shown + ": a second run would mend more";
    return {};
}
