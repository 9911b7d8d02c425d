// The art that an import, a restore or a drawing replaced, kept whole in
// backup/NAME.N (N counting the backups of both archives, in the order
// they were made) with its label (about.txt): what replaced it, when, and
// the TextureCount and FrameIncrement that stood with it, so that a
// restore brings the art and its settings back together.
#pragma once

#include "base/mod/shown_path.h"

#include <cstdio>
#include <string>
#include <vector>

namespace art {

struct BackupLabel {
    std::string archive;  // "OBJ_RING"
    std::string before;   // what replaced the art: "importing coin.gif"
    std::string made;     // "2026-12-31 10:42:05", the local time
    int textureCount = 0, frameIncrement = 0;  // as the module read them beside the art; 0: not known
};

// The label's bytes (Key=Value lines after two comment lines, CR LF), and
// back; false when they are not a label of this program's.
std::string FormatLabel(const BackupLabel& label);
bool ParseLabel(const std::string& bytes, BackupLabel& label);

// The local time now, as labels give it.
std::string TimeNow();

// The next backup's folder inside the mod folder, "backup/OBJ_RING.4" (the
// backup folder as the mod folder spells it), numbered one past the highest
// of either archive, and its `number`; empty when MostBackups is reached.
std::string NextBackup(const base::ShownPath& mod, const std::string& archive, int& number);

struct Backup {
    int number = 0;
    std::string archive;  // "OBJ_RING"
    std::string folder;   // inside the mod folder, with "/": "backup/OBJ_RING.3"
    std::string shown;    // as shown: "MOD\backup\OBJ_RING.3"
    bool labelled = false;
    BackupLabel label;
    int frames = 0;              // the textures its index.txt lists
    int width = 0, height = 0;   // its first texture's size; 0 when it does not read
};

struct BackupList {
    std::vector<Backup> backups;  // by number, then archive
    std::string shownFolder;      // "MOD\backup"
    // A change of the art that did not finish, as the checker names it
    // (its backup is not among the backups until it is finished); empty
    // when there is none.
    std::string unfinished;
};

// The backups of the mod folder `folder`.
BackupList ListBackups(const base::ShownPath& folder);

// The backup `which` names: its number ("3"), or its folder's name
// ("OBJ_RING.3") when two archives' backups share a number (kept by an
// earlier version, which numbered each archive's own). Null, with the
// reason, when none or several match.
const Backup* FindBackup(const BackupList& list, const std::string& which, std::string& error);

// The list, one backup a line, and how to bring one back.
void PrintBackups(std::FILE* out, const BackupList& list);

}  // namespace art
