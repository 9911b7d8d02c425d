/*
 * Fills a folder with what the checker expects of a complete mod, so that a test has to add only
 * the settings it is about. WriteSampleMod keeps a manifest and module that are already there but
 * makes both texture archives anew. Whatever can't be written throws, so a test never goes on with
 * half a folder.
 */
#include "tests/unit/check/sample_mod.h"

#include "base/image/png.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace checktest {
namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

void WriteArchive(const fs::path& folder, const char* archive, const char* prefix, int count, int side, int firstId)
{
    const fs::path directory = folder / "textures" / archive;
    // Pictures from an earlier call with a higher count would otherwise stay behind beside the new
    // ones.
    fs::remove_all(directory);
    fs::create_directories(directory);
    std::string index;
    for (int frame = 0; frame < count; ++frame) {
        const std::string name = prefix + std::to_string(frame) + ".png";
        // Each frame a shade of its own, so no two files are alike.
        const base::Image image(side, side, {static_cast<uint8_t>(40 * frame), 200, 80, 255});
        std::string error;
        if (!base::SavePng(directory / name, image, error))
            throw std::runtime_error(name + ": " + error);
        // One line per picture, an id and a file name: the first ring gives "2622600,ring0.png".
        index += std::to_string(firstId + frame) + "," + name + "\r\n";
    }
    WriteText(directory / "index.txt", index);
}

}  // namespace

void WriteSampleMod(const fs::path& folder, const SampleArt& art)
{
    if (!fs::exists(folder / "mod.ini"))
        WriteText(folder / "mod.ini",
                  "Name=fliprings\r\nAuthor=fliprings tests\r\nDescription=A sample mod folder\r\n"
                  "Version=1.0.0\r\nDLLFile=fliprings.dll\r\n");
    if (!fs::exists(folder / "fliprings.dll"))
        WriteText(folder / "fliprings.dll", "a stand-in: the checker only looks for the file");
    // The first ids lie 100 apart, so the two archives share no id while there are at most 100
    // ring pictures.
    WriteArchive(folder, "OBJ_RING", "ring", art.ringTextures, art.side, 2622600);
    WriteArchive(folder, "EFF_RING", "eff_ring", art.effectTextures, art.side, 2622700);
}

}  // namespace checktest
