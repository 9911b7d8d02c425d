// The settings checker: reads a mod folder's two settings files exactly as
// the module does and tells the user what takes effect and what goes wrong.
#pragma once

#include "base/mod/problem.h"
#include "check/settings_schema.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace check {

// The mod-folder model's problem lines, which the preview shares.
using Severity = base::Severity;
using Diagnostic = base::Problem;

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
    std::vector<Diagnostic> diagnostics;     // by file, then by line
    std::vector<EffectiveSetting> settings;  // every setting, in the module's reading order
    std::optional<StartupStop> stop;
};

// Checks `folder`: its manifest mod.ini, config.ini, system/sprite.ini and the
// two texture archives under textures/. An empty folder means the current one.
Report CheckModFolder(const std::string& folder);

// 0 when clean, 1 with warnings only, 2 with errors.
int ExitCode(const Report& report);

// The path of a settings file as shown to the user: the folder as given,
// then the file's path inside it.
std::string ShownPath(const std::string& folder, SettingsFileId file);

// "path:line: warning: message" (no line for the file as a whole)
using base::FormatProblem;

// Diagnostics, then the settings in effect, then a summary line.
void PrintReport(std::FILE* out, const std::string& folder, const Report& report);

}  // namespace check
