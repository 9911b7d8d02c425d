// make_sample_mod FOLDER: completes a mod folder of the checker's program
// tests with a manifest, a stand-in module and, per archive, as many textures
// as the folder's sprite file asks for (so the package's own settings find
// theirs whatever frame counts it ships).
#include "tests/unit/check/sample_mod.h"

#include "ini/ini_file.h"
#include "tests/support/folder_argument.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    const char* folderArgument = nullptr;
    if (const int status = testsupport::ReadFolderArgument(argc, argv, "make_sample_mod FOLDER", folderArgument); status >= 0)
        return status;
    try {
        const std::string sprite = std::string(folderArgument) + "/system/sprite.ini";
        const IniFile file(sprite.c_str());
        checktest::SampleArt art;
        art.ringTextures = std::clamp(file.GetInt("Object", "TextureCount", 4), 1, 64);
        art.effectTextures = std::clamp(file.GetInt("Effect", "TextureCount", 4), 1, 64);
        checktest::WriteSampleMod(folderArgument, art);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_sample_mod: %s\n", error.what());
        return 1;
    }
    return 0;
}
