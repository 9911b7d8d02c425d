// The preview's scene a frame at a time, as a second front end plays it:
// each step's draw list is what the host drew, and it is the animation's.
#include "preview/module_copy.h"
#include "preview/scene.h"
#include "preview/scene_player.h"
#include "sim/loader/module.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using preview::DrawItem;

// A list of 0 counts items of the kind from every texture list, as the shadow count below does.
int Count(const preview::DrawList& draws, DrawItem::Kind kind, uint32_t list = 0)
{
    int count = 0;
    for (const DrawItem& item : draws)
        count += item.kind == kind && (list == 0 || item.textureList == list);
    return count;
}

// Gives 0 when no archive has the name. The test rules that out before counting, because Count
// would take 0 to mean every list.
uint32_t ListOf(const std::vector<preview::Archive>& archives, const std::string& name)
{
    for (const preview::Archive& archive : archives)
        if (archive.name == name)
            return archive.textureList;
    return 0;
}

TEST(ScenePlayer, EachStepGivesTheFramesDrawList)
{
    testbed::ModFolder folder;
    folder.Write("system/sprite.ini", "[Object]\nTextureCount=3\nFrameIncrement=2\n[Effect]\nTextureCount=2\n");
    folder.Write("config.ini", "[Sprite Options]\nfilter=1\n");
    std::vector<preview::SceneFrame> frames;
    {
        preview::ScenePlayer player(folder.ToolPath(), sim::Module::ShippedName());
        ASSERT_TRUE(player.StartupReport().empty()) << player.StartupReport();
        EXPECT_EQ(player.Settings().ring.TextureCount, 3);
        const uint32_t rings = ListOf(player.Archives(), "OBJ_RING");
        const uint32_t effect = ListOf(player.Archives(), "EFF_RING");
        ASSERT_NE(rings, 0u);
        ASSERT_NE(effect, 0u);
        while (player.EffectAlive() && frames.size() < 20)
            frames.push_back(player.Step());
        frames.push_back(player.Step());
        EXPECT_TRUE(player.Notes().empty());
        for (size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const preview::DrawList& draws = frames[i].draws;
            EXPECT_EQ(frames[i].hostFrame, static_cast<int>(i));
            // Seven rings, one of them out of sight, each with its shadow.
            EXPECT_EQ(Count(draws, DrawItem::Kind::Sprite, rings), 6);
            EXPECT_EQ(Count(draws, DrawItem::Kind::Shadow), 6);
            EXPECT_LE(Count(draws, DrawItem::Kind::Sprite, effect), frames[i].effectShown ? 1 : 0);
            for (const DrawItem& item : draws) {
                if (item.kind != DrawItem::Kind::Sprite || item.textureList != rings)
                    continue;
                // Frame counter / FrameIncrement, by TextureCount; linear filtering.
                EXPECT_EQ(item.textureIndex, static_cast<int>(i / 2 % 3));
                EXPECT_EQ(item.textureName, "ring" + std::to_string(i / 2 % 3));
                EXPECT_TRUE(item.frameInTable);
                EXPECT_EQ(item.filter[0], 2u);
                EXPECT_EQ(item.filter[1], 2u);
            }
        }
        EXPECT_EQ(Count(frames[0].draws, DrawItem::Kind::Sprite, effect), 1);
        EXPECT_TRUE(frames[frames.size() - 2].effectRetired);
        EXPECT_FALSE(frames.back().effectShown);
    }

    // The whole scene is made of the same steps.
    const preview::SceneRun run = preview::PlayScene(folder.ToolPath(), sim::Module::ShippedName());
    ASSERT_GE(run.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(run.frames[i].size(), frames[i].draws.size());
        for (size_t j = 0; j < frames[i].draws.size(); ++j) {
            EXPECT_EQ(run.frames[i][j].textureName, frames[i].draws[j].textureName);
            EXPECT_EQ(run.frames[i][j].transform.Apply({1, 2, 3}), frames[i].draws[j].transform.Apply({1, 2, 3}));
        }
    }
}

TEST(ScenePlayer, TheModulesCopyLivesInAFolderOfItsOwnUntilItIsDone)
{
    // Declared outside the block, so the path can still be checked once the copy is destroyed.
    std::filesystem::path folder;
    {
        const preview::ModuleCopy copy(sim::Module::ShippedName());
        folder = copy.Folder();
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / sim::Module::ShippedName()));
        EXPECT_NE(copy.Module().Symbol("Init"), nullptr);
        // A result of 0 from rfind means the folder's name starts with this prefix; whatever
        // follows it is left open.
        EXPECT_EQ(folder.filename().string().rfind("fliprings-preview-", 0), 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
