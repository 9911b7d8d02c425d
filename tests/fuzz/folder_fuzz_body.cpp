// The checker over a whole mod folder made of the input (see
// folder_input.h): it must report without throwing, each finding one line
// about a file inside the folder, an exit status that follows from its
// findings, and the settings in effect just as the module reads them.
#include "tests/fuzz/folder_input.h"
#include "tests/fuzz/fuzz_targets.h"

#include "base/files/scratch_stream.h"
#include "check/checker.h"
#include "base/mod/mod_folder.h"
#include "base/text/show.h"
#include "check/text.h"
#include "entry/options.h"
#include "ini/ini_file.h"
#include "sprites/sprite_set.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <tuple>

namespace {

std::string FindingProblem(const base::Problem& diagnostic)
{
    const std::string shown = diagnostic.file + ":" + std::to_string(diagnostic.line) + ": " + diagnostic.message;
    if (diagnostic.message.empty())
        return "a finding without words: " + shown;
    // The length 3 is passed so that the NUL is one of the characters looked for; without it the
    // string would end before the NUL.
    if (diagnostic.message.find_first_of(std::string("\n\r\0", 3)) != std::string::npos)
        return "a finding of more than one line: " + base::Show(shown);
    const std::string& file = diagnostic.file;
    // The name gets a separator at both ends so that ".." is caught as a whole part wherever it
    // stands: ".." alone becomes "/../", while "a..b" becomes "/a..b/" and passes. Refusing a
    // colon rules out drive letters.
    if (file.empty() || file.front() == '/' || file.front() == '\\' || file.find(':') != std::string::npos ||
        ("/" + file + "/").find("/../") != std::string::npos || ("\\" + file + "\\").find("\\..\\") != std::string::npos)
        return "a finding about a file outside the folder: " + shown;
    if (diagnostic.line < 0)
        return "a finding on a negative line: " + shown;
    return {};
}

// Takes the first match, or null when the report has none. The pointer leads into report.settings,
// so it holds only while the report lives unchanged.
const check::EffectiveSetting* Setting(const check::Report& report, const std::string& section, const std::string& key)
{
    for (const check::EffectiveSetting& setting : report.settings)
        if (setting.section == section && setting.key == key)
            return &setting;
    return nullptr;
}

// The checker's settings against what the module's own code makes of the
// same files.
std::string AgreementProblem(const check::Report& report, const base::ShownPath& folder)
{
    const IniFile config(base::Inside(folder, base::ConfigFile).narrow.c_str());
    // Has to run before the comparisons: FilterMode and ShadowEnabled, read below, hold what it
    // made of the config file.
    LoadOptions(config);
    const check::EffectiveSetting* filter = Setting(report, "Sprite Options", "filter");
    const check::EffectiveSetting* shadow = Setting(report, "Sprite Options", "rendershadow");
    if (!filter || !shadow)
        return "the options are missing from the report";
    // Only the start of the shown filter counts, so more text may follow "linear"; a value that
    // starts otherwise must go with a mode other than FilterLinear.
    if (filter->value.starts_with("linear") != (FilterMode == FilterLinear))
        return "filter shown as " + filter->value + ", the module reads mode " + std::to_string(FilterMode);
    if ((shadow->value == "on") != ShadowEnabled)
        return "rendershadow shown as " + shadow->value + ", the module reads " + (ShadowEnabled ? "on" : "off");

    const IniFile sprites(base::Inside(folder, base::SpriteFile()).narrow.c_str());
    std::string stopped;
    for (const auto& [section, prefix, kind] :
         {std::tuple{"Object", "ring", SpriteKind::Ring}, {"Effect", "eff_ring", SpriteKind::Effect}}) {
        SpriteSet set;
        try {
            LoadSpriteSet(set, kind, sprites, section, prefix);
        } catch (const std::exception& error) {
            // Copied, since the exception is gone once the handler ends. The section that threw is
            // not compared, and the loop ends, so when Object stops, Effect is not even loaded. If
            // the text is still empty after the loop, start-up counts as having gone through.
            stopped = error.what();
            break;
        }
        // Numbers become text here, so a setting agrees only when the shown text matches to the
        // character, with no tolerance for floats.
        std::vector<std::pair<const char*, std::string>> expected = {
            {"TextureCount", std::to_string(set.TextureCount)},
            {"FrameIncrement", std::to_string(set.FrameIncrement)},
            {"SpriteScale", check::FloatText(set.SpriteScale)},
            {"ColorA", check::FloatText(set.ColorA)},
            {"ColorR", check::FloatText(set.ColorR)},
            {"ColorG", check::FloatText(set.ColorG)},
            {"ColorB", check::FloatText(set.ColorB)},
            {"ShadowScale", check::FloatText(set.ShadowScale)},
        };
        // Size comes from the first frame, so a set without frames has none to compare.
        if (!set.frames.empty())
            expected.push_back({"Size", std::to_string(set.frames[0].width)});
        for (const auto& [key, value] : expected) {
            const check::EffectiveSetting* shown = Setting(report, section, key);
            if (!shown)
                return std::string("[") + section + "] " + key + " is missing from the report";
            if (shown->value != value)
                return std::string("[") + section + "] " + key + " shown as " + shown->value + ", the module reads " +
                       value;
        }
    }
    // Both sides must first agree on whether start-up stops; if both stop, the next test wants the
    // same reason word for word.
    if (report.stop.has_value() != !stopped.empty())
        return report.stop ? "the report says start-up stops (" + report.stop->reason + "), the module starts"
                           : "the module stops start-up (" + stopped + "), the report does not say so";
    if (report.stop && report.stop->reason != stopped)
        return "start-up stops with \"" + stopped + "\", the report says \"" + report.stop->reason + "\"";
    return {};
}

}  // namespace

std::string CheckFolderInput(const uint8_t* data, std::size_t size)
{
    testbed::ModFolder folder;
    fuzz::WriteFolderFiles(folder, fuzz::SplitFolderInput({reinterpret_cast<const char*>(data), size}));
    const base::ShownPath shownFolder = folder.ToolPath();
    const check::Report report = check::CheckModFolder(shownFolder);

    // Stays 0 without findings, is 1 while none is an error and 2 once one is: a lesser finding
    // followed by an error gives max(1, 2) = 2, and later ones cannot lower it.
    int worst = 0;
    for (const base::Problem& diagnostic : report.diagnostics) {
        if (const std::string problem = FindingProblem(diagnostic); !problem.empty())
            return problem;
        worst = std::max(worst, diagnostic.severity == base::Severity::Error ? 2 : 1);
    }
    if (check::ExitCode(report) != worst)
        return "exit status " + std::to_string(check::ExitCode(report)) + " for findings that make " +
               std::to_string(worst);
    if (report.stop && worst != 2)
        return "start-up stops, yet no finding is an error";

    // Printed as a user sees it, for whatever the formatting does.
    if (std::FILE* out = base::OpenScratchStream()) {
        // Without a scratch stream the printing is skipped, and the agreement check below still
        // runs.
        check::PrintReport(out, shownFolder, report);
        std::fclose(out);
    }
    return AgreementProblem(report, shownFolder);
}
