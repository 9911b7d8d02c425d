// A mod folder as the loader and the module see it:
//
//   mod.ini                     the loader's manifest
//   config.ini                  the module's options ("Sprite Options")
//   system\sprite.ini           the sprite definition file
//   textures\NAME\index.txt     an archive's texture pack: "ID,FILE" lines
//                               in frame order, and the files they name
//
// and the archives the module registers, each with its texture names and
// its block of texture ids. Paths inside the folder are written with "/";
// base::FindBelow finds them in any letter case, as Windows does.
#pragma once

#include "base/mod/shown_path.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace base {

inline constexpr const char* ManifestFile = "mod.ini";
inline constexpr const char* ConfigFile = "config.ini";
inline constexpr const char* TexturesFolder = "textures";
inline constexpr const char* TextureIndexFile = "index.txt";
// The module's own "system\sprite.ini", with "/".
std::string SpriteFile();

// The texture ids a mod's archives take, far above the game's own: each
// archive a block of IdsPerArchive, its frame n at its first id + n.
inline constexpr uint32_t FirstTextureId = 2622600;
inline constexpr uint32_t IdsPerArchive = 100;

struct ArchiveInfo {
    std::string name;     // as the module registers it: "OBJ_RING"
    std::string prefix;   // its texture names: "ring" makes ring0, ring1, ...
    uint32_t firstId = 0; // the first of its block of ids
    std::string section;  // its sprite set's section of the sprite definition file: "Object"
    std::string sprite;   // what the sprite set draws, in a user's words: "ring"
};

// OBJ_RING (ring, from 2622600, [Object], the ring), then EFF_RING
// (eff_ring, from 2622700, [Effect], the collect-effect), in the order the
// module registers them.
const std::vector<ArchiveInfo>& Archives();
// The archive of that name (as the module spells it), or null.
const ArchiveInfo* ArchiveNamed(const std::string& name);

// "textures/OBJ_RING", and its "textures/OBJ_RING/index.txt".
std::string ArchiveFolder(const std::string& archive);
std::string ArchiveIndex(const std::string& archive);

// What the module takes from a folder's settings, read with its own reader
// and its own defaults.
struct SpriteSettings {
    int32_t TextureCount = 0;
    int32_t FrameIncrement = 0;
};
struct ModSettings {
    SpriteSettings ring;    // [Object]
    SpriteSettings effect;  // [Effect]
    uint32_t filter = 0;    // FilterPoint or FilterLinear
    bool shadows = true;
    // The module's message when a setting stops its start-up (the settings
    // read so far stay); empty when none does.
    std::string stop;
};

// The settings of the mod folder `folder`, its files found in any letter case.
ModSettings ReadModSettings(const std::filesystem::path& folder);

// Why the module is not to be started on `folder`: a settings file far
// larger than settings can be, which it would read whole at start-up
// ("config.ini is 1.5 GB (...), more than ..."); empty when there is none.
std::string SettingsTooLarge(const ShownPath& folder);

// What every tool says, in the same words, when the path of the mod folder
// `folder` cannot be handed to the module: its folder and its files reach it
// as narrow paths (the game being an ANSI program), and the system's ANSI
// code page lacks a character of this one. Empty when the path narrows
// exactly.
std::string UnplainFolderWord(const std::filesystem::path& folder);

// The longest path inside a mod folder that the game opens or a tool
// writes ("textures/EFF_RING/index.txt.bak999.fliprings-check.tmp"): the
// last frame of an archive's block in its new folder, a backup's label,
// the copies and temporary files of the settings files and the indexes.
std::string LongestPathInside();

// What every tool says when a file of the mod folder `folder` would have a
// path longer than the narrow interfaces open (base::NarrowPathLimit): the
// game could not open it, and a tool's write there would fail half way.
// Empty when the longest path fits.
std::string LongFolderWord(const std::filesystem::path& folder);

}  // namespace base
