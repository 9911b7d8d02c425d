// The one texture-pack rule, seen through all three readers at once: on the
// same folders, the checker's frame count and warnings, the preview's
// picture for each frame and the simulated loader's file for each entry of
// the texture list. Frame i is the i-th listed line of index.txt, whatever
// the files are called; a reader that went back to binding by name would
// fail the reordered and renamed rows.
#include "base/files/narrow_path.h"
#include "base/image/png.h"
#include "base/mod/art_problems.h"
#include "preview/textures.h"
#include "sim/host/host_map.h"
#include "tests/testbed/installed_mod.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct PackCase {
    const char* name;
    std::vector<std::string> files;  // in the archive's folder
    std::string index;               // textures/OBJ_RING/index.txt
    std::vector<std::string> frames; // frame i's file; "" for none
    std::vector<std::string> says;   // the checker's lines about the index, in part, in order
};

// Each file a 2 x 2 picture of its own colour, so the preview's picture
// tells which file it came from.
base::Rgba ColourOf(size_t file) { return {static_cast<uint8_t>(20 + 20 * file), 90, 200, 255}; }

TEST(TexturePackRule, CheckerPreviewAndLoaderBindFramesToTheSameFiles)
{
    const std::string bom = "\xEF\xBB\xBF";
    const PackCase cases[] = {
        {"reordered lines", {"ring0.png", "ring1.png", "ring2.png"},
         "2622602,ring2.png\r\n2622600,ring0.png\r\n2622601,ring1.png\r\n",
         {"ring2.png", "ring0.png", "ring1.png"},
         {":1: warning: \"ring2.png\" carries the number 2 but is listed as frame 0",
          ":2: warning: \"ring0.png\" carries the number 0 but is listed as frame 1",
          ":3: warning: \"ring1.png\" carries the number 1 but is listed as frame 2"}},
        {"renamed files", {"spin_a.png", "Spin_B.PNG", "spin_c.png"},
         "2622600,spin_a.png\n2622601,spin_b.png\n2622602,spin_c.png\n", {"spin_a.png", "Spin_B.PNG", "spin_c.png"}, {}},
        {"blank lines list nothing", {"ring0.png", "ring1.png"}, "\n2622600,ring0.png\n\r\n2622601,ring1.png\n\n",
         {"ring0.png", "ring1.png"}, {}},
        {"a UTF-8 mark", {"ring0.png", "ring1.png"}, bom + "2622600,ring0.png\n2622601,ring1.png\n",
         {"ring0.png", "ring1.png"}, {": warning: the file is UTF-8 with a byte-order mark"}},
        {"bad ids keep their frame", {"ring0.png", "ring1.png", "ring2.png"},
         "x,ring0.png\n2622601,ring1.png\n-2,ring2.png\n", {"", "ring1.png", ""},
         {":1: error: \"x,ring0.png\" is not ID,FILE", ":3: error: \"-2,ring2.png\" is not ID,FILE"}},
        {"names counted from 1 mean the lines' order", {"coin_01.png", "coin_02.png", "coin_10.png"},
         "2622600,coin_01.png\n2622601,coin_02.png\n2622602,coin_10.png\n", {"coin_01.png", "coin_02.png", "coin_10.png"},
         {":3: warning: \"coin_10.png\" carries the number 10 but is listed as frame 3 of the ring sprite, counting from 1"}},
        {"names counted from 1 throughout", {"coin_01.png", "coin_02.png", "coin_03.png"},
         "2622600,coin_01.png\n2622601,coin_02.png\n2622602,coin_03.png\n", {"coin_01.png", "coin_02.png", "coin_03.png"}, {}},
        {"a name whose number disagrees with its line", {"ring3.png", "ring0.png"},
         "2622600,ring3.png\n2622601,ring0.png\n", {"ring3.png", "ring0.png"},
         {":1: warning: \"ring3.png\" carries the number 3 but is listed as frame 0",
          ":2: warning: \"ring0.png\" carries the number 0 but is listed as frame 1"}},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        testbed::ModFolder folder;
        for (size_t i = 0; i < c.files.size(); ++i) {
            std::string error;
            fs::create_directories(folder.Path() / "textures" / "OBJ_RING");
            ASSERT_TRUE(base::SavePng(folder.Path() / "textures" / "OBJ_RING" / c.files[i],
                                      base::Image(2, 2, ColourOf(i)), error))
                << error;
        }
        folder.Write("textures/OBJ_RING/index.txt", c.index);

        // The checker: one frame a listed line, and what it says of them.
        std::vector<base::Problem> diagnostics;
        const base::ArtSummary art = base::CheckArt(folder.ToolPath(), diagnostics);
        ASSERT_EQ(art.archives.count("OBJ_RING"), 1u);
        EXPECT_EQ(art.archives.at("OBJ_RING").textures, static_cast<int>(c.frames.size()));
        std::vector<std::string> said;
        const std::string index = fs::path("textures/OBJ_RING/index.txt").make_preferred().string();
        for (const base::Problem& d : diagnostics)
            if (d.file == index)
                said.push_back(base::FormatProblem("", d));
        ASSERT_EQ(said.size(), c.says.size()) << ::testing::PrintToString(said);
        for (size_t i = 0; i < said.size(); ++i)
            EXPECT_NE(said[i].find(c.says[i]), std::string::npos) << said[i];

        // The module's texture list, named as its sets name them.
        std::vector<std::string> names;
        std::vector<sim::TextureNameView> entries;
        for (size_t i = 0; i < c.frames.size(); ++i)
            names.push_back("ring" + std::to_string(i));
        for (const std::string& name : names)
            entries.push_back({name.c_str(), 0, 0});
        const sim::TextureListView list{entries.data(), static_cast<uint32_t>(entries.size())};
        const uint32_t listAddress = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&list));

        // The preview: frame i's picture.
        preview::TextureBank bank(folder.ToolPath(), {{listAddress, "OBJ_RING"}});
        // The simulated loader: entry i's file.
        testbed::InstalledMod mod;
        mod.folder = folder.Path();
        testbed::BringInTextures(mod, "OBJ_RING", &list);

        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const base::Image& picture = bank.Texture(listAddress, names[frame], static_cast<int>(frame));
            const auto* record = reinterpret_cast<const testbed::InstalledMod::Texture*>(static_cast<uintptr_t>(entries[frame].texture));
            if (c.frames[frame].empty()) {
                EXPECT_NE(picture.width, 2) << "a placeholder, not a file";
                EXPECT_EQ(record, nullptr);
                continue;
            }
            size_t file = 0;
            while (c.files[file] != c.frames[frame])
                ++file;
            ASSERT_EQ(picture.width, 2);
            EXPECT_EQ(picture.pixels[0], ColourOf(file));
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(base::PathFromNarrow(record->file).filename(), fs::path(c.frames[frame]));
        }
    }
}

}  // namespace
