/*
 * Edits one section of a settings text as a list of lines that keep their own ends. An edit first
 * brings the bytes to single-byte text, then finds the key's line, changes, adds or removes it,
 * and joins the lines again. The result carries the bytes it was made from next to the new ones,
 * and the write hands both to the safe writer, which can so tell whether the file changed in
 * between. A refusal leaves the edited bytes equal to the original ones.
 */
#include "base/settings/settings_edit.h"

#include "base/files/read.h"
#include "base/text/show.h"
#include "ini/ini_line.h"

#include <system_error>

namespace base {
namespace {

IniLine Scan(const std::string& content)
{
    return ScanIniLine(content.c_str(), content.size());
}

// The line with the value replaced; a comment after it stays.
std::string WithValue(const std::string& content, const std::string& value)
{
    // The content must hold a "=", which FindKey's `setting` vouches for. What stood between "="
    // and ";" goes, blanks included, and one space is put before the comment: "Scale=1 ; big" with
    // the value 2 becomes "Scale=2 ; big".
    const std::size_t equals = content.find('=');
    const std::size_t semicolon = content.find(';', equals);
    return content.substr(0, equals + 1) + value +
           (semicolon == std::string::npos ? "" : " " + content.substr(semicolon));
}

// Where the module takes `key` of `section` from: the last line of the
// section that sets it, else -1; and the section's last entry (its header
// when it has none; -1 when there is no such section).
struct KeyPlace {
    int setting = -1;
    int sectionEnd = -1;
};

// Scans to the end of the text instead of stopping at the first match, because a later line wins
// and a section's header may come again further down. Section and key are compared exactly, letter
// case included. For "[A]", "x=1", "[B]", "y=3", "[A]", "x=2" and the key x of A, both results are
// 5.
KeyPlace FindKey(const std::vector<EndedLine>& lines, const std::string& section, const std::string& key)
{
    KeyPlace place;
    std::string current;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const IniLine scanned = Scan(lines[i].content);
        if (scanned.kind == IniLineKind::Section) {
            current = scanned.name;
            if (current == section)
                place.sectionEnd = i;
            continue;
        }
        // `current` is empty above the first header, so the test of sectionEnd keeps those lines
        // from passing for a section with an empty name. Lines that are no entry do not move the
        // end, so a new line goes in above those that trail the section.
        if (current != section || place.sectionEnd < 0 || scanned.kind != IniLineKind::Entry)
            continue;
        place.sectionEnd = i;
        // An entry without "=" still moves the section's end, but sets nothing.
        if (scanned.hasEquals && scanned.name == key)
            place.setting = i;
    }
    return place;
}

// The lines of a text being edited, with where a new line goes.
struct EditedLines {
    // Must stay declared before `newline`, whose initializer reads it.
    std::vector<EndedLine> lines;
    std::string newline;  // the file's first line's end; CR LF in a new file

    explicit EditedLines(const std::string& text)
        : lines(SplitEndedLines(text)),
          newline(lines.empty() || lines.front().end.empty() ? "\r\n" : lines.front().end)
    {
    }

    // A last line without its end gets one only when a line comes after it.
    void Insert(int at, const std::string& content)
    {
        if (at == static_cast<int>(lines.size()) && !lines.empty() && lines.back().end.empty())
            lines.back().end = newline;
        // The new line has an end even when it becomes the file's last.
        lines.insert(lines.begin() + at, {content, newline});
    }

    // `content` as a new line at the end of `section`, its header first at
    // the end of the file when there is no such section; the new line's
    // number.
    int Append(KeyPlace place, const std::string& section, const std::string& content)
    {
        if (place.sectionEnd < 0) {
            place.sectionEnd = static_cast<int>(lines.size());
            Insert(place.sectionEnd, "[" + section + "]");
        }
        Insert(place.sectionEnd + 1, content);
        return place.sectionEnd + 2;
    }

    std::string Joined() const
    {
        std::string text;
        for (const EndedLine& line : lines)
            text += line.content + line.end;
        return text;
    }
};

// The header of `section` that line `at` (or the file's end) stands under.
int HeaderAbove(const std::vector<EndedLine>& lines, const std::string& section, int at)
{
    // The nearest header above decides. If it is another section's, the search ends with -1 and
    // does not look further up.
    for (int i = at - 1; i >= 0; --i) {
        const IniLine scanned = Scan(lines[static_cast<std::size_t>(i)].content);
        if (scanned.kind == IniLineKind::Section)
            return scanned.name == section ? i : -1;
    }
    return -1;
}

// True when no entry stands between the header at `header` and the next one.
bool HeadsNothing(const std::vector<EndedLine>& lines, int header)
{
    // Lines that are neither header nor entry are passed over, so a header followed by nothing
    // else still counts as heading nothing, also at the end of the file.
    for (std::size_t i = static_cast<std::size_t>(header) + 1; i < lines.size(); ++i) {
        const IniLine scanned = Scan(lines[i].content);
        if (scanned.kind == IniLineKind::Section)
            return true;
        if (scanned.kind == IniLineKind::Entry)
            return false;
    }
    return true;
}

std::string NoLine(const std::string& section, const std::string& key)
{
    return "(no " + key + " line in [" + section + "])";
}

}  // namespace

int KeyLine(const std::string& text, const std::string& section, const std::string& key)
{
    // Takes `text` as single bytes already; no encoding is looked at here, unlike in SettingLine.
    return FindKey(SplitEndedLines(text), section, key).setting;
}

SettingsEdit EditSettings(const std::optional<std::string>& bytes, const std::string& section,
                          const std::vector<SettingValue>& values)
{
    SettingsEdit edit;
    edit.original = bytes;
    std::string text;
    // With no file, `text` stays empty and the edit builds a new one. The conversion may itself
    // add a change, so `changes` can be non-empty although no value differs.
    if (bytes && !PlainText(*bytes, text, edit.changes, edit.refused)) {
        edit.edited = *bytes;
        return edit;
    }
    EditedLines edited(text);
    for (const auto& [key, value] : values) {
        // Searched anew for each pair, since an added line shifts the indexes after it, and a key
        // given twice must find the line its first value made.
        const KeyPlace place = FindKey(edited.lines, section, key);
        if (place.setting >= 0) {
            EndedLine& line = edited.lines[static_cast<std::size_t>(place.setting)];
            const std::string before = line.content;
            line.content = WithValue(before, value);
            // A line that already reads as wanted is not reported.
            if (line.content != before)
                edit.changes.push_back({place.setting + 1, Show(before), Show(line.content)});
            continue;
        }
        const std::string wanted = key + "=" + value;
        edit.changes.push_back({edited.Append(place, section, wanted), NoLine(section, key), Show(wanted)});
    }
    edit.edited = edited.Joined();
    return edit;
}

std::optional<std::string> SettingLine(const std::optional<std::string>& bytes, const std::string& section,
                                       const std::string& key)
{
    std::string text;
    std::vector<LineChange> changes;
    std::string refused;
    // A missing file, a refused encoding and a key that is not set all come back as nothing; the
    // reason is dropped.
    if (!bytes || !PlainText(*bytes, text, changes, refused))
        return std::nullopt;
    const std::vector<EndedLine> lines = SplitEndedLines(text);
    const KeyPlace place = FindKey(lines, section, key);
    return place.setting >= 0 ? std::optional(lines[static_cast<std::size_t>(place.setting)].content) : std::nullopt;
}

SettingsEdit ReplaceSettingLine(const std::optional<std::string>& bytes, const std::string& section,
                                const std::string& key, const std::optional<std::string>& from,
                                const std::optional<std::string>& to, bool dropEmptyHeader)
{
    SettingsEdit edit;
    edit.original = bytes;
    // Set first, so that each early return below hands back the file's own bytes, not the
    // converted text.
    edit.edited = bytes.value_or("");
    std::string text;
    if (bytes && !PlainText(*bytes, text, edit.changes, edit.refused))
        return edit;
    EditedLines edited(text);
    const KeyPlace place = FindKey(edited.lines, section, key);
    const std::optional<std::string> now =
        place.setting >= 0 ? std::optional(edited.lines[static_cast<std::size_t>(place.setting)].content)
                           : std::nullopt;
    // The whole line is compared, its comment and blanks too, and nothing equals nothing: a line
    // expected to be absent must be absent.
    if (now != from) {
        // PlainText may have noted a change of encoding, which must not be reported when nothing
        // is to be written.
        edit.changes.clear();
        edit.refused = now ? "line " + std::to_string(place.setting + 1) + " reads \"" + Show(*now) + "\" now"
                           : "no line of [" + section + "] sets " + key + " now";
        return edit;
    }
    // Nothing to do, so a file in another encoding is not converted either.
    if (from == to) {
        edit.changes.clear();
        return edit;
    }
    // `now` equals `from` and `from` differs from `to`, so when there is no line now, `to` holds
    // one.
    if (!now) {
        edit.changes.push_back({edited.Append(place, section, *to), NoLine(section, key), Show(*to)});
    } else if (to) {
        edited.lines[static_cast<std::size_t>(place.setting)].content = *to;
        edit.changes.push_back({place.setting + 1, Show(*now), Show(*to)});
    } else {
        edited.lines.erase(edited.lines.begin() + place.setting);
        edit.changes.push_back({place.setting + 1, Show(*now), NoLine(section, key)});
        // Runs after the erase: place.setting now indexes the line that followed, and the search
        // starts one above it. For "[A]", "x=1", "[B]" with x removed, it finds header 0, which
        // then stands right before "[B]" and may go.
        const int header = HeaderAbove(edited.lines, section, place.setting);
        if (dropEmptyHeader && header >= 0 && HeadsNothing(edited.lines, header))
            edited.lines.erase(edited.lines.begin() + header);
    }
    edit.edited = edited.Joined();
    return edit;
}

SettingsEdit EditSettingsFile(const std::filesystem::path& file, const std::string& section,
                              const std::vector<SettingValue>& values)
{
    std::error_code error;
    // A file that is not there sets no error, and the edit starts from nothing. When the system
    // cannot tell, the read below gets to report why; taking that for a missing file would put a
    // new one in place of the user's settings.
    if (!std::filesystem::exists(file, error) && !error)
        return EditSettings(std::nullopt, section, values);
    SettingsEdit unread;
    std::string bytes;
    if (std::filesystem::is_directory(file, error)) {
        unread.refused = "is a folder, where the settings file is to be: rename or move that folder";
    } else if (const FileRead read = ReadBytes(file, FileKind::Text, bytes); !read) {
        const std::string words = ReadFaultWords(read, FileKind::Text);
        // The words for the other faults lack a subject, so "it" is put before them.
        unread.refused = read.fault == ReadFault::CannotRead ? words : "it " + words;
    }
    return unread.refused.empty() ? EditSettings(bytes, section, values) : unread;
}

Replaced WriteSettings(const FileServices& services, const std::filesystem::path& file, const SettingsEdit& edit,
                       KeepCopy keep)
{
    // Neither `refused` nor `changes` is looked at here; whether there is an edit to write is for
    // the caller to check first.
    return ReplaceSafely(services, file, edit.original, edit.edited, keep);
}

}  // namespace base
