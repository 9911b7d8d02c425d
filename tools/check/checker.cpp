/*
 * Checks a mod folder and prints what was found. CheckModFolder fills one Report: the manifest
 * first, then the settings files, each through CheckFile, with the problems of the art added at
 * the end. CheckFile joins two views of a file, the scanned lines and the values that IniFile
 * reads. The stop found in one file is carried into the next through the Report, so the order of
 * the calls matters. ExitCode and PrintReport only read the finished Report.
 */
#include "check/checker.h"

#include "check/file_check.h"
#include "check/folder_checks.h"
#include "check/paths.h"
#include "ini/ini_file.h"

#include <algorithm>

namespace check {
namespace {

void CheckFile(SettingsFileId id, const std::string& folder, const ArtSummary& art, Report& report)
{
    // Marks where this file's problems begin, so that the sort at the end leaves those of earlier
    // files alone.
    const std::size_t first = report.diagnostics.size();
    const std::string path = ShownPath(folder, id);
    const ScannedFile scanned = ScanSettingsFile(path);
    // Refers to scanned, art and the report's own list, so what it adds lands in the report
    // directly.
    FileCheck check{id, scanned, report.diagnostics, {}, &art};
    std::string bytes;
    if (!scanned.found) {
        // A missing file does not end the check: the loop below still lists its settings.
        check.Warn(0, "not found, so all its settings take their defaults" + FindMisplaced(folder, id));
    } else if (const DetectedEncoding encoding = ReadBytes(path, bytes) ? DetectEncoding(bytes) : DetectedEncoding{};
               encoding.encoding == Encoding::Utf16Le || encoding.encoding == Encoding::Utf16Be) {
        // Every other byte is a NUL, so the module reads (almost) nothing:
        // what it makes of the rest says nothing a user could act on.
        ReportEncoding(encoding, SettingsFileName(id), "the game reads none of its settings and all take their defaults",
                       "save it as ANSI or UTF-8 (not \"UTF-8 with BOM\"), or run fliprings-check --fix",
                       report.diagnostics);
        // CheckLines is skipped in this branch, so check.entries stays empty; the flag tells the
        // value rules why.
        check.encodingHidesLines = true;
    } else {
        CheckLines(check);
    }

    // The values in effect come from the module's own reader.
    const IniFile file(path.c_str());
    // The table covers both files, so sections of the other one are passed over. report.stop goes
    // in by reference and keeps its value from one setting, and one file, to the next.
    for (const KnownSection& section : KnownSections()) {
        if (section.file != id)
            continue;
        for (const KnownSetting& setting : section.settings)
            report.settings.push_back(CheckSetting(check, section, setting, file, report.stop));
    }
    std::stable_sort(report.diagnostics.begin() + static_cast<std::ptrdiff_t>(first), report.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
}

}  // namespace

Report CheckModFolder(const std::string& folder)
{
    Report report;
    CheckManifest(folder, report.diagnostics);
    // The art is looked at first, since the frame counts are held against
    // it, and reported last.
    std::vector<Diagnostic> artDiagnostics;
    const ArtSummary art = CheckArt(folder, artDiagnostics);
    // The module reads its options before the sprite definitions.
    CheckFile(SettingsFileId::Config, folder, art, report);
    CheckFile(SettingsFileId::Sprite, folder, art, report);
    report.diagnostics.insert(report.diagnostics.end(), artDiagnostics.begin(), artDiagnostics.end());
    return report;
}

// Takes the worst severity, so a warning after an error cannot lower the code from 2.
int ExitCode(const Report& report)
{
    int code = 0;
    for (const Diagnostic& diagnostic : report.diagnostics)
        code = std::max(code, diagnostic.severity == Severity::Error ? 2 : 1);
    return code;
}

std::string ShownPath(const std::string& folder, SettingsFileId file)
{
    return JoinShown(folder, SettingsFileName(file));
}

void PrintReport(std::FILE* out, const std::string& folder, const Report& report)
{
    for (const Diagnostic& diagnostic : report.diagnostics)
        std::fprintf(out, "%s\n", FormatProblem(folder, diagnostic).c_str());
    if (!report.diagnostics.empty())
        std::fprintf(out, "\n");

    std::fprintf(out, "Settings in effect:\n");
    const EffectiveSetting* previous = nullptr;
    for (const EffectiveSetting& setting : report.settings) {
        // A heading is printed whenever the file or section differs from the previous setting's,
        // so settings of one section must stand together in the report.
        if (!previous || previous->file != setting.file || previous->section != setting.section)
            std::fprintf(out, "  %s [%s]\n", SettingsFileName(setting.file).c_str(), setting.section.c_str());
        std::fprintf(out, "    %-15s %-11s %s\n", setting.key.c_str(), setting.value.c_str(), setting.source.c_str());
        previous = &setting;
    }
    std::fprintf(out, "\n");

    int warnings = 0;
    int errors = 0;
    // The conditional picks the counter itself, and the increment applies to that one.
    for (const Diagnostic& diagnostic : report.diagnostics)
        ++(diagnostic.severity == Severity::Error ? errors : warnings);
    if (warnings + errors == 0) {
        std::fprintf(out, "No problems found.\n");
        return;
    }
    std::string summary;
    if (errors)
        summary = std::to_string(errors) + (errors == 1 ? " error" : " errors");
    // The comma goes in only after an error count: "2 errors, 1 warning", but "1 warning" alone.
    if (warnings)
        summary += (summary.empty() ? "" : ", ") + std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
    std::fprintf(out, "%s.\n", summary.c_str());
    if (report.stop)
        std::fprintf(out, "Start-up stops at %s:%d (%s), and the game keeps its own rings.\n",
                     ShownPath(folder, report.stop->file).c_str(), report.stop->line, report.stop->reason.c_str());
}

}  // namespace check
