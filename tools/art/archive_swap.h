// One archive's folder of a mod folder replaced as a whole, so that the
// game never finds it half written: the new textures written beside the
// old folder (textures/NAME.importing), the old folder moved to
// backup/NAME.1 (.2, ... the first free), the new one moved in. A failure
// at any step puts everything back as it was.
#pragma once

#include "base/files/file_services.h"
#include "base/image/image.h"
#include "base/mod/mod_folder.h"
#include "base/mod/shown_path.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace art {

class ArchiveSwap {
public:
    ArchiveSwap(const base::ShownPath& mod, const base::ArchiveInfo& archive);

    // The textures, one a frame, and their index.txt written beside the old
    // folder through `services`, then moved in. False, with the reason,
    // when a step fails; everything is then as it was.
    bool Swap(const std::vector<base::Image>& textures, const base::FileServices& services, std::string& error);

    // Undoes a swap that was done: the new folder removed, the old one back.
    void PutBack();

    // Where what stood in the archive's folder is kept, as shown
    // ("MOD/backup/OBJ_RING.1"); empty when nothing stood there.
    std::string KeptIn() const;

private:
    bool Prepare(std::string& error);
    bool WriteBeside(const std::vector<base::Image>& textures, const base::FileServices& services,
                     std::string& error);
    bool BackUpOld(std::string& error);
    bool MoveIn(std::string& error);

    base::ShownPath mod_;
    const base::ArchiveInfo& archive_;
    std::optional<base::ShownPath> existing_;  // the archive's folder, found in any letter case
    std::filesystem::path incoming_;           // textures/NAME.importing
    std::filesystem::path backup_;             // backup/NAME.n, once chosen
    bool madeBackups_ = false;                 // the folder backup/, made by this swap
    bool backedUp_ = false;
    bool movedIn_ = false;
};

}  // namespace art
