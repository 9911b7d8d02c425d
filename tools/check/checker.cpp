#include "check/checker.h"

#include "check/file_check.h"
#include "ini/ini_file.h"

#include <algorithm>

namespace check {
namespace {

bool EndsWithSeparator(const std::string& folder)
{
    if (folder.empty())
        return false;
    const char last = folder.back();
#if defined(_WIN32)
    return last == '/' || last == '\\';
#else
    return last == '/';
#endif
}

char Separator()
{
#if defined(_WIN32)
    return '\\';
#else
    return '/';
#endif
}

void CheckFile(SettingsFileId id, const std::string& folder, Report& report)
{
    const std::string path = ShownPath(folder, id);
    const ScannedFile scanned = ScanSettingsFile(path);
    FileCheck check{id, scanned, report.diagnostics, {}};
    if (!scanned.found)
        check.Warn(0, "not found, so all its settings take their defaults");
    CheckLines(check);

    // The values in effect come from the module's own reader.
    const IniFile file(path.c_str());
    for (const KnownSection& section : KnownSections()) {
        if (section.file != id)
            continue;
        for (const KnownSetting& setting : section.settings)
            report.settings.push_back(CheckSetting(check, section, setting, file, report.stop));
    }
}

}  // namespace

Report CheckModFolder(const std::string& folder)
{
    Report report;
    // The module reads its options before the sprite definitions.
    CheckFile(SettingsFileId::Config, folder, report);
    CheckFile(SettingsFileId::Sprite, folder, report);
    std::stable_sort(report.diagnostics.begin(), report.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                         return a.file != b.file ? a.file < b.file : a.line < b.line;
                     });
    return report;
}

int ExitCode(const Report& report)
{
    int code = 0;
    for (const Diagnostic& diagnostic : report.diagnostics)
        code = std::max(code, diagnostic.severity == Severity::Error ? 2 : 1);
    return code;
}

std::string ShownPath(const std::string& folder, SettingsFileId file)
{
    if (folder.empty())
        return SettingsFileName(file);
    return folder + (EndsWithSeparator(folder) ? "" : std::string(1, Separator())) + SettingsFileName(file);
}

std::string FormatDiagnostic(const std::string& folder, const Diagnostic& diagnostic)
{
    std::string text = ShownPath(folder, diagnostic.file);
    if (diagnostic.line > 0)
        text += ":" + std::to_string(diagnostic.line);
    text += diagnostic.severity == Severity::Error ? ": error: " : ": warning: ";
    return text + diagnostic.message;
}

void PrintReport(std::FILE* out, const std::string& folder, const Report& report)
{
    for (const Diagnostic& diagnostic : report.diagnostics)
        std::fprintf(out, "%s\n", FormatDiagnostic(folder, diagnostic).c_str());
    if (!report.diagnostics.empty())
        std::fprintf(out, "\n");

    std::fprintf(out, "Settings in effect:\n");
    const EffectiveSetting* previous = nullptr;
    for (const EffectiveSetting& setting : report.settings) {
        if (!previous || previous->file != setting.file || previous->section != setting.section)
            std::fprintf(out, "  %s [%s]\n", SettingsFileName(setting.file).c_str(), setting.section.c_str());
        std::fprintf(out, "    %-15s %-11s %s\n", setting.key.c_str(), setting.value.c_str(), setting.source.c_str());
        previous = &setting;
    }
    std::fprintf(out, "\n");

    int warnings = 0;
    int errors = 0;
    for (const Diagnostic& diagnostic : report.diagnostics)
        ++(diagnostic.severity == Severity::Error ? errors : warnings);
    if (warnings + errors == 0) {
        std::fprintf(out, "No problems found.\n");
        return;
    }
    std::string summary;
    if (errors)
        summary = std::to_string(errors) + (errors == 1 ? " error" : " errors");
    if (warnings)
        summary += (summary.empty() ? "" : ", ") + std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
    std::fprintf(out, "%s.\n", summary.c_str());
    if (report.stop)
        std::fprintf(out, "Start-up stops at %s:%d (%s), and the game keeps its own rings.\n",
                     ShownPath(folder, report.stop->file).c_str(), report.stop->line, report.stop->reason.c_str());
}

}  // namespace check
