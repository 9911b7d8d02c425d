// Start-up around the sprite sets: the state before Init, a rejected setting
// that stops start-up before any registration, and the records the loader
// keeps staying intact after Init.
#include "sim/loader/startup_reports.h"
#include "tests/e2e/sprite_reading.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace {

using namespace sprite_reading;

TEST(SpriteStartup, SetsAreEmptyUntilInit)
{
    SpriteStartup startup(nullptr);
    for (const SpriteSet* set : {&startup.Ring(), &startup.Effect()}) {
        EXPECT_EQ(set->TextureCount, 0);
        EXPECT_EQ(set->FrameIncrement, 0);
        EXPECT_EQ(FloatBits(set->SpriteScale), 0u);
        EXPECT_EQ(FloatBits(set->ShadowScale), 0u);
        ExpectNoRecords(*set);
    }
}

struct StoppedCase {
    const char* name;
    const char* spriteIni;
    const char* report;  // all of it after "fliprings: start-up stopped: "
    bool ringBuilt;
    int32_t ringFrameIncrement;  // 0: the stop came before it was read
};

// CR LF line ends, and a line of 1500 bytes that is read in two pieces but
// is one line: the key stands on line 12, after an earlier value of its own.
const std::string KeyOnLine12 = "; ring\r\n;\r\n;\r\n; " + std::string(1498, '.') +
                                "\r\n;\r\n;\r\n;\r\n[Object]\r\nSpriteScale=0.5\r\nSize=16\r\n;\r\n"
                                "SpriteScale=big\r\nColorA=1\r\n";

const StoppedCase StoppedCases[] = {
    {"ShadowScaleOfEffectNotAFloat", "[Effect]\nShadowScale=x\n",
     "system\\sprite.ini [Effect] ShadowScale=x (line 2): invalid stof argument", true, 6},
    {"SpriteScaleOfRingNotAFloat", KeyOnLine12.c_str(),
     "system\\sprite.ini [Object] SpriteScale=big (line 12): invalid stof argument", false, 6},
    {"ColorOutOfFloatRange", "[Object]\nColorG=1e99\n",
     "system\\sprite.ini [Object] ColorG=1e99 (line 2): stof argument out of range", false, 6},
    {"TextureCountAbove32768", "[Object]\nTextureCount=40000\n",
     "system\\sprite.ini [Object] TextureCount=40000 (line 2): more than 32768 textures, the most a sprite's "
     "frames can number",
     false, 0},
};

// Test lists show the case by name rather than as bytes.
void PrintTo(const StoppedCase& value, std::ostream* out)
{
    *out << value.name;
}

class SpriteStartupStopped : public testing::TestWithParam<StoppedCase> {};

TEST_P(SpriteStartupStopped, NothingRegistered)
{
    SpriteStartup startup(GetParam().spriteIni);
    sim::StartupReports reports;
    startup.Init();

    ASSERT_EQ(startup.loader.calls.size(), 1u);
    EXPECT_EQ(startup.loader.calls[0].kind, sim::LoaderCall::Kind::ResolvePath);
    EXPECT_EQ(reports.Text(), std::string("fliprings: start-up stopped: ") + GetParam().report + "\n");

    // The set being read keeps what it read before the error, but gets no
    // records; a set after it is not started.
    const SpriteSet& ring = startup.Ring();
    const SpriteSet& effect = startup.Effect();
    if (GetParam().ringBuilt) {
        ExpectBuiltSet(ring, &ring.textureList, RingDefaults());
        EXPECT_EQ(effect.FrameIncrement, 3);
        EXPECT_EQ(FloatBits(effect.ColorB), FloatBits(1.0f));
        EXPECT_EQ(FloatBits(effect.ShadowScale), 0u);
    } else {
        EXPECT_EQ(ring.FrameIncrement, GetParam().ringFrameIncrement);
        ExpectNoRecords(ring);
        EXPECT_EQ(effect.TextureCount, 0);
        EXPECT_EQ(effect.FrameIncrement, 0);
        EXPECT_EQ(FloatBits(effect.SpriteScale), 0u);
    }
    ExpectNoRecords(effect);
}

INSTANTIATE_TEST_SUITE_P(BadSettings, SpriteStartupStopped, testing::ValuesIn(StoppedCases),
                         [](const testing::TestParamInfo<StoppedCase>& info) { return info.param.name; });

// Fills freed heap blocks of the sizes small strings and arrays had, so a
// pointer left at freed memory no longer reads as the data it showed.
std::vector<void*> ScribbleOverFreedHeap()
{
    std::vector<void*> blocks;
    for (std::size_t round = 0; round < 64; ++round)
        for (std::size_t size = 1; size <= 512; size *= 2) {
            void* block = std::malloc(size);
            std::memset(block, 'X', size);
            blocks.push_back(block);
        }
    return blocks;
}

TEST(SpriteStartup, EverythingHandedOverStaysIntactAfterInit)
{
    // Enough textures to make every array grow several times while building.
    SpriteStartup startup("[Object]\nTextureCount=40\n[Effect]\nTextureCount=9\n");
    startup.Init();
    const auto registrations = startup.Registrations();
    ASSERT_EQ(registrations.size(), 2u);
    const std::vector<void*> blocks = ScribbleOverFreedHeap();

    // The entries still name their archives and point at the same lists.
    const char* names[] = {"OBJ_RING", "EFF_RING"};
    for (std::size_t i = 0; i < registrations.size(); ++i) {
        const void* entry = registrations[i].entry;
        EXPECT_STREQ(static_cast<const char*>(ReadPointerAt(entry, 0)), names[i]);
        EXPECT_EQ(ReadPointerAt(entry, 4), registrations[i].textureList);
    }
    ExpectBuiltSet(startup.Ring(), registrations[0].textureList,
                   {"ring", 40, 6, 0.3f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 16, 8});
    ExpectBuiltSet(startup.Effect(), registrations[1].textureList,
                   {"eff_ring", 9, 3, 0.3f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 16, 8});
    for (void* block : blocks)
        std::free(block);
}

}  // namespace
