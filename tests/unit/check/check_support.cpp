#include "tests/unit/check/check_support.h"

namespace checktest {

std::string Native(std::string text)
{
    const std::string portable = "system/sprite.ini";
    const std::string native = check::SettingsFileName(check::SettingsFileId::Sprite);
    for (std::size_t at = text.find(portable); at != std::string::npos; at = text.find(portable, at + native.size()))
        text.replace(at, portable.size(), native);
    return text;
}

std::vector<std::string> DiagnosticLines(const check::Report& report)
{
    std::vector<std::string> lines;
    for (const check::Diagnostic& diagnostic : report.diagnostics)
        lines.push_back(check::FormatDiagnostic("", diagnostic));
    return lines;
}

check::Report CheckFiles(const std::optional<std::string>& config, const std::optional<std::string>& sprite)
{
    TempModFolder folder;
    if (config)
        folder.Write("config.ini", *config);
    if (sprite)
        folder.Write("system/sprite.ini", *sprite);
    return check::CheckModFolder(folder.InitPath());
}

}  // namespace checktest
