/*
 * Plans how to set given keys in one section of a settings file, without writing anything.
 * PlanSettings reads the file, turns it into single bytes, edits it as a list of lines and joins
 * them again into the plan, with a record of each change. Lines it does not touch keep their text
 * and their own line ends. An encoding that can't be converted gives a plan with only the refusal.
 */
#include "check/setting_edit.h"

#include "check/checker.h"
#include "check/encoding.h"
#include "check/fix_lines.h"
#include "check/paths.h"
#include "check/text.h"
#include "ini/ini_line.h"

namespace check {
namespace {

struct Line {
    std::string content;  // without its end
    std::string end;      // "\r\n", "\n" or nothing
};

std::vector<Line> SplitLines(const std::string& text)
{
    std::vector<Line> lines;
    ForEachLine(text, [&](int, const std::string& content, const std::string& whole) {
        lines.push_back({content, whole.substr(content.size())});
    });
    return lines;
}

IniLine Scan(const std::string& content)
{
    return ScanIniLine(content.c_str(), content.size());
}

// The line with the value replaced; a comment after it stays.
std::string WithValue(const std::string& content, const std::string& value)
{
    // The content must hold an "=", which the caller's hasEquals test sees to. "Size = 32 ; big"
    // with the value 64 becomes "Size =64 ; big".
    const std::size_t equals = content.find('=');
    const std::size_t semicolon = content.find(';', equals);
    return content.substr(0, equals + 1) + value +
           (semicolon == std::string::npos ? "" : " " + content.substr(semicolon));
}

}  // namespace

FilePlan PlanSettings(const std::string& folder, SettingsFileId file, const std::string& section,
                      const std::vector<SettingValue>& values)
{
    FilePlan plan{file, ShownPath(folder, file), {}, {}, {}, {}, {}, false};
    std::string text;
    // A file that is missing or can't be read is planned as a new one, starting from empty text.
    if (!IsFile(plan.path) || !ReadBytes(plan.path, plan.original)) {
        plan.absent = true;
    } else {
        const DetectedEncoding encoding = DetectEncoding(plan.original);
        if (!ToSingleBytes(plan.original, encoding, text, plan.refused)) {
            plan.refused = "the file is " + EncodingName(encoding) + ", and " + plan.refused;
            return plan;
        }
        if (encoding.encoding != Encoding::Plain)
            plan.changes.push_back({0, EncodingName(encoding), "plain bytes"});
    }

    std::vector<Line> lines = SplitLines(text);
    // New lines end as the file's first line does; CR LF, as Notepad saves, in a new file.
    const std::string newline = lines.empty() || lines.front().end.empty() ? "\r\n" : lines.front().end;
    // A last line without its end gets one only when a line comes after it.
    const auto insert = [&](int at, const std::string& content) {
        if (at == static_cast<int>(lines.size()) && !lines.empty() && lines.back().end.empty())
            lines.back().end = newline;
        lines.insert(lines.begin() + at, {content, newline});
    };

    // The lines are scanned afresh for each key, because an insert for the key before may have
    // moved them.
    for (const auto& [key, value] : values) {
        // The module takes the last line of the section that sets the key.
        int sectionStart = -1, sectionEnd = -1, setting = -1;
        std::string current;
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            const IniLine scanned = Scan(lines[i].content);
            if (scanned.kind == IniLineKind::Section) {
                current = scanned.name;
                // When the section appears twice, a new key goes into the later one, but a setting
                // already found in the earlier one is kept.
                if (current == section)
                    sectionStart = sectionEnd = i;
                continue;
            }
            if (current != section || sectionStart < 0)
                continue;
            // A new line goes after the last entry, ahead of blank lines or comments that close
            // the section.
            if (scanned.kind == IniLineKind::Entry)
                sectionEnd = i;
            if (scanned.kind == IniLineKind::Entry && scanned.hasEquals && scanned.name == key)
                setting = i;
        }
        const std::string wanted = key + "=" + value;
        if (setting >= 0) {
            const std::string before = lines[setting].content;
            lines[setting].content = WithValue(before, value);
            // Setting a value that is already there records no change.
            if (lines[setting].content != before)
                plan.changes.push_back({setting + 1, Show(before), Show(lines[setting].content)});
            continue;
        }
        if (sectionStart < 0) {
            sectionEnd = static_cast<int>(lines.size());
            insert(sectionEnd, "[" + section + "]");
        }
        insert(sectionEnd + 1, wanted);
        plan.changes.push_back({sectionEnd + 2, "(no " + key + " line in [" + section + "])", Show(wanted)});
    }
    for (const Line& line : lines)
        plan.fixed += line.content + line.end;
    return plan;
}

}  // namespace check
