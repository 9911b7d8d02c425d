// The built checker and preview, run as a player runs them, on a mod folder
// whose ring textures are the crafted PNGs of tests/support/hostile_png.h
// (chunks that claim too much, palette pictures read past what they
// define), each padded to 200 KB: both finish with exit status 1 or 2 and name every
// one of the files with the reason in words; no signal ends them, and no
// sanitizer has anything to report.
#include "tests/e2e/run_program.h"
#include "tests/support/hostile_png.h"

#include "base/files/narrow_path.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(HostileArt, TheProgramsRefuseCraftedPicturesInWords)
{
    struct Crafted {
        std::string name, bytes;
        std::vector<std::string> says;  // on the line that names the file
    };
    std::vector<Crafted> crafted;
    for (const hostile_png::Crafted& claims : hostile_png::All())
        crafted.push_back({claims.name, claims.bytes, {"a chunk at byte ", " claims "}});
    for (const hostile_png::Misread& misread : hostile_png::PaletteMisreads())
        crafted.push_back({misread.name, misread.bytes, {misread.says}});
    testbed::ModFolder folder;
    std::string index;
    for (std::size_t i = 0; i < crafted.size(); ++i) {
        const std::string file = "ring" + std::to_string(i) + ".png";
        folder.Write("textures/OBJ_RING/" + file, hostile_png::Padded(crafted[i].bytes));
        index += std::to_string(2622600 + i) + "," + file + "\r\n";
    }
    folder.Write("textures/OBJ_RING/index.txt", index);
    folder.Write("textures/EFF_RING/index.txt", "2622700,eff_ring0.png\r\n");
    folder.Write("textures/EFF_RING/eff_ring0.png", hostile_png::Sound());
    folder.Write("config.ini", "");
    folder.Write("system/sprite.ini",
                 "[Object]\r\nTextureCount=" + std::to_string(crafted.size()) + "\r\n[Effect]\r\nTextureCount=1\r\n");
    folder.Write("mod.ini", "Name=x\r\nAuthor=a\r\nDescription=d\r\nVersion=1\r\nDLLFile=mod.ini\r\n");

    const std::filesystem::path outside = folder.GameFolder();
    const std::string picture = base::NarrowName(outside / "p.png");
    const struct {
        const char* program;
        std::vector<std::string> arguments;
    } runs[] = {
        {"fliprings-check", {folder.InitPath()}},
        {"fliprings-preview", {folder.InitPath(), "-o", picture, "--no-open"}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.program);
        const run_program::Result result =
            run_program::Run(run_program::BuiltProgram(run.program), run.arguments, outside, outside / "output.txt");
        EXPECT_TRUE(result.exitStatus == 1 || result.exitStatus == 2) << "exit status " << result.exitStatus;
        for (const char* report : {"Sanitizer", "runtime error", "Unhandled", "page fault"})
            EXPECT_EQ(result.output.find(report), std::string::npos) << result.output;
        const std::vector<std::string> lines = Lines(result.output);
        for (std::size_t i = 0; i < crafted.size(); ++i) {
            SCOPED_TRACE(crafted[i].name);
            const std::string file = "ring" + std::to_string(i) + ".png";
            int said = 0;
            for (const std::string& line : lines)
                said += line.find(file) != std::string::npos &&
                        std::all_of(crafted[i].says.begin(), crafted[i].says.end(),
                                    [&](const std::string& words) { return line.find(words) != std::string::npos; });
            EXPECT_EQ(said, 1) << result.output;
        }
    }
}

}  // namespace
