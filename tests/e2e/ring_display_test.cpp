// Rings as the host shows them once the module has started: the host calls
// its own ring display routines at their addresses, the redirections take
// the calls, and at the end of the frame the host runs what was queued.
#include "tests/e2e/ring_world.h"

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>

namespace {

using namespace ring_world;
namespace address = sim::address;

using RingDisplayTest = RingWorldTest;

TEST_F(RingDisplayTest, VisibleRingCastsItsShadowThenQueuesOneSpriteBetweenPushAndPop)
{
    Start();
    host().shadowObject = 0x008C1230;
    sim::Task& task = host().PlaceRing(4.0f, 21.0f, -6.0f);
    sim::Entity& ring = *task.entity;
    // Raised by 0.4, this gives the height of the shadow, about 1.0. The ring at 21 is then 20
    // above it, and the expected scale is 0.5 / (20 * 0.05 + 1) = 0.25.
    ring.scaleY = 0.6f;

    ShowRing(task);

    EXPECT_EQ(Calls(), Join({{IsVisible(ring)}, Shadow(ring, Sum(0.6f, 0.4f)), RingSprite(4.0f, 21.0f, -6.0f, 0)}));
    // The stack is back at its base, yet the request keeps the transform it was queued under,
    // which is what places the sprite when the frame ends.
    EXPECT_EQ(host().MatrixDepth(), 0);
    ASSERT_EQ(host().Queued().size(), 1u);
    EXPECT_EQ(host().Queued()[0].transform, sim::Matrix::Translation(4.0f, 21.0f, -6.0f));

    // The host runs the request under the ring's transform: the ring's set,
    // frame 0, drawn with the texture list the display made current.
    host().trace.clear();
    host().EndFrame();
    ASSERT_FALSE(host().trace.empty());
    EXPECT_EQ(Calls().front(), Line(HostCall::DrawCallback, {Address(probe().drawRingSprite), 0}));
    const auto draws = host().EventsOf(HostCall::DrawSprite3D);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[0], Address(&probe().ringSprites->sprite));
    EXPECT_EQ(draws[0].Int(1), 0);
    EXPECT_EQ(draws[0].sprite.textureName, "ring0");
    EXPECT_EQ(draws[0].state.transform.Origin(), (sim::Vec3{4.0f, 21.0f, -6.0f}));
    EXPECT_EQ(draws[0].state.textureList, Address(RingList()));
    EXPECT_EQ(host().trace.size(), 15u) << "the callback and the fourteen calls of one draw pass";
}

TEST_F(RingDisplayTest, EachOfTheThreeRoutinesTakingATaskShowsTheRing)
{
    Start();
    sim::Task& task = host().PlaceRing(1.0f, 2.0f, 3.0f);
    const Lines expected =
        Join({{IsVisible(*task.entity)}, Shadow(*task.entity, Sum(1.0f, 0.4f)), RingSprite(1.0f, 2.0f, 3.0f, 0)});
    for (uint32_t routine : {address::RingDisplay1, address::RingDisplay2, address::RingDisplay3}) {
        SCOPED_TRACE(routine);
        host().trace.clear();
        ShowRing(task, routine);
        EXPECT_EQ(Calls(), expected);
    }
    // No frame is ended in the loop, so the three requests pile up; clearing the trace does not
    // touch the queue.
    EXPECT_EQ(QueuedFrames(), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(RingDisplayTest, RoutineWithHeightLiftsTheSpriteAndCastsTheShadowAtThatHeight)
{
    Start();
    sim::Task& task = host().PlaceRing(1.0f, 30.0f, 2.0f);
    sim::Entity& ring = *task.entity;
    // A height or scale computed from this value would become NaN, and the expected lines, which
    // carry the bits of each float, would no longer match.
    ring.scaleY = std::numeric_limits<float>::quiet_NaN();  // not this routine's

    ShowRingWithHeight(task, 10.0f);

    EXPECT_EQ(Calls(), Join({{IsVisible(ring)}, Shadow(ring, 10.0f), RingSprite(1.0f, Sum(30.0f, 3.44f), 2.0f, 0)}));
    EXPECT_EQ(host().EventsOf(HostCall::DrawShadow)[0].Float(1), 0.25f) << "20 below the ring: half the size";
}

// What the player's README says: a larger SpriteScale or Size makes the
// ring larger and leaves its shadow as it was; ShadowScale alone sizes it.
TEST_F(RingDisplayTest, TheShadowsSizeComesFromShadowScaleAloneNotFromTheRingsSize)
{
    const struct {
        const char* spriteIni;
        float ringWidth;    // the sprite's frame times its record's scale
        float shadowScale;  // 20 below the ring: half of ShadowScale
    } cases[] = {
        {"[Object]\n", 16 * 0.3f, 0.25f},
        {"[Object]\nSpriteScale=0.6\n", 16 * 0.6f, 0.25f},
        {"[Object]\nSize=32\n", 32 * 0.3f, 0.25f},
        {"[Object]\nShadowScale=1.0\n", 16 * 0.3f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spriteIni);
        Start({.spriteIni = c.spriteIni});
        sim::Task& task = host().PlaceRing(1.0f, 30.0f, 2.0f);
        ShowRingWithHeight(task, 10.0f);
        host().EndFrame();
        const auto shadows = host().EventsOf(HostCall::DrawShadow);
        const auto sprites = host().EventsOf(HostCall::DrawSprite3D);
        ASSERT_EQ(shadows.size(), 1u);
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_EQ(shadows[0].Float(1), c.shadowScale);
        const sim::SpriteDraw& sprite = sprites[0].sprite;
        EXPECT_FLOAT_EQ(sprite.frame.width * sprite.record.scaleX, c.ringWidth);
    }
}

TEST_F(RingDisplayTest, NothingAtAllWhileTheHostSkipsDrawing)
{
    Start();
    sim::Task& task = host().PlaceRing(1.0f, 2.0f, 3.0f);
    host().skipDraw = 1;
    ShowRing(task);
    ShowRingWithHeight(task, 0.0f);
    // Not even the visibility question is asked, unlike for a ring out of sight.
    EXPECT_EQ(Calls(), Lines{});
    EXPECT_TRUE(host().Queued().empty());
}

TEST_F(RingDisplayTest, RingOutOfSightIsOnlyAskedAbout)
{
    Start();
    sim::Task& task = host().PlaceRing(1.0f, 2.0f, 3.0f);
    host().visible = false;
    ShowRing(task);
    ShowRingWithHeight(task, 0.0f);
    EXPECT_EQ(Calls(), (Lines{IsVisible(*task.entity), IsVisible(*task.entity)}));
    EXPECT_TRUE(host().Queued().empty());
}

TEST_F(RingDisplayTest, AnyNonZeroAnswerInAlMeansVisible)
{
    Start();
    sim::Task& task = host().PlaceRing(1.0f, 2.0f, 3.0f);
    // 0xFE has its lowest bit clear and 0x80 is negative as a signed byte, so comparing AL with 1,
    // testing the lowest bit or testing for a positive value would each lose a ring.
    for (uint8_t yes : {0x01, 0x80, 0xFE}) {
        host().yesAnswer = yes;
        ShowRing(task);
    }
    EXPECT_EQ(QueuedFrames().size(), 3u);
}

TEST_F(RingDisplayTest, WithShadowsOffTheSpriteIsStillQueued)
{
    Start({.config = "[Sprite Options]\nrendershadow=false\n"});
    sim::Task& task = host().PlaceRing(1.0f, 2.0f, 3.0f);
    ShowRing(task);
    EXPECT_EQ(Calls(), Join({{IsVisible(*task.entity)}, RingSprite(1.0f, 2.0f, 3.0f, 0)}));
}

struct FrameCase {
    int32_t counter;
    int32_t frame;
};

// One frame per case: the ring shown at the counter, then the frame's draws.
void ExpectFrames(sim::Host& host, sim::Task& task, const std::vector<FrameCase>& cases)
{
    for (const FrameCase& c : cases) {
        SCOPED_TRACE("HostFrameCounter " + std::to_string(c.counter));
        host.trace.clear();
        // Set anew for each case, because EndFrame adds one to the counter. It has to come before
        // the ring is shown, as the frame number is fixed when the sprite is queued.
        host.frameCounter = c.counter;
        host.CallRingDisplay(address::RingDisplay1, task);
        host.EndFrame();
        const auto draws = host.EventsOf(HostCall::DrawSprite3D);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].Int(1), c.frame);
        EXPECT_EQ(draws[0].sprite.textureName, "ring" + std::to_string(c.frame));
    }
}

// With the defaults: six host frames per sprite frame, four sprite frames.
TEST_F(RingDisplayTest, AllRingsShowTheFrameOfTheHostsFrameCounter)
{
    Start();
    sim::Task& task = host().PlaceRing(1.0f, 2.0f, 3.0f);
    // The frame is counter / 6 modulo 4: 23 / 6 = 3 gives frame 3, 24 / 6 = 4 wraps to frame 0,
    // and INT_MAX / 6 = 357913941 leaves 1.
    ExpectFrames(host(), task,
                 {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 1}, {11, 1}, {12, 2},
                  {17, 2}, {18, 3}, {23, 3}, {24, 0}, {30, 1}, {INT_MAX, 1}});
}

// The division has to round down, not towards zero: -1 / 6 becomes -1, which is frame 3 of 4, and
// -7 / 6 becomes -2, which is frame 2. Rounding towards zero would hold frame 0 for eleven
// counters, from -5 to 5.
TEST_F(RingDisplayTest, NegativeCounterKeepsTheCycleGoing)
{
    Start();
    sim::Task& task = host().PlaceRing(1.0f, 2.0f, 3.0f);
    // Counting down from 0 the frames run backwards through the same cycle.
    ExpectFrames(host(), task, {{-1, 3}, {-6, 3}, {-7, 2}, {-18, 1}, {-19, 0}, {-24, 0}, {-25, 3},
                                       {INT_MIN, 2}});
}

struct SettingsCase {
    const char* name;
    const char* spriteIni;
    int32_t counter;
    int32_t frame;  // -1: no sprite
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SettingsCase; a failing case is then printed by its name, not as raw bytes.
void PrintTo(const SettingsCase& value, std::ostream* out)
{
    *out << value.name;
}

class RingDisplaySettings : public RingWorldTest, public testing::WithParamInterface<SettingsCase> {};

// A flip-book without frames shows the shadow alone; an increment below 1
// counts as 1, so the frame still follows the counter and stays in range.
const SettingsCase SettingsCases[] = {
    {"ThreeFramesOfTwo", "[Object]\nTextureCount=3\nFrameIncrement=2\n", 9, 1},
    {"NoFrames", "[Object]\nTextureCount=0\n", 5, -1},
    {"NegativeFrames", "[Object]\nTextureCount=-3\n", 5, -1},
    {"IncrementZero", "[Object]\nFrameIncrement=0\n", 5, 1},
    {"IncrementNegative", "[Object]\nFrameIncrement=-2\n", 7, 3},
    {"IncrementNegativeCounterNegative", "[Object]\nFrameIncrement=-2\n", -1, 3},
};

// The frame is the counter divided by the increment, modulo the count. For ThreeFramesOfTwo, 9 / 2
// = 4 and 4 modulo 3 is 1; for IncrementNegative the increment counts as 1, so 7 modulo 4 is 3.
TEST_P(RingDisplaySettings, ShadowAlwaysAndASpriteWithinTheFlipBook)
{
    const SettingsCase& c = GetParam();
    Start({.spriteIni = c.spriteIni});
    sim::Task& task = host().PlaceRing(1.0f, 2.0f, 3.0f);
    host().frameCounter = c.counter;

    ShowRing(task);

    const Lines seen = Join({{IsVisible(*task.entity)}, Shadow(*task.entity, Sum(1.0f, 0.4f))});
    // A count of 0 or less leaves no frame to choose, so nothing may be queued and there is no
    // draw to look for at the end of the frame.
    if (c.frame < 0) {
        EXPECT_EQ(Calls(), seen);
        EXPECT_TRUE(host().Queued().empty());
        return;
    }
    EXPECT_EQ(Calls(), Join({seen, RingSprite(1.0f, 2.0f, 3.0f, c.frame)}));
    host().EndFrame();
    const auto draws = host().EventsOf(HostCall::DrawSprite3D);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].sprite.frameInTable);
    EXPECT_EQ(draws[0].sprite.textureName, "ring" + std::to_string(c.frame));
}

// The row's name becomes part of the test's name, so each row needs its own, made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(SpriteDefinitions, RingDisplaySettings, testing::ValuesIn(SettingsCases),
                         [](const testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

}  // namespace
