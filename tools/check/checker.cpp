#include "check/checker.h"

#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/files/scratch_file.h"
#include "base/mod/art_problems.h"
#include "base/mod/mod_folder.h"
#include "base/text/encoding.h"
#include "check/file_check.h"
#include "check/folder_checks.h"
#include "entry/options.h"
#include "ini/ini_file.h"

#include <algorithm>
#include <optional>

namespace check {
namespace {

// `readFrom`: where the file's bytes are read instead of from the folder;
// null: from the folder.
void CheckFile(SettingsFileId id, const base::ShownPath& folder, const base::ArtSummary& art, Report& report,
               const base::ShownPath* readFrom = nullptr)
{
    const std::size_t first = report.diagnostics.size();
    const base::ShownPath path = readFrom ? *readFrom : base::Inside(folder, SettingsFileRelative(id));
    // Nothing here reads a file far larger than settings can be.
    const base::FileRead size = base::SizeOfFile(path.path, base::FileKind::Text);
    const ScannedFile scanned = size ? ScanSettingsFile(path.narrow) : ScannedFile{};
    FileCheck check{id, scanned, report.diagnostics, {}, &art};
    std::string bytes;
    std::error_code error;
    // A file there that the module cannot open either, with the system's reason.
    const base::FileRead unread = scanned.found || !size || !std::filesystem::exists(path.path, error)
                                      ? base::FileRead{}
                                      : base::ReadBytes(path.path, base::FileKind::Text, bytes);
    if (!size) {
        check.Fail(0, base::SizeWords(size, base::FileKind::Text) +
                          ": the game would read all of it at start-up; it is not read here, and its settings are "
                          "shown at their defaults");
    } else if (!unread) {
        check.Warn(0, base::ReadFaultWords(unread, base::FileKind::Text) + ", so all its settings take their defaults");
    } else if (!scanned.found) {
        check.Warn(0, "not found, so all its settings take their defaults" + FindMisplaced(folder.path, id));
    } else if (const base::DetectedEncoding encoding =
                   base::ReadBytes(path.path, base::FileKind::Text, bytes) ? base::DetectEncoding(bytes)
                                                                            : base::DetectedEncoding{};
               encoding.encoding == base::Encoding::Utf16Le || encoding.encoding == base::Encoding::Utf16Be) {
        // Every other byte is a NUL, so the module reads (almost) nothing:
        // what it makes of the rest says nothing a user could act on.
        base::ReportEncoding(
            encoding, SettingsFileName(id), "the game reads none of its settings and all take their defaults",
            "save it as ANSI or UTF-8 (not \"UTF-8 with BOM\"), or run fliprings-check --fix", report.diagnostics);
        check.encodingHidesLines = true;
    } else {
        CheckLines(check);
    }

    // The values in effect come from the module's own reader.
    const IniFile file = size ? IniFile(path.narrow.c_str()) : IniFile();
    for (const KnownSection& section : KnownSections()) {
        if (section.file != id)
            continue;
        for (const KnownSetting& setting : section.settings)
            report.settings.push_back(CheckSetting(check, section, setting, file, report.stop));
    }
    std::stable_sort(report.diagnostics.begin() + static_cast<std::ptrdiff_t>(first), report.diagnostics.end(),
                     [](const base::Problem& a, const base::Problem& b) { return a.line < b.line; });
}

// The folder checked; the settings file `with` read from `bytes` when
// given, the art's words taken from `artOf` when it judged with the same
// filter.
Report CheckFolder(const base::ShownPath& folder, SettingsFileId with, const std::string* bytes, const Report* artOf)
{
    Report report;
    CheckManifest(folder.path, report.diagnostics);
    std::optional<base::ScratchFile> scratch;
    base::ShownPath readFrom;
    if (bytes) {
        scratch.emplace(*bytes, folder.path);
        readFrom = {scratch->Path(), base::NarrowName(scratch->Path()), SettingsFileName(with)};
    }
    // The art is looked at first, since the frame counts are held against
    // it, and reported last; the filter of the config.ini read decides how
    // its edges are judged.
    if (bytes && with == SettingsFileId::Config) {
        LoadOptions(IniFile(readFrom.narrow.c_str()));
        report.artLinear = FilterMode == FilterLinear;
    } else {
        report.artLinear = base::ReadModSettings(folder.path).filter == FilterLinear;
    }
    if (artOf && artOf->artLinear == report.artLinear) {
        report.art = artOf->art;
        report.artDiagnostics = artOf->artDiagnostics;
    } else {
        report.art = base::CheckArt(folder, report.artDiagnostics, report.artLinear);
    }
    // The module reads its options before the sprite definitions.
    for (const SettingsFileId id : {SettingsFileId::Config, SettingsFileId::Sprite})
        CheckFile(id, folder, report.art, report, bytes && id == with ? &readFrom : nullptr);
    report.diagnostics.insert(report.diagnostics.end(), report.artDiagnostics.begin(), report.artDiagnostics.end());
    return report;
}

}  // namespace

Report CheckModFolder(const base::ShownPath& folder)
{
    return CheckFolder(folder, SettingsFileId::Config, nullptr, nullptr);
}

Report CheckModFolderWith(const base::ShownPath& folder, SettingsFileId file, const std::string& bytes,
                          const Report* artOf)
{
    return CheckFolder(folder, file, &bytes, artOf);
}

int ExitCode(const Report& report)
{
    int code = 0;
    for (const base::Problem& diagnostic : report.diagnostics)
        code = std::max(code, diagnostic.severity == base::Severity::Error ? 2 : 1);
    return code;
}

void PrintReport(std::FILE* out, const base::ShownPath& folder, const Report& report)
{
    for (const base::Problem& diagnostic : report.diagnostics)
        std::fprintf(out, "%s\n", base::FormatProblem(folder.shown, diagnostic).c_str());
    if (!report.diagnostics.empty())
        std::fprintf(out, "\n");

    std::fprintf(out, "Settings in effect:\n");
    const EffectiveSetting* previous = nullptr;
    for (const EffectiveSetting& setting : report.settings) {
        if (!previous || previous->file != setting.file || previous->section != setting.section)
            std::fprintf(out, "  %s [%s]\n", base::Inside(folder, SettingsFileRelative(setting.file)).shown.c_str(),
                         setting.section.c_str());
        std::fprintf(out, "    %-15s %-11s %s\n", setting.key.c_str(), setting.value.c_str(), setting.source.c_str());
        previous = &setting;
    }
    std::fprintf(out, "\n");

    int warnings = 0;
    int errors = 0;
    for (const base::Problem& diagnostic : report.diagnostics)
        ++(diagnostic.severity == base::Severity::Error ? errors : warnings);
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
                     base::Inside(folder, SettingsFileRelative(report.stop->file)).shown.c_str(), report.stop->line,
                     report.stop->reason.c_str());
}

}  // namespace check
