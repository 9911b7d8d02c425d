// fliprings-art restore: a backup's art brought back with the TextureCount
// and FrameIncrement that stood with it, as one change of the folder like
// an import's; the art it replaces becomes a backup of its own ("before
// restoring 3"), so a restore is undone by restoring that one.
#pragma once

#include "art/import.h"
#include "base/files/file_services.h"
#include "base/mod/shown_path.h"

#include <cstdio>
#include <string>

namespace art {

// Brings back backup `which` (its number, or its folder's name such as
// "OBJ_RING.3") in the mod folder `folder`. The backup itself stays.
// `keepSettingsCopy`: as NewArt's.
ImportResult Restore(const base::ShownPath& folder, const std::string& which, const base::FileServices& services,
                     bool keepSettingsCopy = true);

// What the restore did, then the checker's report; of one refused, what
// was finished first.
void PrintRestore(std::FILE* out, const ImportResult& result);

}  // namespace art
