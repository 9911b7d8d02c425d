// A complete mod folder around the settings files that a check is about: the
// loader's manifest, a stand-in module, and both texture archives with small
// pictures of their own.
#pragma once

#include <filesystem>

namespace checktest {

struct SampleArt {
    int ringTextures = 4;  // the module's defaults need 4 of each
    int effectTextures = 4;
    int side = 16;
};

// Writes what `folder` lacks of mod.ini and the module it names, and the two
// archives with `art` (over any already there).
void WriteSampleMod(const std::filesystem::path& folder, const SampleArt& art = {});

}  // namespace checktest
