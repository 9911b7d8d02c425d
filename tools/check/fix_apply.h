// fliprings-check --fix, its writing: each planned file replaced safely,
// through one seam of file operations that tests can make fail at any step.
#pragma once

#include "check/fix_plan.h"

#include <cstdio>
#include <string>

namespace check {

// The file operations a fix makes, one seam so that tests can make any step
// fail. Each sets errno on failure.
struct FileServices {
    std::FILE* (*create)(const char* path);  // a new file, written as bytes; null if it exists or can't be made
    std::size_t (*write)(const void* bytes, std::size_t size, std::FILE* file);
    int (*close)(std::FILE* file);  // 0 when everything written reached the file
    bool (*replace)(const char* from, const char* to);  // renames `from` over an existing `to`
};

const FileServices& SystemFileServices();

// Writes `bytes` to the new file `path` (refused if it exists). False, with
// `error` ending "could not be ...", when a step fails; nothing of the file
// stays then.
bool WriteNewFile(const FileServices& services, const std::string& path, const std::string& bytes,
                  std::string& error);

// Writes each planned file: the original kept beside it as FILE.bak (.bak1,
// .bak2... when taken), the fixed bytes through a temporary file renamed over
// the original, so a failure at any step leaves the original whole. Prints
// each change ("file:line: fixed: old -> new") and each failure to `out`.
// A file planned as absent is made (its folder too) only if it still is.
// False when a file could not be fixed; it is then left as it was.
bool ApplyFixes(const FixPlan& plan, const FileServices& services, std::FILE* out);

}  // namespace check
