// fliprings-check --fix, its plan: what to write instead of each settings
// file so that the module reads what the user meant, for the mistakes whose
// meaning is plain, every other byte left as it was (and the index.txt
// files beside the archives likewise). Text to text: nothing
// here writes (fix_apply.h writes).
#pragma once

#include "base/files/read.h"
#include "base/mod/shown_path.h"
#include "base/settings/text_edit.h"
#include "check/settings_schema.h"

#include <string>
#include <vector>

namespace check {

// A line that looks mendable but whose mended form would mean something the
// user may not have meant.
struct FixLeft {
    int line;
    std::string text;  // as shown to the user
    std::string why;
};

struct FilePlan {
    SettingsFileId id;
    base::ShownPath name;  // the file, to write and as shown
    std::string original;  // the file's bytes
    std::string fixed;     // what to write instead
    std::vector<base::LineChange> changes;  // none: the file stays as it is
    std::string refused;   // why its encoding cannot be mended; empty when it can
    std::vector<FixLeft> left;  // left as they are, and why
};

struct FixPlan {
    std::vector<FilePlan> files;  // the settings files that exist, then the index.txt files to mend
    bool HasChanges() const;
};

// The text of `file`'s original as single bytes, a change of encoding noted
// among its changes. False when a character has no single-byte form: the
// file is then refused, its fixed bytes its original ones.
bool PlainText(FilePlan& file, std::string& text);

// The plan for a file that is there but cannot be read (the system's
// reason, or a size past any settings file's): refused, in those words.
FilePlan UnreadFile(SettingsFileId id, const base::ShownPath& name, const base::FileRead& read);

// The plan for the bytes of the file `name`.
FilePlan PlanFileFix(SettingsFileId id, const base::ShownPath& name, const std::string& original);

// What --fix would change in `folder`, without changing anything: the
// settings files, then the archives' index.txt files.
FixPlan PlanFixes(const base::ShownPath& folder);

// The index.txt files' part of the plan: their encoding, blanks around the
// comma or at a line's end, and names in UTF-8 that the folder holds in ANSI.
void PlanIndexFixes(const base::ShownPath& folder, FixPlan& plan);

}  // namespace check
