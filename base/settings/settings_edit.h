// The settings edit: keys of a settings file given new values the way a
// person would edit them in Notepad, only the lines the module takes them
// from changed and every other byte, comment and line end kept. The art
// import sets TextureCount with it; an editor of settings edits with it
// from the file's bytes as they are at each edit.
#pragma once

#include "base/files/safe_write.h"
#include "base/settings/text_edit.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace base {

using SettingValue = std::pair<std::string, std::string>;  // key, value as written

struct SettingsEdit {
    std::optional<std::string> original;  // the file's bytes; nothing: there is no such file
    std::string edited;                   // what to write instead
    std::vector<LineChange> changes;      // none: the file stays as it is
    // Why the file is not edited: it cannot be read, it is too large to be
    // a settings file, or its encoding cannot be brought to plain bytes;
    // empty when it is.
    std::string refused;
};

// The edit that gives each key of `section` its value in a settings file
// of these `bytes` (nothing: no such file). The module takes a key from the
// last line of the section that sets it: that line's value changes, a
// comment after it stays. A key that no line sets gets one line at the end
// of its section, a missing section one header at the end of the file
// (new lines end as the file's first line does; CR LF, as Notepad saves, in
// a new file). A file in another encoding is brought to plain bytes as the
// checker's --fix brings it, or refused.
SettingsEdit EditSettings(const std::optional<std::string>& bytes, const std::string& section,
                          const std::vector<SettingValue>& values);

// The line (from 0) of `text` that the module takes `key` of `section`
// from, the last that sets it; -1 when none does.
int KeyLine(const std::string& text, const std::string& section, const std::string& key);

// The same from the bytes `file` holds now; refused when it is there but
// cannot be read (with the system's reason) or is a folder.
SettingsEdit EditSettingsFile(const std::filesystem::path& file, const std::string& section,
                              const std::vector<SettingValue>& values);

// The line the module takes `key` of `section` from in a file of these
// `bytes` (as plain bytes, without its end); nothing when no line sets it.
std::optional<std::string> SettingLine(const std::optional<std::string>& bytes, const std::string& section,
                                       const std::string& key);

// One line of an earlier edit put back, or made again, in the file as it is
// now (other lines may have changed since): the line the module takes `key`
// of `section` from reads `from` (nothing: no line of the section sets it)
// and becomes `to` (nothing: the line goes, and with it the section's
// header when `dropEmptyHeader` and that header then heads no entry; a new
// line goes where EditSettings puts one). When that line reads otherwise
// now, someone changed it since: nothing changes, and `refused` says what
// the line reads ("line 12 reads \"SpriteScale=0.9\" now").
SettingsEdit ReplaceSettingLine(const std::optional<std::string>& bytes, const std::string& section,
                                const std::string& key, const std::optional<std::string>& from,
                                const std::optional<std::string>& to, bool dropEmptyHeader);

// Writes the edit through the safe writer, with or without keeping the
// original as FILE.bak; refused (ReplaceStep::Changed) when the file
// holds other bytes than the edit was made from. An undo is a write of
// earlier bytes in the same way: ReplaceSafely(services, file, the bytes
// now, the earlier bytes, KeepCopy::None).
Replaced WriteSettings(const FileServices& services, const std::filesystem::path& file, const SettingsEdit& edit,
                       KeepCopy keep);

}  // namespace base
