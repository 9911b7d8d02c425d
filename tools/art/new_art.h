// New art for one archive of a mod folder put in with its settings as one
// change (folder_change.h): the import's, a restore's and the drawing's
// common last steps. The settings are planned from the file as it is now
// (the package's comments on the counts kept true), art that is the same
// frames byte for byte as what stands moves nothing and makes no backup,
// and what stood before is kept in a labelled backup.
#pragma once

#include "art/import.h"
#include "base/files/file_services.h"
#include "base/mod/mod_folder.h"
#include "base/settings/settings_edit.h"

#include <string>
#include <utility>
#include <vector>

namespace art {

struct NewArt {
    const base::ArchiveInfo* archive = nullptr;
    std::vector<std::pair<std::string, std::string>> files;  // name and bytes: the textures, index.txt
    std::vector<base::SettingValue> settings;                // TextureCount (and FrameIncrement)
    std::string what;     // for the change's record: "an import of coin.gif"
    std::string before;   // for the backup's label: "importing coin.gif"
    bool ownArt = false;  // the package's own drawing, which its comments describe
    // A copy of the settings as they were kept beside them (sprite.ini.bak);
    // false where the caller holds one of this session already (the live
    // window keeps the file's original at its first write).
    bool keepSettingsCopy = true;
};

// A change that did not finish, finished first (said in result.recovered);
// false, with result.refused, when it cannot be.
bool FinishEarlierChange(const base::ShownPath& mod, const base::FileServices& services, ImportResult& result);

// Puts `art` into the mod folder `mod`: result's settings, backup and
// refusal filled in. False when it was refused or failed.
bool PutNewArt(const base::ShownPath& mod, const NewArt& art, const base::FileServices& services,
               ImportResult& result);

}  // namespace art
