// fliprings-check --fix, its writing: each planned file replaced through
// the floor's safe writer, whose file operations tests can make fail at
// any step.
#pragma once

#include "base/files/file_services.h"
#include "check/fix_plan.h"

#include <cstdio>

namespace check {

// Writes each planned file: the original kept beside it as FILE.bak (.bak1,
// .bak2... when taken), the fixed bytes through a temporary file renamed over
// the original, so a failure at any step leaves the original whole. Prints
// each change ("file:line: fixed: old -> new") and each failure to `out`.
// False when a file could not be fixed; it is then left as it was.
bool ApplyFixes(const FixPlan& plan, const base::FileServices& services, std::FILE* out);

}  // namespace check
