// LoadSpriteSet against a settings file in memory, and the records as loaded;
// builds that stop, with memory made to run out where a test says.
#include "base/files/scratch_stream.h"
#include "ini/ini_file.h"
#include "platform/report.h"
#include "sprites/sprite_set.h"
#include "tests/support/allocation_gate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

using allocation_gate::Gate;

IniFile FileHolding(const std::string& text)
{
    std::FILE* stream = base::OpenScratchStream();
    if (!stream)
        throw std::runtime_error("no temporary file");
    std::fwrite(text.data(), 1, text.size(), stream);
    IniFile file;
    file.Load(stream);
    std::fclose(stream);
    return file;
}

// Nothing held, not even room: a stopped build must not keep address space.
void ExpectNothingReserved(const SpriteSet& set)
{
    EXPECT_EQ(set.nameStrings.capacity(), 0u);
    EXPECT_EQ(set.textureNames.capacity(), 0u);
    EXPECT_EQ(set.frames.capacity(), 0u);
    EXPECT_EQ(set.textureList.textures, nullptr);
    EXPECT_EQ(set.sprite.textureList, nullptr);
}

void ExpectPlace(const SettingPlace& place, const char* section, const char* key, const char* value, int32_t line)
{
    EXPECT_TRUE(place.noted);
    EXPECT_STREQ(place.section, section);
    EXPECT_STREQ(place.key, key);
    EXPECT_STREQ(place.value, value);
    EXPECT_EQ(place.line, line);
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

// The module builds each set once, into empty arrays; a set that already
// holds textures keeps them in front, and a build of it that stops leaves it
// exactly as it was.
TEST(LoadSpriteSet, AppendsToWhatTheSetHoldsAndAStoppedBuildLeavesItAsItWas)
{
    SpriteSet set;
    LoadSpriteSet(set, SpriteKind::Ring, FileHolding("[S]\nTextureCount=2\n"), "S", "a");
    LoadSpriteSet(set, SpriteKind::Ring, FileHolding("[S]\nTextureCount=3\n"), "S", "b");
    const char* names[] = {"a0", "a1", "b0", "b1", "b2"};
    const int16_t indices[] = {0, 1, 0, 1, 2};
    ASSERT_EQ(set.textureList.count, 5u);
    ASSERT_EQ(set.frames.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(set.textureList.textures[i].name, names[i]);
        EXPECT_EQ(set.textureList.textures[i].name, set.nameStrings[i].get());
        EXPECT_EQ(set.sprite.frames[i].textureIndex, indices[i]);
    }

    const std::size_t capacities[] = {set.nameStrings.capacity(), set.textureNames.capacity(),
                                      set.frames.capacity()};
    const IniFile more = FileHolding("[S]\nTextureCount=4\n");
    {
        // Room for nine: the name strings and the names get theirs, the frames not.
        const allocation_gate::Refusing refusing(Gate(), {sizeof(TextureName) * 9, 2});
        EXPECT_THROW(LoadSpriteSet(set, SpriteKind::Ring, more, "S", "c"), std::runtime_error);
        EXPECT_EQ(Gate().refused, 1);
    }
    EXPECT_EQ(set.nameStrings.capacity(), capacities[0]);
    EXPECT_EQ(set.textureNames.capacity(), capacities[1]);
    EXPECT_EQ(set.frames.capacity(), capacities[2]);
    EXPECT_EQ(set.frames.size(), 5u);
    EXPECT_EQ(set.nameStrings.size(), 5u);
    EXPECT_STREQ(set.textureNames[4].name, "b2");
}

// Memory runs out while the textures are built: at each of the three
// reservations, and at a name string when a thousand are made. The build
// stops with the place of "TextureCount", and nothing it took stays held.
struct OutOfMemoryCase {
    const char* name;
    allocation_gate::Plan plan;
};

void PrintTo(const OutOfMemoryCase& value, std::ostream* out)
{
    *out << value.name;
}

constexpr int32_t ManyTextures = 30000;
constexpr std::size_t Reservation = ManyTextures * sizeof(void*);  // the smallest of the three

const OutOfMemoryCase OutOfMemoryCases[] = {
    {"NameStringArray", {Reservation, 1}},
    {"TextureNameArray", {Reservation, 2}},
    {"FrameArray", {Reservation, 3}},
    // Three reservations and 996 names.
    {"ThousandthNameString", {0, 1000}},
};

class LoadSpriteSetOutOfMemory : public testing::TestWithParam<OutOfMemoryCase> {};

TEST_P(LoadSpriteSetOutOfMemory, KeepsNothingItTook)
{
    const IniFile file = FileHolding("[Object]\nTextureCount=" + std::to_string(ManyTextures) + "\n");
    SpriteSet set;
    SettingPlace place;
    const std::size_t before = Gate().held;
    {
        const allocation_gate::Refusing refusing(Gate(), GetParam().plan);
        try {
            LoadSpriteSet(set, SpriteKind::Ring, file, "Object", "ring", &place);
            ADD_FAILURE() << "the build went through";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "more textures than there is memory for");
        }
        EXPECT_EQ(Gate().refused, 1);
    }
    EXPECT_EQ(Gate().held, before) << "bytes left held by the stopped build";
    ExpectNothingReserved(set);
    ExpectPlace(place, "Object", "TextureCount", "30000", 2);
    EXPECT_EQ(set.TextureCount, ManyTextures);
    EXPECT_EQ(set.ShadowScale, 0.5f) << "every setting was read before the build";
}

INSTANTIATE_TEST_SUITE_P(Refused, LoadSpriteSetOutOfMemory, testing::ValuesIn(OutOfMemoryCases),
                         [](const testing::TestParamInfo<OutOfMemoryCase>& info) { return info.param.name; });

// A frame's texture index has 16 bits: 32768 textures are the most.
TEST(LoadSpriteSet, TextureCountAbove32768StopsBeforeAnythingIsTaken)
{
    SpriteSet most;
    LoadSpriteSet(most, SpriteKind::Ring, FileHolding("[Object]\nTextureCount=32768\n"), "Object", "ring");
    ASSERT_EQ(most.frames.size(), 32768u);
    EXPECT_EQ(most.frames.back().textureIndex, 32767);

    const IniFile file = FileHolding("[Object]\nSize=8\n\nTextureCount=32769\nFrameIncrement=2\n");
    SpriteSet set;
    SettingPlace place;
    const std::size_t before = Gate().held;
    try {
        LoadSpriteSet(set, SpriteKind::Ring, file, "Object", "ring", &place);
        ADD_FAILURE() << "32769 textures were accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "more than 32768 textures, the most a sprite's frames can number");
    }
    EXPECT_EQ(Gate().held, before);
    ExpectNothingReserved(set);
    ExpectPlace(place, "Object", "TextureCount", "32769", 4);
    EXPECT_EQ(set.FrameIncrement, 0) << "the keys after it are not read";
}

// A float key that holds no float ends the build at that key: the keys before
// it are stored, the ones after it are not, no records are made, and the
// place of the key is noted.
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
    SettingPlace place;
    EXPECT_THROW(LoadSpriteSet(set, SpriteKind::Ring, file, "Object", "ring", &place), std::invalid_argument);

    EXPECT_EQ(set.TextureCount, 3);
    EXPECT_EQ(set.FrameIncrement, 2);
    const float floats[] = {set.SpriteScale, set.ColorA, set.ColorR, set.ColorG, set.ColorB, set.ShadowScale};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(floats[i], i < GetParam().storedFloats ? 0.25f : 0.0f) << "float setting " << i;
    ExpectNothingReserved(set);
    ExpectPlace(place, "Object", GetParam().key, "none", 10);
}

INSTANTIATE_TEST_SUITE_P(FloatKeys, LoadSpriteSetStops,
                         testing::Values(StopCase{"SpriteScale", 0}, StopCase{"ColorA", 1}, StopCase{"ColorR", 2},
                                         StopCase{"ColorG", 3}, StopCase{"ColorB", 4}, StopCase{"ShadowScale", 5}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.key); });

}  // namespace
