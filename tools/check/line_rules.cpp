// What goes wrong on one line: bytes the dialect treats specially, section
// headers and keys that the module will not recognise.
#include "base/text/fold.h"
#include "base/text/show.h"
#include "base/text/trim.h"
#include "check/file_check.h"
#include "check/text.h"

#include <cstring>

namespace check {
namespace {

// Goes through the scanned lines of one settings file and adds a warning for whatever keeps a line
// from being read as its writer meant. CheckLines drives it: each line first has its bytes
// checked, then goes to the header or the key check according to how the scanner parsed it. Keys
// spelt exactly as the schema has them are filed in check.entries, while the others end in a
// warning or are passed over. The byte check must come before the key check, because it sets
// bomHidesHeader, which the key check reads.
const char Bom[] = "\xEF\xBB\xBF";

// Gives the schema's own pointers, not copies, in schema order, which is also the order in which
// messages list them.
std::vector<const char*> SectionNames(SettingsFileId file)
{
    std::vector<const char*> names;
    for (const KnownSection& section : KnownSections())
        if (section.file == file)
            names.push_back(section.name);
    return names;
}

// Compares byte for byte, so letter case and blanks count. Null means that keys under this name
// have no effect in this file; near misses are told apart later, by NearMissReason.
const KnownSection* FindSection(SettingsFileId file, const std::string& name)
{
    for (const KnownSection& section : KnownSections())
        if (section.file == file && name == section.name)
            return &section;
    return nullptr;
}

std::vector<const char*> KeyNames(const KnownSection& section)
{
    std::vector<const char*> names;
    for (const KnownSetting& setting : section.settings)
        names.push_back(setting.key);
    return names;
}

// Why `written` is not `meant` when it is but for letter case or white space
// at its ends ("it ends in a blank", "case matters"); empty otherwise.
std::string NearMissReason(const std::string& written, const std::string& meant)
{
    // Callers try the exact spelling first, so this only has to explain a difference. "object"
    // against "Object" gives "case matters"; with a blank at its end as well, the reason from
    // SpaceAtEnds comes first and ", and case matters" follows.
    const std::string trimmed = base::Trim(written);
    if (!base::EqualFolded(trimmed, meant))
        return {};
    std::string reason = SpaceAtEnds(written);
    if (trimmed != meant)
        reason += reason.empty() ? "case matters" : ", and case matters";
    return reason;
}

// Where the sections of a file are named in messages: "[Sprite Options]",
// "[Object] or [Effect]".
std::string SectionList(SettingsFileId file)
{
    std::string list;
    const auto names = SectionNames(file);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last name is joined with " or " and the earlier ones with commas: three names give
        // "[A], [B] or [C]".
        if (i > 0)
            list += i + 1 == names.size() ? " or " : ", ";
        list += std::string("[") + names[i] + "]";
    }
    return list;
}

std::string InSection(const std::string& section)
{
    return section.empty() ? "outside any section" : "in [" + base::ShowShort(section) + "]";
}

// Looks at the raw bytes whatever the line parsed as, so one line can get several of these
// warnings. `next` is the piece after this one, null at the end of the file.
void CheckBytes(FileCheck& check, const ScannedLine& line, const ScannedLine* next)
{
    const int number = line.number;
    // A continuation piece can also carry number 1, but the mark counts only at the very start of
    // the file.
    if (number == 1 && !line.continuation && line.raw.compare(0, 3, Bom) == 0) {
        const std::string rest = line.raw.substr(3);
        // Scanning again without the three bytes shows what the mark hides: if the rest is a
        // header, the keys below it lose their section. The flag then keeps CheckKey from warning
        // about each of those keys as well.
        const IniLine withoutBom = ScanIniLine(rest.c_str(), rest.size());
        if (withoutBom.kind == IniLineKind::Section) {
            check.bomHidesHeader = true;
            check.Warn(number,
                       "the file starts with a UTF-8 byte-order mark, so [" + base::ShowShort(withoutBom.name) +
                           "] is not read as a section header and the keys under it have no effect; "
                           "save the file without one (ANSI, or UTF-8 without BOM), or run fliprings-check --fix");
        } else {
            check.Warn(number, "the file starts with a UTF-8 byte-order mark, which becomes part of line 1; "
                               "save the file without one (ANSI, or UTF-8 without BOM), or run fliprings-check --fix");
        }
    }

    const LineWalk walk = WalkLine(line.raw);
    if (walk.stopByte == '\r') {
        // An ordinary CR LF end must stay quiet. For "a=1\r\n" the rest is "\n", which becomes
        // empty; for "a=1\rb\n" it is "b", which is reported.
        std::string rest = line.raw.substr(walk.stop + 1);
        if (!rest.empty() && rest.back() == '\n')
            rest.pop_back();
        if (!rest.empty())
            check.Warn(number, "a CR byte ends the line here: \"" + base::ShowShort(rest) + "\" after it is ignored");
    }
    if (!walk.droppedBackslashes.empty()) {
        // Only the first dropped backslash is reported, so a line full of them gets one warning.
        // Its offset decides the wording: in "Path=a\b" the "=" is at 4 and the backslash at 6, so
        // the value is what changed.
        const std::size_t at = walk.droppedBackslashes.front();
        const std::string escaped = line.raw.substr(at + 1, 1);
        const IniLine& parsed = line.parsed;
        std::string readAs;
        if (parsed.kind == IniLineKind::Section)
            readAs = "the section name is read as \"" + base::ShowShort(parsed.name) + "\": ";
        else if (parsed.kind == IniLineKind::Entry && walk.equals != std::string::npos && at > walk.equals)
            readAs = "the value is read as \"" + base::ShowShort(parsed.value) + "\": ";
        else if (parsed.kind == IniLineKind::Entry)
            readAs = "the key is read as \"" + base::ShowShort(parsed.name) + "\": ";
        check.Warn(number, readAs + "\"\\" + base::Show(escaped) + "\" is \"" + base::Show(escaped) +
                               "\" (a backslash escapes the next byte); write \\\\ for a backslash");
    }
    if (walk.backslashBeforeLineEnd)
        check.Warn(number, "the backslash at the end of the line puts a line break into the text");

    if (line.continued && next) {
        // If the next piece is nothing but a line end, the cut fell right after the text and no
        // content was split off.
        const std::string& tail = next->raw;
        if (tail != "\n" && tail != "\r\n" && tail != "\r")
            check.Warn(number, "line longer than 1023 bytes: the game reads the rest as a line of its own");
    }
}

// Gives at most one warning, from the surest explanation to the vaguest: a section of another
// file, a near miss in this one, then a guess at the nearest name.
void CheckHeader(FileCheck& check, const ScannedLine& line)
{
    const std::string& name = line.parsed.name;
    const int number = line.number;
    if (FindSection(check.id, name))
        return;
    const std::string shown = "[" + base::ShowShort(name) + "]";
    for (const KnownSection& section : KnownSections()) {
        if (section.file != check.id && name == section.name) {
            check.Warn(number, shown + " belongs in " + SettingsFileName(section.file) +
                                   ": here its keys have no effect");
            return;
        }
    }
    for (const char* known : SectionNames(check.id)) {
        if (const std::string reason = NearMissReason(name, known); !reason.empty()) {
            check.Warn(number, shown + " is not [" + known + "] (" + reason + "), so its keys have no effect");
            return;
        }
    }
    std::string message = "unknown section " + shown + ": its keys have no effect";
    if (const char* nearest = NearestName(name, SectionNames(check.id)))
        message += std::string("; did you mean [") + nearest + "]?";
    check.Warn(number, message);
}

// A line meant as a section header that the dialect reads as a key.
bool CheckBrokenHeader(FileCheck& check, const ScannedLine& line)
{
    // Only lines parsed as entries get here, so a leading "[" means that the scanner did not
    // accept the header. "  [Object]" has its bracket at offset 2 and is blamed on the indent; a
    // bracket at offset 0 leaves the closing one as the reason. Returning true stops CheckKey from
    // judging the line as a key too.
    const std::string& raw = line.raw;
    const std::size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos || raw[first] != '[')
        return false;
    const std::string written = base::ShowShort(base::Trim(line.parsed.name));
    const std::string why = first > 0 ? "\"[\" must be the line's first byte" : "it has no closing \"]\"";
    check.Warn(line.number, "\"" + written + "\" is not a section header (" + why + "), so the keys after it stay " +
                                InSection(line.section));
    return true;
}

// The tests run from certain to speculative and each one that matches returns, so a line gets at
// most one warning here. Moving a later test up would replace a precise message with a vaguer one.
void CheckKey(FileCheck& check, const ScannedLine& line)
{
    const std::string& key = line.parsed.name;
    const int number = line.number;
    if (CheckBrokenHeader(check, line))
        return;
    if (base::IsAllSpace(key) && !line.parsed.hasEquals)
        return;  // a line of blanks sets nothing that anyone reads

    const KnownSection* section = FindSection(check.id, line.section);
    if (!section) {
        if (line.section.empty() && !check.bomHidesHeader)
            check.Warn(number, "\"" + base::ShowShort(key) +
                                   "\" is outside any section, so it has no effect; put it under " +
                                   SectionList(check.id));
        return;  // keys of an unknown section: its header says why they have no effect
    }

    for (const KnownSetting& setting : section->settings) {
        if (key == setting.key) {
            // Filed under the schema's names. A key set again is appended, so the lines stand in
            // file order. The pointers lead into check.scanned.lines, which must not grow or move
            // while the entries are in use.
            check.entries[{section->name, setting.key}].push_back(&line);
            return;
        }
    }
    const std::string here = " in [" + std::string(section->name) + "]";
    const std::string value = base::Trim(line.parsed.value);
    if (key.empty()) {
        check.Warn(number, "the key is empty, so this line has no effect");
        return;
    }
    if (!line.parsed.hasEquals) {
        const std::string trimmed = base::Trim(key);
        for (const KnownSetting& setting : section->settings) {
            const std::size_t length = std::strlen(setting.key);
            // The length test comes first because trimmed[length] is read next. For a key Speed,
            // "Speed: 5" has ":" at offset 5 and the advice is Speed=5, whereas "Speedy 5" has "y"
            // there and does not match.
            if (trimmed.size() > length && base::EqualFolded(trimmed.substr(0, length), setting.key) &&
                (base::IsSpace(trimmed[length]) || trimmed[length] == ':')) {
                check.Warn(number, "\"" + base::ShowShort(key) + "\" has no \"=\", so this line has no effect; write " +
                                       setting.key + "=" + base::Show(base::Trim(trimmed.substr(length + 1))));
                return;
            }
        }
    }
    for (const KnownSetting& setting : section->settings) {
        if (const std::string reason = NearMissReason(key, setting.key); !reason.empty()) {
            check.Warn(number, "\"" + base::ShowShort(key) + "\" is not the key " + setting.key + " (" + reason +
                                   "), so this line has no effect; write " + setting.key + "=" + base::Show(value));
            return;
        }
    }
    // Looser than the header check: blanks at the ends and letter case are ignored here. The
    // message lists all sections of the other file, not just the one that holds the key.
    for (const KnownSection& other : KnownSections()) {
        if (other.file == check.id)
            continue;
        for (const KnownSetting& setting : other.settings) {
            if (base::EqualFolded(base::Trim(key), setting.key)) {
                check.Warn(number, "\"" + base::ShowShort(key) + "\" has no effect here: it belongs in " +
                                       SettingsFileName(other.file) + " under " + SectionList(other.file));
                return;
            }
        }
    }
    std::string message = "unknown key \"" + base::ShowShort(key) + "\"" + here + " has no effect";
    // Suggestions come from the current section alone, so a key of another section in the same
    // file is not pointed out as such.
    if (const char* nearest = NearestName(key, KeyNames(*section)))
        message += std::string("; did you mean ") + nearest + "?";
    check.Warn(number, message);
}

}  // namespace

void CheckLines(FileCheck& check)
{
    const auto& lines = check.scanned.lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ScannedLine& line = lines[i];
        CheckBytes(check, line, i + 1 < lines.size() ? &lines[i + 1] : nullptr);
        if (line.number == 1 && !line.continuation && line.raw.compare(0, 3, Bom) == 0)
            continue;  // the byte-order mark's message says what becomes of this line
        if (line.parsed.kind == IniLineKind::Section)
            CheckHeader(check, line);
        else if (line.parsed.kind == IniLineKind::Entry)
            CheckKey(check, line);
    }
    // These come after the loop, so their warnings are added behind those of later lines. A
    // ctrlZLine of 0 means that there is no such byte.
    for (const int number : check.scanned.nulLines)
        check.Warn(number, "a NUL byte: the rest of the line is ignored");
    if (check.scanned.ctrlZLine)
        check.Warn(check.scanned.ctrlZLine, "a Ctrl-Z byte: the game stops reading the file here");
}

}  // namespace check
