// The built preview writes its pictures under the names the player gave
// with -o, every character kept: into a folder named with accents and
// blanks, and under a file name with an accent, the animation beside the
// still picture, and the names it prints are those.
#include "tests/e2e/run_program.h"

#include "base/files/narrow_path.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(PreviewProgram, WritesThePicturesUnderTheNamesGiven)
{
    const struct {
        const char* name;
        const char* folder;  // UTF-8, as the file system holds it
        const char* still;
        const char* moving;
    } cases[] = {
        {"a folder with accents and blanks", "Jeux de S\xC3\xB3nic", "p.png", "p.gif"},
        {"a file name with an accent", "plain", "pr\xC3\xA9vue.png", "pr\xC3\xA9vue.gif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testbed::ModFolder mod;
        mod.Write("config.ini", "");
        mod.Write("system/sprite.ini", "");
        const fs::path folder = mod.GameFolder() / fs::path(std::u8string(reinterpret_cast<const char8_t*>(c.folder)));
        fs::create_directories(folder);
        const auto named = [](const char* utf8) {
            return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8)));
        };
        // As a player types it: a narrow argument, in the ANSI code page on
        // Windows.
        const std::string output = base::NarrowName(folder / named(c.still));
        const run_program::Result result = run_program::Run(run_program::BuiltProgram("fliprings-preview"),
                                                            {mod.InitPath(), "-o", output, "--no-open"},
                                                            mod.GameFolder(), mod.GameFolder() / "output.txt");
        // Drawn, with placeholders for the folder's missing art.
        EXPECT_EQ(result.exitStatus, 1) << result.output;
        std::set<fs::path> written;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            written.insert(entry.path().filename());
        EXPECT_EQ(written, (std::set<fs::path>{named(c.still), named(c.moving)}));
        EXPECT_NE(result.output.find(base::NarrowName(folder / named(c.moving))), std::string::npos) << result.output;
    }
}

}  // namespace
