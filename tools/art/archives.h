// The mod's own textures, laid out as the loader's texture packs are: a
// folder per archive, textures/NAME/, with one PNG per frame and an
// index.txt of "ID,FILE" lines in frame order.
#pragma once

#include "art/picture.h"
#include "base/mod/mod_folder.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace art {

inline constexpr int TextureSide = 64;

// Each archive's block of texture ids (base/mod/mod_folder.h): its frame n
// at its first id + n.
inline constexpr uint32_t IdsPerArchive = base::IdsPerArchive;

struct ArtArchive {
    const char* name;    // the archive the module registers: "OBJ_RING" (from base::Archives())
    const char* prefix;  // its texture names: "ring" makes ring0, ring1, ...
    uint32_t firstId;
    int frames;
    base::Image (*draw)(int frame, int frameCount, int side);
};

// The ring (OBJ_RING) and the collect effect (EFF_RING).
extern const ArtArchive Archives[2];

std::string FileName(const ArtArchive& archive, int frame);  // "ring3.png"
// The archive's index.txt: one "ID,FILE" line a frame, CR LF.
std::string IndexText(const ArtArchive& archive);
base::Image Frame(const ArtArchive& archive, int frame);

// Writes MODFOLDER/textures/NAME/ with every frame and index.txt, replacing
// what was there. False, with a reason, when a file cannot be written.
bool WriteArchive(const std::filesystem::path& modFolder, const ArtArchive& archive, std::string& error);

}  // namespace art
