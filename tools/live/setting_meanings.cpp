#include "live/setting_meanings.h"

#include "base/files/read.h"
#include "base/text/trim.h"
#include "ini/ini_line.h"

namespace live {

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
            return comment;
        comment.clear();
    }
    return {};
}

}  // namespace live
