// The mod's own textures, laid out as the loader's texture packs are: a
// folder per archive, textures/NAME/, with one PNG per frame and an
// index.txt of "ID,FILE" lines in frame order.
#pragma once

#include "art/import.h"
#include "art/picture.h"
#include "base/files/file_services.h"
#include "base/mod/mod_folder.h"
#include "base/mod/shown_path.h"

#include <filesystem>
#include <string>

namespace art {

inline constexpr int TextureSide = 64;

// The mod's own art for one of its archives (base::Archives()): how many
// frames, and the routine that draws frame n of them.
struct DrawnArchive {
    const base::ArchiveInfo& info;
    int frames;
    base::Image (*draw)(int frame, int frameCount, int side);
};

// The ring (OBJ_RING) and the collect effect (EFF_RING).
extern const DrawnArchive DrawnArchives[2];

// The texture file of the archive's frame: its prefix and number, "ring3.png".
std::string FileName(const base::ArchiveInfo& archive, int frame);
// The index.txt of the archive's first `frames` frames: one "ID,FILE" line
// a frame, CR LF.
std::string IndexText(const base::ArchiveInfo& archive, int frames);
base::Image Frame(const DrawnArchive& archive, int frame);

// Draws the archive into the mod folder `mod` as an import brings art in:
// textures/NAME/ with every frame and index.txt in one change of the
// folder, what stood there kept in a backup (none when it is the same art
// already), TextureCount set to the frames drawn.
ImportResult DrawArchive(const base::ShownPath& mod, const DrawnArchive& archive, const base::FileServices& services);

}  // namespace art
