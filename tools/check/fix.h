// fliprings-check --fix: rewrites the settings files so that the module reads
// what the user meant, for the mistakes whose meaning is plain, and leaves
// every other byte as it was.
#pragma once

#include "check/settings_schema.h"

#include <cstdio>
#include <string>
#include <vector>

namespace check {

struct FixChange {
    int line;            // 1-based; 0 for the file as a whole (its encoding)
    std::string before;  // as shown to the user
    std::string after;
};

// A line that looks mendable but whose mended form would mean something the
// user may not have meant.
struct FixLeft {
    int line;
    std::string text;  // as shown to the user
    std::string why;
};

struct FilePlan {
    SettingsFileId id;
    std::string path;      // as shown: the folder as given, then the file
    std::string original;  // the file's bytes
    std::string fixed;     // what to write instead
    std::vector<FixChange> changes;  // none: the file stays as it is
    std::string refused;   // why its encoding cannot be mended; empty when it can
    std::vector<FixLeft> left;  // left as they are, and why
    bool absent = false;   // no such file yet: it is made, with no copy to keep
};

struct FixPlan {
    std::vector<FilePlan> files;  // the settings files that exist, then the index.txt files to mend
    bool HasChanges() const;
};

// What --fix would change, without changing anything: the settings files,
// then the archives' index.txt files.
FixPlan PlanFixes(const std::string& folder);

// The index.txt files' part of the plan: their encoding, blanks around the
// comma or at a line's end, and names in UTF-8 that the folder holds in ANSI.
void PlanIndexFixes(const std::string& folder, FixPlan& plan);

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
