// An installed mod as the loader serves it: the mod's own copy of a file it
// has, and the textures of the archives its module registers.
#pragma once

#include "sim/loader/loader.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace testbed {

// ResolvePath answers the mod's own copy of a file it has ("mods\NAME\" and
// the path, relative to the game folder, where `gamePath` is "mods\NAME"),
// and RegisterArchive brings in the archive's textures as the loader does
// (base/mod/texture_pack.h): entry i of its texture list gets the file of
// the i-th listed line of textures/ARCHIVE/index.txt, whatever it is called,
// when the file is there (in any letter case): a stand-in handle, the
// address of its record in `textures`.
struct InstalledMod {
    std::filesystem::path folder;  // GAME/mods/NAME, for the loader's own reading
    std::string gamePath;          // as the game's paths name it
    struct Texture {
        std::string archive;
        uint32_t id = 0;
        std::string file;
    };
    std::deque<Texture> textures;
    std::vector<std::string> textureProblems;  // index lines that bring in nothing
};

// Makes `loader` serve `mod` as installed, while both live.
void ServeInstalledMod(sim::Loader& loader, InstalledMod& mod);

// What ResolvePath answers for `relativePath`, asked in the ANSI code page
// with the game's backslashes: the mod's own copy, or the path as asked.
std::string ResolveInMod(const InstalledMod& mod, const char* relativePath);

// Fills the texture list at `textureList` (a sim::TextureListView) from the
// archive's texture folder, as the loader does at RegisterArchive.
void BringInTextures(InstalledMod& mod, const std::string& archive, const void* textureList);

}  // namespace testbed
