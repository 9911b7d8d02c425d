// The mod-folder model: its archive table agrees with the module's own
// records, and the settings come from the module's own reader and defaults.
#include "base/mod/mod_folder.h"
#include "base/mod/texture_pack.h"
#include "entry/loader.h"
#include "ini/ini_file.h"
#include "sprites/sprite_set.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares the table with the module's records and with fixed values, so a change on one side
// alone fails.
TEST(ModFolderModel, TheArchiveTableIsTheModules)
{
    // Must stop the test when it fails, since the lines below index both entries.
    ASSERT_EQ(base::Archives().size(), 2u);
    EXPECT_EQ(base::Archives()[0].name, RingArchiveEntry.name);
    EXPECT_EQ(base::Archives()[1].name, EffectArchiveEntry.name);
    EXPECT_EQ(base::Archives()[0].firstId, 2622600u);
    EXPECT_EQ(base::Archives()[1].firstId, 2622700u);
    EXPECT_EQ(base::SpriteFile(), "system/sprite.ini");
    EXPECT_EQ(base::ArchiveIndex("OBJ_RING"), "textures/OBJ_RING/index.txt");
    // Compares addresses: the lookup returns the table's own entry. The next line shows that it
    // minds letter case and gives null for an unknown name.
    EXPECT_EQ(base::ArchiveNamed("EFF_RING"), &base::Archives()[1]);
    EXPECT_EQ(base::ArchiveNamed("eff_ring"), nullptr);
    // The prefix is the one the module names its textures with.
    const IniFile none;
    for (const base::ArchiveInfo& archive : base::Archives()) {
        SpriteSet set;
        // Loaded from an empty ini, so the names come from the prefix passed in and the module's
        // defaults.
        LoadSpriteSet(set, archive.section == "Object" ? SpriteKind::Ring : SpriteKind::Effect, none, archive.section,
                      archive.prefix.c_str());
        ASSERT_FALSE(set.textureNames.empty());
        EXPECT_EQ(std::string(set.textureNames[1].name), archive.prefix + "1");
    }
}

TEST(ModFolderModel, SettingsAreTheModulesWithItsDefaults)
{
    testbed::ModFolder folder;
    // Read before the test writes its own ini files, for comparison with the second reading.
    base::ModSettings settings = base::ReadModSettings(folder.Path());
    EXPECT_EQ(settings.ring.TextureCount, 4);
    EXPECT_EQ(settings.ring.FrameIncrement, 6);
    EXPECT_EQ(settings.effect.FrameIncrement, 3);
    EXPECT_EQ(settings.filter, 1u);
    EXPECT_TRUE(settings.shadows);
    EXPECT_TRUE(settings.stop.empty());

    // The names differ in letter case from `base::SpriteFile()` and must still be found. "big" is
    // no number, so it makes the conversion fail.
    folder.Write("System/Sprite.INI", "[Object]\nTextureCount=12\nFrameIncrement=2\nSpriteScale=big\n"
                                      "[Effect]\nTextureCount=7\n");
    folder.Write("Config.ini", "[Sprite Options]\nfilter=1\nrendershadow=false\n");
    settings = base::ReadModSettings(folder.Path());
    EXPECT_EQ(settings.ring.TextureCount, 12);
    EXPECT_EQ(settings.ring.FrameIncrement, 2);
    EXPECT_EQ(settings.effect.TextureCount, 7);
    // `filter=1` comes back as 2, so the field is not the number as written in the file.
    EXPECT_EQ(settings.filter, 2u);
    EXPECT_FALSE(settings.shadows);
    // The failed scale is reported here, while the counts from both sections above are still the
    // file's.
    EXPECT_EQ(settings.stop, "invalid stof argument");
}

TEST(TexturePack, ANumberInANameIsReadOffItsStem)
{
    // The digits must end the stem: "ring3.png.bak" has the stem "ring3.png", which gives -1.
    // Leading zeros are dropped, and the ten digits of "r1234567890" are refused with -1 as well.
    const std::pair<const char*, long long> cases[] = {
        {"ring3.png", 3}, {"EFF_RING12.PNG", 12}, {"ring03.png", 3}, {"ring.png", -1},
        {"3", 3},         {"ring3", 3},           {"ring3.png.bak", -1}, {"r1234567890.png", -1},
    };
    for (const auto& [name, number] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(base::NumberInName(name), number);
    }
}

}  // namespace
