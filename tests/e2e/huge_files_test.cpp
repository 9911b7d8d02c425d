// The built programs, run as a modder runs them, on a mod folder with one
// file far larger than any file of its kind can be (a texture, an index, a
// settings file, the manifest, art to import): each names the file and its
// size in words and ends as it ends for any refused file; none reads it
// into memory first (a 32-bit program ran out of memory and ended with
// std::bad_alloc). The files are sparse: no disk, no time.
#include "tests/e2e/run_program.h"

#include "base/files/narrow_path.h"
#include "base/image/png.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t Huge = 1500ull << 20;  // truncate -s 1500M
const char HugeShown[] = "1.5 GB (1572864000 bytes)";

// A mod folder that plays: settings, a manifest, four ring and four effect
// frames with their index.txt.
void WriteModFolder(const testbed::ModFolder& folder)
{
    const std::string frame = base::EncodePng(base::Image(16, 16, {200, 150, 40, 255}));
    for (const auto& [archive, prefix, first] : {std::tuple{"OBJ_RING", "ring", 2622600},
                                                 std::tuple{"EFF_RING", "eff_ring", 2622700}}) {
        std::string index;
        for (int i = 0; i < 4; ++i) {
            const std::string name = prefix + std::to_string(i) + ".png";
            folder.Write(std::string("textures/") + archive + "/" + name, frame);
            index += std::to_string(first + i) + "," + name + "\r\n";
        }
        folder.Write(std::string("textures/") + archive + "/index.txt", index);
    }
    folder.Write("config.ini", "[Sprite Options]\r\nfilter=1\r\n");
    folder.Write("system/sprite.ini", "[Object]\r\nTextureCount=4\r\n[Effect]\r\nTextureCount=4\r\n");
    folder.Write("mod.ini", "Name=x\r\nAuthor=a\r\nDescription=d\r\nVersion=1\r\nDLLFile=fliprings.dll\r\n");
}

// `file` made `size` bytes long without writing them.
void MakeSparse(const fs::path& file, std::uintmax_t size)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).close();
    fs::resize_file(file, size);
}

// The output's line that holds every one of `parts`; empty when none does.
std::string LineWith(const std::string& output, const std::vector<std::string>& parts)
{
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        bool all = true;
        for (const std::string& part : parts)
            all = all && line.find(part) != std::string::npos;
        if (all)
            return line;
    }
    return {};
}

struct ProgramRun {
    const char* program;
    std::vector<std::string> arguments;  // after the mod folder's own
    int exitStatus;
};

TEST(HugeFiles, EachProgramNamesAFileFarTooLargeWithItsSizeAndReadsNoneOfIt)
{
    const struct Case {
        const char* file;    // made huge
        const char* shown;   // the part of its name on the line
        std::vector<ProgramRun> runs;
    } cases[] = {
        {"textures/OBJ_RING/ring0.png", "ring0.png",
         {{"fliprings-check", {}, 2}, {"fliprings-preview", {"--no-open"}, 1}}},
        {"textures/EFF_RING/index.txt", "index.txt",
         {{"fliprings-check", {}, 2}, {"fliprings-check", {"--fix"}, 2}, {"fliprings-preview", {"--no-open"}, 1}}},
        {"config.ini", "config.ini",
         {{"fliprings-check", {}, 2}, {"fliprings-check", {"--fix"}, 2}, {"fliprings-preview", {"--no-open"}, 2}}},
        {"system/sprite.ini", "sprite.ini",
         {{"fliprings-check", {}, 2}, {"fliprings-preview", {"--no-open"}, 2}}},
        {"mod.ini", "mod.ini", {{"fliprings-check", {}, 2}}},
    };
    for (const Case& c : cases) {
        for (const ProgramRun& run : c.runs) {
            SCOPED_TRACE(std::string(c.file) + ": " + run.program + (run.arguments.empty() ? "" : " ") +
                         (run.arguments.empty() ? "" : run.arguments.front()));
            testbed::ModFolder folder;
            WriteModFolder(folder);
            MakeSparse(folder.Path() / c.file, Huge);
            std::vector<std::string> arguments{folder.InitPath()};
            if (std::string(run.program) == "fliprings-preview")
                arguments.insert(arguments.end(), {"-o", base::NarrowName(folder.GameFolder() / "p.png")});
            arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
            const run_program::Result result = run_program::Run(run_program::BuiltProgram(run.program), arguments,
                                                                folder.GameFolder(), folder.GameFolder() / "out.txt");
            EXPECT_EQ(result.exitStatus, run.exitStatus) << result.output;
            EXPECT_NE(LineWith(result.output, {c.shown, HugeShown}), "") << result.output;
            EXPECT_EQ(result.output.find("bad_alloc"), std::string::npos) << result.output;
            EXPECT_EQ(fs::file_size(folder.Path() / c.file), Huge) << "left as it was";
        }
    }
}

TEST(HugeFiles, TheArtImportNamesArtFarTooLargeWithItsSize)
{
    const struct Case {
        const char* name;
        const char* file;   // made huge, below the art's folder
        const char* source; // what is imported, below the art's folder
        std::uintmax_t size;
        const char* said;
    } cases[] = {
        {"a strip", "coin.png", "coin.png", 1ull << 30, "coin.png is 1 GB (1073741824 bytes)"},
        {"a GIF", "coin.gif", "coin.gif", 1ull << 30, "coin.gif is 1 GB (1073741824 bytes)"},
        {"a frame of a folder", "frames/coin_2.png", "frames", 1ull << 30, "coin_2.png is 1 GB (1073741824 bytes)"},
        {"a folder's index.txt", "frames/index.txt", "frames", Huge, "index.txt is 1.5 GB (1572864000 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testbed::ModFolder folder;
        WriteModFolder(folder);
        const fs::path art = folder.GameFolder() / "art";
        const std::string frame = base::EncodePng(base::Image(16, 16, {200, 150, 40, 255}));
        for (const char* name : {"frames/coin_1.png", "frames/coin_3.png"}) {
            fs::create_directories((art / name).parent_path());
            std::ofstream(art / name, std::ios::binary) << frame;
        }
        MakeSparse(art / c.file, c.size);
        const run_program::Result result =
            run_program::Run(run_program::BuiltProgram("fliprings-art"),
                             {"import", base::NarrowName(art / c.source), folder.InitPath()}, folder.GameFolder(),
                             folder.GameFolder() / "out.txt");
        EXPECT_EQ(result.exitStatus, 1) << result.output;
        EXPECT_NE(LineWith(result.output, {"fliprings-art: nothing imported: ", c.said}), "") << result.output;
        EXPECT_NE(LineWith(result.output, {"more than any"}), "") << result.output;
        EXPECT_FALSE(fs::exists(folder.Path() / "backup")) << "nothing moved";
    }
}

}  // namespace
