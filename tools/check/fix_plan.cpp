#include "check/fix_plan.h"

#include "base/files/read.h"
#include "base/text/fold.h"
#include "base/text/show.h"
#include "check/checker.h"
#include "ini/ini_file.h"
#include "ini/ini_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace check {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string TrimBlanks(const std::string& text)
{
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
}

const KnownSection* SectionIgnoringCase(SettingsFileId file, const std::string& name)
{
    for (const KnownSection& section : KnownSections())
        if (section.file == file && base::EqualFolded(name, section.name))
            return &section;
    return nullptr;
}

const KnownSetting* KeyIgnoringCase(const KnownSection& section, const std::string& key)
{
    for (const KnownSetting& setting : section.settings)
        if (base::EqualFolded(key, setting.key))
            return &setting;
    return nullptr;
}

// A name as the fix would spell it: blanks at the ends and letter case do not
// count.
std::string Folded(const std::string& name)
{
    return base::FoldCase(TrimBlanks(name));
}

// How often each key occurs within its section, both spelt as the fix would
// spell them. Where one occurs twice, mending a spelling would make one line
// override the other: a change of meaning that is not plain.
struct Occurrences {
    std::map<std::pair<std::string, std::string>, int> keys;  // (section, key)
    std::set<std::string> sectionsWithTwice;                  // sections where a key occurs twice
};

bool IsBlankOnly(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    return *text == '\0';
}

// Whether a number reads in full, as the user wrote it: a value the module
// would reject, or read only in part ("0,5" reads as 0), has no plain meaning
// under a mended key.
bool ReadsInFull(const KnownSetting& setting, const std::string& value)
{
    const char* start = value.c_str();
    char* end = nullptr;
    switch (setting.kind) {
    case SettingKind::Bool:
        return true;
    case SettingKind::Int:
        errno = 0;
        std::strtoll(start, &end, 10);
        return end != start && errno == 0 && IsBlankOnly(end) && ConvertIniInt(value, 0) == ConvertIniInt(value, 1);
    default:
        try {
            ConvertIniFloat(value);
        } catch (const std::exception&) {
            return false;
        }
        std::strtof(start, &end);
        return end != start && IsBlankOnly(end);
    }
}

// A line taken apart as the module reads it: the blanks it starts with,
// then its code and its comment, which starts at the first ";" (the lines
// --fix mends hold no escapes). Nothing for a line of blanks alone.
struct LinePieces {
    std::size_t lead = 0;
    std::string code;
    std::string comment;
};

std::optional<LinePieces> PiecesOf(const std::string& content)
{
    const std::size_t lead = content.find_first_not_of(" \t");
    if (lead == std::string::npos)
        return std::nullopt;
    const std::string body = content.substr(lead);
    const std::size_t semicolon = body.find(';');
    return LinePieces{lead, body.substr(0, semicolon), semicolon == std::string::npos ? "" : body.substr(semicolon)};
}

// A header line that names a known section (blanks and letter case aside,
// indented or not): the section, with the line as the fix spells it in
// `mended`; null for any other line.
const KnownSection* HeaderNamed(SettingsFileId file, const std::string& content, std::string& mended)
{
    const std::optional<LinePieces> pieces = PiecesOf(content);
    if (!pieces)
        return nullptr;
    const std::string& code = pieces->code;
    const std::size_t close = code.rfind(']');
    if (code.empty() || code.front() != '[' || close == std::string::npos)
        return nullptr;
    const KnownSection* known = SectionIgnoringCase(file, TrimBlanks(code.substr(1, close - 1)));
    if (known)
        mended = "[" + std::string(known->name) + "]" + code.substr(close + 1) + pieces->comment;
    return known;
}

// The one line without its end, mended, or unchanged when its meaning is not
// plain (then `why`, when set, says what stands in the way). `section` is the
// section current before it, and after it on return.
std::string FixLine(SettingsFileId file, const std::string& content, std::string& section,
                    const Occurrences& occurrences, std::string& why)
{
    const std::optional<LinePieces> pieces = PiecesOf(content);
    if (!pieces)
        return content;
    const std::size_t lead = pieces->lead;
    const std::string& code = pieces->code;
    const std::string& comment = pieces->comment;

    std::string fixed = content;
    if (!code.empty() && code.front() == '[') {
        const KnownSection* known = HeaderNamed(file, content, fixed);
        if (known && fixed != content && occurrences.sectionsWithTwice.count(Folded(known->name))) {
            why = "a key of [" + std::string(known->name) + "] is set twice, and with this header mended one "
                  "line would override the other: keep the one you mean, then run --fix again";
            fixed = content;
        }
    } else if (const std::size_t equals = code.find('='); equals != std::string::npos) {
        const KnownSection* current = SectionIgnoringCase(file, section);
        const KnownSetting* setting = current && current->name == section
                                          ? KeyIgnoringCase(*current, TrimBlanks(code.substr(0, equals)))
                                          : nullptr;
        if (!setting)
            return content;
        // Blanks before a number are skipped by the conversion anyway.
        if (lead == 0 && code.substr(0, equals) == setting->key && setting->kind != SettingKind::Bool)
            return content;
        std::string value = code.substr(equals + 1);
        value.erase(0, value.find_first_not_of(" \t") == std::string::npos ? value.size()
                                                                             : value.find_first_not_of(" \t"));
        // Blanks after a number are never read; after "true" they turn shadows off.
        if (setting->kind == SettingKind::Bool)
            while (!value.empty() && IsBlank(value.back()))
                value.pop_back();
        fixed = std::string(setting->key) + "=" + value + comment;
        if (fixed != content) {
            const auto count = occurrences.keys.find({Folded(section), Folded(setting->key)});
            if (count != occurrences.keys.end() && count->second > 1) {
                why = std::string(setting->key) + " is set on another line of the section too, and one would "
                      "override the other: keep the one you mean";
                return content;
            }
            if (!ReadsInFull(*setting, value)) {
                why = "the value \"" + base::Show(value) + "\" is no plain number, so " + setting->key + "=" +
                      base::Show(value) + " would not read as written: mend the value first";
                return content;
            }
        }
    }
    const IniLine parsed = ScanIniLine(fixed.c_str(), fixed.size());
    if (parsed.kind == IniLineKind::Section)
        section = parsed.name;
    return fixed;
}

// The section current after a line left as it is, as the module reads it.
void KeepSection(const std::string& content, std::string& section)
{
    const std::size_t nul = content.find('\0');
    const IniLine parsed = ScanIniLine(content.c_str(), nul == std::string::npos ? content.size() : nul);
    if (parsed.kind == IniLineKind::Section)
        section = parsed.name;
}

// Lines whose bytes the dialect treats in its own way are left to the user.
bool PlainLine(const std::string& content, std::size_t withEnd)
{
    return withEnd <= static_cast<std::size_t>(IniPieceBytes) &&
           content.find_first_of(std::string("\\\r\x1A\0", 4)) == std::string::npos;
}

// Sections as they stand once the headers are mended: a header that the
// fix spells as a known section (blanks and letter case aside, an indented
// one included) unless that section is among `kept` (whose headers it
// leaves), else a header as the module reads it; a line that only looks
// like a header changes nothing, for the module as here.
Occurrences CountOccurrences(SettingsFileId file, const std::string& text, const std::set<std::string>& kept)
{
    Occurrences occurrences;
    std::string section;
    for (const base::EndedLine& line : base::SplitEndedLines(text)) {
        const std::string& content = line.content;
        // The module reads a line only up to a NUL byte, a header too.
        const std::size_t nul = content.find('\0');
        const IniLine parsed = ScanIniLine(content.c_str(), nul == std::string::npos ? content.size() : nul);
        std::string mended;
        const KnownSection* known =
            PlainLine(content, content.size() + line.end.size()) ? HeaderNamed(file, content, mended) : nullptr;
        if (known && mended != content && kept.count(Folded(known->name)))
            known = nullptr;
        if (known) {
            section = Folded(known->name);
        } else if (parsed.kind == IniLineKind::Section) {
            section = Folded(parsed.name);
        } else if (parsed.kind == IniLineKind::Entry) {
            if (++occurrences.keys[{section, Folded(parsed.name)}] == 2)
                occurrences.sectionsWithTwice.insert(section);
        }
    }
    return occurrences;
}

// The sections whose misspelt headers stay as they are (a key occurs twice
// in them) decide where the keys after those headers stand, and so how
// often each key occurs: counted again until that settles.
Occurrences SettledOccurrences(SettingsFileId file, const std::string& text)
{
    std::set<std::string> kept;
    for (;;) {
        Occurrences occurrences = CountOccurrences(file, text, kept);
        const std::size_t before = kept.size();
        kept.insert(occurrences.sectionsWithTwice.begin(), occurrences.sectionsWithTwice.end());
        if (kept.size() == before) {
            occurrences.sectionsWithTwice = kept;
            return occurrences;
        }
    }
}

void FixLines(FilePlan& plan, const std::string& text)
{
    const Occurrences occurrences = SettledOccurrences(plan.id, text);
    std::string section;  // the initial section, as the module starts
    bool stopped = false;  // after a Ctrl-Z byte the module reads nothing
    const std::vector<base::EndedLine> lines = base::SplitEndedLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& content = lines[i].content;
        const int number = static_cast<int>(i) + 1;
        stopped = stopped || content.find('\x1A') != std::string::npos;
        std::string fixed = content;
        std::string why;
        if (!stopped && PlainLine(content, content.size() + lines[i].end.size()))
            fixed = FixLine(plan.id, content, section, occurrences, why);
        else if (!stopped)
            KeepSection(content, section);
        if (fixed != content)
            plan.changes.push_back({number, base::Show(content), base::Show(fixed)});
        else if (!why.empty())
            plan.left.push_back({number, base::Show(content), why});
        plan.fixed += fixed + lines[i].end;
    }
}

}  // namespace

bool FixPlan::HasChanges() const
{
    for (const FilePlan& file : files)
        if (!file.changes.empty())
            return true;
    return false;
}

bool PlainText(FilePlan& file, std::string& text)
{
    if (base::PlainText(file.original, text, file.changes, file.refused))
        return true;
    file.fixed = file.original;
    return false;
}

FilePlan UnreadFile(SettingsFileId id, const base::ShownPath& name, const base::FileRead& read)
{
    return {id, name, {}, {}, {}, "it " + base::ReadFaultWords(read, base::FileKind::Text), {}};
}

FilePlan PlanFileFix(SettingsFileId id, const base::ShownPath& name, const std::string& original)
{
    FilePlan file{id, name, original, {}, {}, {}, {}};
    if (std::string text; PlainText(file, text))
        FixLines(file, text);
    return file;
}

FixPlan PlanFixes(const base::ShownPath& folder)
{
    FixPlan plan;
    for (const SettingsFileId id : {SettingsFileId::Config, SettingsFileId::Sprite}) {
        const base::ShownPath name = base::Inside(folder, SettingsFileRelative(id));
        std::string original;
        std::error_code error;
        if (!std::filesystem::is_regular_file(name.path, error))
            continue;
        if (const base::FileRead read = base::ReadBytes(name.path, base::FileKind::Text, original); !read)
            plan.files.push_back(UnreadFile(id, name, read));
        else
            plan.files.push_back(PlanFileFix(id, name, original));
    }
    PlanIndexFixes(folder, plan);
    return plan;
}

}  // namespace check
