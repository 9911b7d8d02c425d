#include "live/setting_meanings.h"

#include "base/files/read.h"
#include "base/text/trim.h"
#include "ini/ini_line.h"

namespace live {

namespace {

// A closing remark in brackets that holds a number speaks of the package's
// own art ("(the mod's art has 16: half a turn)", "(3: the effect plays for
// 24 calls, 0.4 s)"), which an import makes untrue; the meaning is what
// stands before it. "(sharp)" is part of the meaning.
std::string WithoutPackageFacts(const std::string& comment)
{
    const size_t open = comment.rfind(" (");
    if (open == std::string::npos || comment.back() != ')' ||
        comment.find_first_of("0123456789", open) == std::string::npos)
        return comment;
    return comment.substr(0, open);
}

}  // namespace

std::string MeaningOf(check::SettingsFileId file, const std::string& section, const std::string& key)
{
    const std::string text = file == check::SettingsFileId::Config ? PackageConfig : PackageSprite;
    std::string current, comment;
    for (const std::string& line : base::SplitLines(text).lines) {
        if (!line.empty() && line.front() == ';') {
            comment = base::Trim(line.substr(1));
            continue;
        }
        const IniLine scanned = ScanIniLine(line.c_str(), line.size());
        if (scanned.kind == IniLineKind::Section)
            current = scanned.name;
        else if (scanned.kind == IniLineKind::Entry && current == section && scanned.name == key)
            return WithoutPackageFacts(comment);
        comment.clear();
    }
    return {};
}

}  // namespace live
