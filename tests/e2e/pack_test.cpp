// fliprings-art pack, the built program run as a modder runs it (under Wine
// for the .exe), on a copy of the package's folder with the working files a
// modder's folder gathers: the zip beside it holds the package's files and
// the modder's own, under the folder's name, and none of the working files;
// it unpacks to a folder the checker passes; the same folder packs to the
// same bytes; a folder with an error the checker finds gets no zip.
#include "tests/e2e/run_program.h"

#include "base/files/narrow_path.h"
#include "base/files/zip_writer.h"
#include "tests/testbed/any_name.h"
#include "tests/testbed/mod_folder.h"
#include "tests/testbed/unzip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path PackageFolder = FLIPRINGS_PACKAGE_FOLDER;

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

void SetTime(const fs::path& file, std::int64_t seconds)
{
    const auto time = std::chrono::sys_seconds(std::chrono::seconds(seconds));
    fs::last_write_time(file, std::chrono::file_clock::from_sys(time));
}

// Every file below `folder`, with "/" and sorted by its bytes, as the zip
// is to name them.
std::vector<std::string> FilesBelow(const fs::path& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) {
            std::string name = base::NarrowName(entry.path().lexically_relative(folder));
            std::replace(name.begin(), name.end(), '\\', '/');
            names.push_back(prefix + name);
        }
    std::sort(names.begin(), names.end());
    return names;
}

// The package's folder copied to GAME/mods/Golden Rings, every file dated
// `seconds`.
struct ModCopy {
    testbed::ModFolder game;
    fs::path folder = game.GameFolder() / "mods" / "Golden Rings";
    fs::path zip = game.GameFolder() / "mods" / "Golden Rings.zip";

    explicit ModCopy(std::int64_t seconds)
    {
        if (!fs::is_directory(PackageFolder / "textures"))
            throw std::runtime_error("no package folder at " + PackageFolder.string() +
                                     ": run bash scripts/package.sh first");
        fs::copy(PackageFolder, folder, fs::copy_options::recursive);
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                SetTime(entry.path(), seconds);
    }

    run_program::Result Run(const std::string& program, std::vector<std::string> arguments) const
    {
        return run_program::Run(run_program::BuiltProgram(program), arguments, game.GameFolder(),
                                game.GameFolder() / "output.txt");
    }
    run_program::Result Pack() const { return Run("fliprings-art", {"pack", base::NarrowName(folder)}); }
};

constexpr std::int64_t Older = 1709211457, Newest = 1709212457;  // 2024-02-29 13:14:17 UTC

TEST(PackProgram, TheZipHoldsWhatAPlayerNeedsAndNoneOfTheWorkingFiles)
{
    ModCopy mod(Older);
    const std::vector<std::string> shipped = FilesBelow(mod.folder, "Golden Rings/");
    Write(mod.folder / "my notes.txt", "the modder's own: kept\r\n");
    SetTime(mod.folder / "my notes.txt", Older);
    SetTime(mod.folder / "system" / "sprite.ini", Newest);
    const struct {
        const char* file;
        const char* why;
    } working[] = {
        {"backup/OBJ_RING.1/ring0.png", "backup/ (earlier art the import kept)"},
        {"textures/OBJ_RING.importing/ring0.png", "OBJ_RING.importing/ (an import's working folder)"},
        {"system/sprite.ini.bak", "sprite.ini.bak (a copy of the original that --fix or the import kept)"},
        {"config.ini.bak3", "config.ini.bak3 (a copy of the original"},
        {"config.ini.fliprings-check.tmp", "config.ini.fliprings-check.tmp (a temporary file)"},
        {"live-screenshot-120.png", "live-screenshot-120.png (a screenshot of the live window)"},
        {"preview.png", "preview.png (a picture of the preview)"},
        {"preview.gif", "preview.gif (a picture of the preview)"},
        {"textures/OBJ_RING/ring16.png", "ring16.png (not in its index.txt, so the game does not load it)"},
    };
    for (const auto& w : working) {
        Write(mod.folder / fs::path(w.file).make_preferred(), "working");
        SetTime(mod.folder / fs::path(w.file).make_preferred(), Newest + 3600);  // its time counts for nothing
    }

    run_program::Result packed = mod.Pack();
    ASSERT_EQ(packed.exitStatus, 0) << packed.output;
    std::replace(packed.output.begin(), packed.output.end(), '\\', '/');  // Windows shows its own separators
    EXPECT_NE(packed.output.find("each dated 2024-02-29 13:14:16 UTC (the newest file's time)"), std::string::npos)
        << packed.output;
    for (const auto& w : working)
        EXPECT_NE(packed.output.find(w.why), std::string::npos) << w.file << "\n" << packed.output;

    std::vector<testbed::ZipEntry> entries;
    std::string error;
    ASSERT_TRUE(testbed::ReadZip(mod.zip, entries, error)) << error;
    std::vector<std::string> names, expected = shipped;
    expected.push_back("Golden Rings/my notes.txt");
    std::sort(expected.begin(), expected.end());
    const base::DosTime newest = base::DosTimeOf(Newest);
    for (const testbed::ZipEntry& entry : entries) {
        SCOPED_TRACE(entry.name);
        names.push_back(entry.name);
        const fs::path file = mod.folder / base::PathFromNarrow(entry.name.substr(entry.name.find('/') + 1));
        EXPECT_EQ(entry.bytes, Read(file));
        EXPECT_EQ(entry.flags, 0);
        EXPECT_EQ(entry.extraBytes, 0);
        EXPECT_EQ(entry.time, newest.time);
        EXPECT_EQ(entry.date, newest.date);
        EXPECT_TRUE(entry.method == 8 || entry.method == 0);
    }
    EXPECT_EQ(names, expected) << "sorted by name, the package's files and the modder's";

    // Packed again, the same bytes; unpacked, a mod the checker passes.
    const std::string first = Read(mod.zip);
    ASSERT_EQ(mod.Pack().exitStatus, 0);
    EXPECT_TRUE(Read(mod.zip) == first) << "the same folder packs to the same bytes";
    const fs::path unpacked = mod.game.GameFolder() / "player";
    ASSERT_TRUE(testbed::Unzip(mod.zip, unpacked, error)) << error;
    const run_program::Result checked = mod.Run("fliprings-check", {base::NarrowName(unpacked / "Golden Rings")});
    EXPECT_EQ(checked.exitStatus, 0) << checked.output;
}

TEST(PackProgram, AFolderTheCheckerFindsAnErrorInOrThatNoZipCanHoldGetsNone)
{
    const struct {
        const char* name;
        void (*spoil)(const fs::path& folder);
        const char* printed;  // on the problem's line, standard output
        const char* refused;  // after "fliprings-art: nothing packed: "
    } cases[] = {
        {"a value that stops start-up",
         [](const fs::path& folder) {
             std::string sprite = Read(folder / "system" / "sprite.ini");
             sprite.replace(sprite.find("SpriteScale=0.3"), 15, "SpriteScale=big");
             Write(folder / "system" / "sprite.ini", sprite);
         },
         "sprite.ini:", "the checker finds 1 error in the mod folder (above)"},
        {"no module",
         [](const fs::path& folder) { fs::remove(folder / "fliprings.dll"); },
         "mod.ini:", "the checker finds 1 error in the mod folder (above)"},
        {"a name Windows keeps for a device",
         [](const fs::path& folder) { testbed::WriteFileOfAnyName(folder / "CON.txt", "notes"); },
         "", "CON.txt: CON.txt is a name Windows keeps for a device, so Windows programs cannot open it: rename it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool earlierZip : {false, true}) {
            ModCopy mod(Older);
            c.spoil(mod.folder);
            if (earlierZip)
                Write(mod.zip, "an earlier zip");
            const run_program::Result result = mod.Pack();
            EXPECT_EQ(result.exitStatus, 1) << result.output;
            EXPECT_NE(result.output.find(c.printed), std::string::npos) << result.output;
            EXPECT_NE(result.output.find(std::string("fliprings-art: nothing packed: ") + c.refused),
                      std::string::npos)
                << result.output;
            if (earlierZip)
                EXPECT_EQ(Read(mod.zip), "an earlier zip") << "left as it was";
            else
                EXPECT_FALSE(fs::exists(mod.zip));
            std::vector<std::string> beside;
            for (const auto& entry : fs::directory_iterator(mod.folder.parent_path()))
                beside.push_back(base::NarrowName(entry.path().filename()));
            EXPECT_EQ(beside.size(), earlierZip ? 3u : 2u) << "no temporary file left beside the folder";
        }
    }
}

// A "\" is a character of a name on Linux but a folder's end to a player's
// unzip on Windows, where "..\" climbs out of the mod's folder: a file, or
// the mod folder itself, named so gets no zip.
TEST(PackProgram, ANameWithABackslashGetsNoZip)
{
    if (fs::path::preferred_separator == '\\')
        GTEST_SKIP() << "no name here holds a \\";
    const struct {
        const char* file;    // put into the folder; empty: the folder is renamed
        const char* folder;  // the mod folder's name
    } cases[] = {
        {"notes\\..\\..\\..\\evil.txt", "Golden Rings"},
        {"", "Golden\\..\\..\\Rings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " in " + c.folder);
        ModCopy mod(Older);
        const fs::path folder = mod.folder.parent_path() / c.folder;
        if (*c.file)
            Write(folder / c.file, "notes");
        else
            fs::rename(mod.folder, folder);
        const run_program::Result result = mod.Run("fliprings-art", {"pack", base::NarrowName(folder)});
        EXPECT_EQ(result.exitStatus, 1) << result.output;
        EXPECT_NE(result.output.find(std::string("fliprings-art: nothing packed: \"") + (*c.file ? c.file : c.folder) +
                                     "\" has a \\ in its name, which a player's unzip on Windows reads as a "
                                     "folder's end"),
                  std::string::npos)
            << result.output;
        for (const auto& entry : fs::directory_iterator(mod.folder.parent_path()))
            EXPECT_EQ(base::NarrowName(entry.path().filename()).find(".zip"), std::string::npos)
                << "no zip, no temporary file";
    }
}

}  // namespace
