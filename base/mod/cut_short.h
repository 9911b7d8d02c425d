// What a change of a mod folder that did not finish leaves, in the words
// every tool that reads the folder says (the checker reports it, and so the
// preview and the live window): a change record of the art program's (an
// error: the art and the settings may be neither the old nor the new), an
// archive's new folder or the record's temporary file without a record (cut
// short before it changed anything), and the temporary file of a safe write
// (the file itself whole). Each names what to do.
#pragma once

#include "base/mod/folder_change.h"
#include "base/mod/problem.h"
#include "base/mod/shown_path.h"

#include <optional>
#include <string>
#include <vector>

namespace base {

// The change record lying in `folder`, if there is one and it reads.
// `unreadable` is set when there is one that does not.
std::optional<FolderChange> ReadChangeRecord(const ShownPath& folder, bool* unreadable = nullptr);

// "fliprings-art COMMAND FOLDER", the folder as shown (nothing for the
// current one; in quotes when it holds a blank).
std::string ArtCommand(const ShownPath& folder, const std::string& command);

// What a change cut short before its record was written leaves, inside
// the folder with "/": the archives' new folders (textures/NAME.importing)
// and the record's temporary file, as the folder spells them.
std::vector<std::string> LeftBeforeRecord(const ShownPath& folder);

// The problems. `unfinished` gets the archive that a change record names,
// whose folder is the change's to put right and is not checked further.
std::vector<Problem> CutShortProblems(const ShownPath& folder, std::string& unfinished);

}  // namespace base
