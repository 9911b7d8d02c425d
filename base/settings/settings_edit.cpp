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
        if (current != section || place.sectionEnd < 0 || scanned.kind != IniLineKind::Entry)
            continue;
        place.sectionEnd = i;
        if (scanned.hasEquals && scanned.name == key)
            place.setting = i;
    }
    return place;
}

}  // namespace

int KeyLine(const std::string& text, const std::string& section, const std::string& key)
{
    return FindKey(SplitEndedLines(text), section, key).setting;
}

SettingsEdit EditSettings(const std::optional<std::string>& bytes, const std::string& section,
                          const std::vector<SettingValue>& values)
{
    SettingsEdit edit;
    edit.original = bytes;
    std::string text;
    if (bytes && !PlainText(*bytes, text, edit.changes, edit.refused)) {
        edit.edited = *bytes;
        return edit;
    }
    std::vector<EndedLine> lines = SplitEndedLines(text);
    const std::string newline = lines.empty() || lines.front().end.empty() ? "\r\n" : lines.front().end;
    // A last line without its end gets one only when a line comes after it.
    const auto insert = [&](int at, const std::string& content) {
        if (at == static_cast<int>(lines.size()) && !lines.empty() && lines.back().end.empty())
            lines.back().end = newline;
        lines.insert(lines.begin() + at, {content, newline});
    };
    for (const auto& [key, value] : values) {
        KeyPlace place = FindKey(lines, section, key);
        if (place.setting >= 0) {
            EndedLine& line = lines[static_cast<std::size_t>(place.setting)];
            const std::string before = line.content;
            line.content = WithValue(before, value);
            if (line.content != before)
                edit.changes.push_back({place.setting + 1, Show(before), Show(line.content)});
            continue;
        }
        if (place.sectionEnd < 0) {
            place.sectionEnd = static_cast<int>(lines.size());
            insert(place.sectionEnd, "[" + section + "]");
        }
        const std::string wanted = key + "=" + value;
        insert(place.sectionEnd + 1, wanted);
        edit.changes.push_back({place.sectionEnd + 2, "(no " + key + " line in [" + section + "])", Show(wanted)});
    }
    for (const EndedLine& line : lines)
        edit.edited += line.content + line.end;
    return edit;
}

SettingsEdit EditSettingsFile(const std::filesystem::path& file, const std::string& section,
                              const std::vector<SettingValue>& values)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error) && !error)
        return EditSettings(std::nullopt, section, values);
    SettingsEdit unread;
    std::string bytes;
    if (std::filesystem::is_directory(file, error)) {
        unread.refused = "is a folder, where the settings file is to be: rename or move that folder";
    } else if (const FileRead read = ReadBytes(file, FileKind::Text, bytes); !read) {
        const std::string words = ReadFaultWords(read, FileKind::Text);
        unread.refused = read.fault == ReadFault::CannotRead ? words : "it " + words;
    }
    return unread.refused.empty() ? EditSettings(bytes, section, values) : unread;
}

Replaced WriteSettings(const FileServices& services, const std::filesystem::path& file, const SettingsEdit& edit,
                       KeepCopy keep)
{
    return ReplaceSafely(services, file, edit.original, edit.edited, keep);
}

}  // namespace base
