// The checker's tests: a throw-away mod folder and the checker's output as
// lines.
#pragma once

#include "check/checker.h"
#include "tests/testbed/mod_folder.h"
#include "tests/unit/check/sample_mod.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace checktest {

// The simulated loader's mod folder serves the checker too.
using TempModFolder = testbed::ModFolder;

// The paths in `text` ("system/sprite.ini") spelled as this platform's checker shows them.
std::string Native(std::string text);

// The checker's diagnostics, as it prints them for a folder given as "".
std::vector<std::string> DiagnosticLines(const check::Report& report);

// A complete mod folder (see WriteSampleMod) with the two files (null: the
// file is absent), checked.
check::Report CheckFiles(const std::optional<std::string>& config, const std::optional<std::string>& sprite);

// What `print` writes to the stream it is handed (the way --fix and the
// import report).
std::string Printed(const std::function<void(std::FILE*)>& print);

}  // namespace checktest
