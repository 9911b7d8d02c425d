// The package's own comments on the frame counts (package/system/sprite.ini
// holds one above TextureCount and one above FrameIncrement in each
// section: "the mod's art has 16", "2: half a turn in 32 host frames"),
// kept true when the art program changes the counts.
#pragma once

#include "base/mod/mod_folder.h"
#include "base/settings/settings_edit.h"

namespace art {

// In `edit` of the archive's section, the comment line just above the lines
// the module takes TextureCount and FrameIncrement from, where it is one of
// the package's own (recognised exactly, in its own words or in these words
// with other numbers), said again with the counts as they now stand; a
// modder's own comment is left as it is. `ownArt`: the art is the package's
// own drawing, which the package's words describe (a ring's 16 frames are
// half a turn). Nothing changes when the edit changes neither count.
void RefreshPackageComments(base::SettingsEdit& edit, const base::ArchiveInfo& archive, bool ownArt);

}  // namespace art
