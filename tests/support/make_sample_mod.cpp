// make_sample_mod FOLDER: completes a mod folder of the checker's program
// tests with a manifest, a stand-in module and, per archive, as many textures
// as the folder's sprite file asks for (so the package's own settings find
// theirs whatever frame counts it ships).
#include "tests/unit/check/sample_mod.h"

#include "ini/ini_file.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: make_sample_mod FOLDER\n", stderr);
        return 2;
    }
    try {
        const std::string sprite = std::string(argv[1]) + "/system/sprite.ini";
        const IniFile file(sprite.c_str());
        checktest::SampleArt art;
        art.ringTextures = std::clamp(file.GetInt("Object", "TextureCount", 4), 1, 64);
        art.effectTextures = std::clamp(file.GetInt("Effect", "TextureCount", 4), 1, 64);
        checktest::WriteSampleMod(argv[1], art);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_sample_mod: %s\n", error.what());
        return 1;
    }
    return 0;
}
