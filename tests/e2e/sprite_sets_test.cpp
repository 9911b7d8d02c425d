// The sprite sets Init builds from the sprite definition file, read through
// what the loader was handed.
#include "tests/e2e/sprite_reading.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace sprite_reading;

struct SpriteCase {
    const char* name;
    const char* spriteIni;  // null: no sprite definition file at all
    SetExpectation ring;
    SetExpectation effect;
};

SetExpectation Ring(void (*change)(SetExpectation&))
{
    SetExpectation expected = RingDefaults();
    change(expected);
    return expected;
}

SetExpectation Effect(void (*change)(SetExpectation&))
{
    SetExpectation expected = EffectDefaults();
    change(expected);
    return expected;
}

const SpriteCase Cases[] = {
    {"NoSpriteFile", nullptr, RingDefaults(), EffectDefaults()},
    {"TextureCountTwelve", "[Object]\nTextureCount=12\n",
     Ring([](SetExpectation& e) { e.textureCount = 12; }), EffectDefaults()},
    {"LowerCaseSectionIsAnother", "[object]\nTextureCount=12\nSize=40\nSpriteScale=2\nColorA=0.5\n",
     RingDefaults(), EffectDefaults()},
    {"Size17", "[Object]\nSize=17\n", Ring([](SetExpectation& e) { e.size = 17, e.center = 8; }), EffectDefaults()},
    {"SizeMinus17", "[Object]\nSize=-17\n", Ring([](SetExpectation& e) { e.size = -17, e.center = -8; }),
     EffectDefaults()},
    {"Size65552KeepsLow16Bits", "[Object]\nSize=65552\n",
     Ring([](SetExpectation& e) { e.size = 16, e.center = 8; }), EffectDefaults()},
    {"Size40000IsNegative", "[Object]\nSize=40000\n",
     Ring([](SetExpectation& e) { e.size = -25536, e.center = -12768; }), EffectDefaults()},
    {"SizeOfEffectOnly", "[Effect]\nSize=-17\n", RingDefaults(),
     Effect([](SetExpectation& e) { e.size = -17, e.center = -8; })},
    {"TextureCountZero", "[Object]\nTextureCount=0\n", Ring([](SetExpectation& e) { e.textureCount = 0; }),
     EffectDefaults()},
    // The most a frame's 16-bit texture index can number: the last frame shows texture 32767.
    {"TextureCountMost", "[Object]\nTextureCount=32768\n", Ring([](SetExpectation& e) { e.textureCount = 32768; }),
     EffectDefaults()},
    {"TextureCountNegative", "[Effect]\nTextureCount=-3\n", RingDefaults(),
     Effect([](SetExpectation& e) { e.textureCount = -3; })},
    {"FrameIncrementNotANumber", "[Object]\nFrameIncrement=abc\n[Effect]\nFrameIncrement=abc\n", RingDefaults(),
     EffectDefaults()},
    // Values below 1 are kept as read; the display code makes them safe.
    {"FrameIncrementBelowOneKept", "[Object]\nFrameIncrement=0\n[Effect]\nFrameIncrement=-2\n",
     Ring([](SetExpectation& e) { e.frameIncrement = 0; }),
     Effect([](SetExpectation& e) { e.frameIncrement = -2; })},
    {"OnlyColorA", "[Object]\nColorA=0.5\n", Ring([](SetExpectation& e) { e.colorA = 0.5f; }), EffectDefaults()},
    // Every key with a value of its own, so a key read into the wrong field shows.
    {"EveryKey",
     "[Object]\nSize=24\nTextureCount=2\nFrameIncrement=7\nSpriteScale=1.5\nColorA=0.25\nColorR=0.5\n"
     "ColorG=0.75\nColorB=0.125\nShadowScale=2\n"
     "[Effect]\nSize=-30\nTextureCount=3\nFrameIncrement=9\nSpriteScale=0.0625\nColorA=0.375\nColorR=0.625\n"
     "ColorG=0.875\nColorB=3\nShadowScale=4\n",
     {"ring", 2, 7, 1.5f, 0.25f, 0.5f, 0.75f, 0.125f, 2.0f, 24, 12},
     {"eff_ring", 3, 9, 0.0625f, 0.375f, 0.625f, 0.875f, 3.0f, 4.0f, -30, -15}},
};

// Test lists show the case by name rather than as bytes.
void PrintTo(const SpriteCase& value, std::ostream* out)
{
    *out << value.name;
}

class SpriteSets : public testing::TestWithParam<SpriteCase> {};

TEST_P(SpriteSets, BuiltAndRegistered)
{
    SpriteStartup startup(GetParam().spriteIni);
    startup.Init();
    ASSERT_NO_FATAL_FAILURE(ExpectStartupCalls(startup));
    const auto registered = startup.Registrations();
    ExpectBuiltSet(startup.Ring(), registered[0].textureList, GetParam().ring);
    ExpectBuiltSet(startup.Effect(), registered[1].textureList, GetParam().effect);
}

INSTANTIATE_TEST_SUITE_P(Settings, SpriteSets, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<SpriteCase>& info) { return info.param.name; });

}  // namespace
