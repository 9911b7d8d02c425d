// A change of a mod folder's art (base::FolderChange) made as one change:
// after a stop at any point the folder holds the old art and settings, or
// the new, or the change's record, which every tool names and which
// FinishCutShort takes to its end. The steps, each done only when the
// folder shows it is not done yet, so a replay from any point comes out the
// same: the record written whole and synced (the new folder is written
// before it: what stops earlier leaves only that folder, which nothing
// reads), the old folder moved to its backup, the new one moved in, the
// backup's label, the settings (their copy kept), the record removed; each
// folder synced after its renames. Back: the settings as they were, the new
// folder moved out and removed, the backup moved back, the record removed.
#pragma once

#include "base/files/file_services.h"
#include "base/files/safe_write.h"
#include "base/mod/folder_change.h"
#include "base/mod/shown_path.h"

#include <string>

namespace art {

struct ChangeOutcome {
    bool made = false;     // the new state stands
    bool putBack = false;  // it failed, and the old state stands again, the record gone
    // Why it failed; when neither made nor put back, why it could not be put
    // back either (the record then stays, for finish and undo).
    std::string error;
    base::Replaced settings;  // the settings' write, once it was made
};

// Makes `change` in the mod folder `mod`, whose incoming folder (when it
// names one) is written whole and synced. A failure puts the old state back.
ChangeOutcome MakeChange(const base::ShownPath& mod, const base::FolderChange& change,
                         const base::FileServices& services);

// What FinishCutShort found and did.
struct CutShortEnd {
    bool found = false;  // there was something to finish
    bool done = false;   // it is finished (or undone, or cleared away)
    std::string words;   // what was found and done, or why it could not be: one line
};

// Takes a change that did not finish to its end: forwards, or back when
// `undo` is asked or its undo had begun; the leftovers of one cut short
// before its record was written are cleared away.
CutShortEnd FinishCutShort(const base::ShownPath& mod, bool undo, const base::FileServices& services);

}  // namespace art
