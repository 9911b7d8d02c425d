// The settings checker: reads a mod folder's two settings files exactly as
// the module does and tells the user what takes effect and what goes wrong.
#pragma once

#include "base/mod/art_problems.h"
#include "base/mod/problem.h"
#include "base/mod/shown_path.h"
#include "check/settings_schema.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace check {

struct EffectiveSetting {
    SettingsFileId file;
    std::string section;
    std::string key;
    std::string value;   // as it takes effect: "16", "0.3", "point (0)", "on"
    std::string source;  // "line 4", "default", "default (line 4 ignored)", ...
};

// The first value that the module rejects: start-up stops there.
struct StartupStop {
    SettingsFileId file;
    int line;
    std::string reason;  // the module's own message
};

struct Report {
    std::vector<base::Problem> diagnostics;  // by file, then by line
    std::vector<EffectiveSetting> settings;  // every setting, in the module's reading order
    std::optional<StartupStop> stop;
    base::ArtSummary art;  // what the texture archives hold
    // What is wrong with the art (also the last of `diagnostics`), as judged
    // with the filter config.ini set (linear or not).
    std::vector<base::Problem> artDiagnostics;
    bool artLinear = false;
};

// Checks `folder`: its manifest mod.ini, config.ini, system/sprite.ini and the
// two texture archives under textures/.
Report CheckModFolder(const base::ShownPath& folder);

// The same, with the settings file `file` holding `bytes` instead of what
// it holds now: what the checker would say of the folder once `bytes` were
// written, read by the same rules and the module's own reader, before a
// byte is written. `artOf`: a report of the folder whose texture archives
// are as they are now, whose words of the art are taken when the filter
// stays as it judged them with (so the pictures are not read again); null:
// the art is read.
Report CheckModFolderWith(const base::ShownPath& folder, SettingsFileId file, const std::string& bytes,
                          const Report* artOf = nullptr);

// 0 when clean, 1 with warnings only, 2 with errors.
int ExitCode(const Report& report);

// Diagnostics ("FOLDER\FILE:LINE: warning: MESSAGE", base::FormatProblem),
// then the settings in effect, then a summary line.
void PrintReport(std::FILE* out, const base::ShownPath& folder, const Report& report);

}  // namespace check
