// LoadSpriteSet against a settings file in memory, and the records as loaded.
#include "entry/loader.h"
#include "ini/ini_file.h"
#include "sprites/sprite_set.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

IniFile FileHolding(const std::string& text)
{
    std::FILE* stream = std::tmpfile();
    if (!stream)
        throw std::runtime_error("no temporary file");
    std::fwrite(text.data(), 1, text.size(), stream);
    IniFile file;
    file.Load(stream);
    std::fclose(stream);
    return file;
}

TEST(SpriteArchives, EntriesNameTheirArchivesAndHoldNoListUntilRegistered)
{
    EXPECT_STREQ(RingArchiveEntry.name, "OBJ_RING");
    EXPECT_STREQ(EffectArchiveEntry.name, "EFF_RING");
    EXPECT_EQ(RingArchiveEntry.textureList, nullptr);
    EXPECT_EQ(EffectArchiveEntry.textureList, nullptr);
}

TEST(LoadSpriteSet, KindChoosesOnlyTheFrameIncrementDefault)
{
    const IniFile file = FileHolding("[Object]\nTextureCount=2\n");
    SpriteSet set;
    LoadSpriteSet(set, SpriteKind::Effect, file, "Object", "x");
    EXPECT_EQ(set.FrameIncrement, 3);
    EXPECT_EQ(set.TextureCount, 2);
    ASSERT_EQ(set.textureList.count, 2u);
    EXPECT_STREQ(set.textureList.textures[1].name, "x1");
}

// A float key that holds no float ends the build at that key: the keys before
// it are stored, the ones after it are not, and no records are made.
struct StopCase {
    const char* key;
    int storedFloats;  // of SpriteScale, ColorA, ColorR, ColorG, ColorB, ShadowScale
};

void PrintTo(const StopCase& value, std::ostream* out)
{
    *out << value.key;
}

class LoadSpriteSetStops : public testing::TestWithParam<StopCase> {};

TEST_P(LoadSpriteSetStops, AtTheRejectedKey)
{
    const std::string text = std::string("[Object]\nTextureCount=3\nFrameIncrement=2\nSpriteScale=0.25\nColorA=0.25\n"
                                         "ColorR=0.25\nColorG=0.25\nColorB=0.25\nShadowScale=0.25\n") +
                             GetParam().key + "=none\n";
    const IniFile file = FileHolding(text);
    SpriteSet set;
    EXPECT_THROW(LoadSpriteSet(set, SpriteKind::Ring, file, "Object", "ring"), std::invalid_argument);

    EXPECT_EQ(set.TextureCount, 3);
    EXPECT_EQ(set.FrameIncrement, 2);
    const float floats[] = {set.SpriteScale, set.ColorA, set.ColorR, set.ColorG, set.ColorB, set.ShadowScale};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(floats[i], i < GetParam().storedFloats ? 0.25f : 0.0f) << "float setting " << i;
    EXPECT_TRUE(set.textureNames.empty());
    EXPECT_TRUE(set.frames.empty());
    EXPECT_EQ(set.textureList.textures, nullptr);
    EXPECT_EQ(set.sprite.textureList, nullptr);
}

INSTANTIATE_TEST_SUITE_P(FloatKeys, LoadSpriteSetStops,
                         testing::Values(StopCase{"SpriteScale", 0}, StopCase{"ColorA", 1}, StopCase{"ColorR", 2},
                                         StopCase{"ColorG", 3}, StopCase{"ColorB", 4}, StopCase{"ShadowScale", 5}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.key); });

}  // namespace
