// The ring-collect effect as the host shows it once the module has started:
// the host calls its effect routine with the entity in ESI, once a frame, and
// the effect plays its flip-book once and retires.
#include "tests/e2e/ring_world.h"

#include <cmath>
#include <limits>
#include <ostream>

namespace {

using namespace ring_world;

constexpr int32_t NoDraw = -1;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

class EffectDisplayTest : public RingWorldTest {
protected:
    struct Run {
        std::vector<int32_t> drawn;  // the frame each host frame drew, or NoDraw
        int retiredOnCall = 0;       // the call after which the state was 3; 0 never
    };

    // Runs `frames` host frames, each showing the effect once and drawing
    // what was queued.
    Run Play(sim::Entity& effect, int frames)
    {
        Run run;
        for (int call = 1; call <= frames; ++call) {
            host().trace.clear();
            ShowEffect(effect);
            host().EndFrame();
            const auto draws = host().EventsOf(HostCall::DrawSprite3D);
            EXPECT_LE(draws.size(), 1u);
            run.drawn.push_back(draws.empty() ? NoDraw : draws[0].Int(1));
            if (!draws.empty()) {
                EXPECT_EQ(draws[0].sprite.textureName, "eff_ring" + std::to_string(draws[0].Int(1)));
                EXPECT_EQ(draws[0].state.transform.Origin(), (sim::Vec3{effect.x, effect.y, effect.z}));
            }
            if (effect.state == 3 && run.retiredOnCall == 0)
                run.retiredOnCall = call;
            else if (effect.state != (run.retiredOnCall ? 3 : 0))
                ADD_FAILURE() << "state " << int(effect.state) << " after call " << call;
        }
        return run;
    }
};

TEST_F(EffectDisplayTest, FirstCallAdvancesTheClockAndQueuesFrameZeroAtTheEffect)
{
    Start();
    sim::Entity& effect = host().NewEntity({5.0f, 6.0f, 7.0f});
    ShowEffect(effect);
    EXPECT_EQ(Calls(), EffectCall(effect, 0));
    EXPECT_EQ(effect.effectClock, 1.0f / 3.0f);
    ASSERT_EQ(host().Queued().size(), 1u);
    EXPECT_EQ(host().Queued()[0].transform, sim::Matrix::Translation(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(host().MatrixDepth(), 0);

    host().trace.clear();
    host().EndFrame();
    ASSERT_FALSE(host().trace.empty());
    EXPECT_EQ(Calls().front(), Line(HostCall::DrawCallback, {Address(probe().drawEffectSprite), 0}));
    const auto draws = host().EventsOf(HostCall::DrawSprite3D);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[0], Address(&probe().effectSprites->sprite));
    EXPECT_EQ(draws[0].state.textureList, Address(EffectList()));
}

struct RunCase {
    const char* name;
    const char* spriteIni;
    float startClock;
    std::vector<int32_t> drawn;
    int retiredOnCall;
};

void PrintTo(const RunCase& value, std::ostream* out)
{
    *out << value.name;
}

class EffectRuns : public EffectDisplayTest, public testing::WithParamInterface<RunCase> {};

const RunCase RunCases[] = {
    // Three calls per frame: frame 2 four times, since nine thirds sum to
    // just below 3.0; the thirteenth call is past the end.
    {"Defaults", nullptr, 0.0f, {0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, NoDraw}, 13},
    // The clock moves before the draw, so frame 0 is never shown; at exactly
    // 4.0 it neither draws nor retires.
    {"OneCallPerFrame", "[Effect]\nFrameIncrement=1\n", 0.0f, {1, 2, 3, NoDraw, NoDraw}, 5},
    // Below 1 the increment counts as 1: the effect still plays and ends.
    {"IncrementZero", "[Effect]\nFrameIncrement=0\n", 0.0f, {1, 2, 3, NoDraw, NoDraw}, 5},
    {"IncrementNegative", "[Effect]\nFrameIncrement=-2\n", 0.0f, {1, 2, 3, NoDraw, NoDraw}, 5},
    {"StartsBeforeZero", "[Effect]\nFrameIncrement=1\n", -1.5f, {NoDraw, 0, 1, 2, 3, NoDraw}, 6},
    {"SixFramesOfTwo", "[Effect]\nTextureCount=6\nFrameIncrement=2\n", 0.0f, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, NoDraw, NoDraw}, 13},
    // Nothing to draw: done on the first call.
    {"NoFrames", "[Effect]\nTextureCount=0\n", 0.0f, {NoDraw}, 1},
    {"NegativeFrames", "[Effect]\nTextureCount=-3\n", 0.0f, {NoDraw}, 1},
    {"ClockInfinite", nullptr, Infinity, {NoDraw}, 1},
    // Never drawn, and retired rather than left for good.
    {"ClockNotANumber", nullptr, NaN, {NoDraw}, 1},
};

TEST_P(EffectRuns, PlaysOnceThenRetires)
{
    const RunCase& c = GetParam();
    Start({.spriteIni = c.spriteIni});
    sim::Entity& effect = host().NewEntity({5.0f, 6.0f, 7.0f});
    effect.effectClock = c.startClock;
    const Run run = Play(effect, static_cast<int>(c.drawn.size()));
    EXPECT_EQ(run.drawn, c.drawn);
    EXPECT_EQ(run.retiredOnCall, c.retiredOnCall);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectRuns, testing::ValuesIn(RunCases),
                         [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST_F(EffectDisplayTest, ClockExactlyAtTheCountNeitherDrawsNorRetires)
{
    Start({.spriteIni = "[Effect]\nFrameIncrement=1\n"});
    sim::Entity& effect = host().NewEntity({5.0f, 6.0f, 7.0f});
    effect.effectClock = 3.0f;
    ShowEffect(effect);
    EXPECT_EQ(effect.effectClock, 4.0f);
    EXPECT_EQ(Calls(), EffectCall(effect, std::nullopt)) << "blending and list are set all the same";
    EXPECT_EQ(effect.state, 0);
    EXPECT_TRUE(host().Queued().empty());
}

struct PausedCase {
    float clock;
    int32_t frame;
    uint8_t state;
};

TEST_F(EffectDisplayTest, WhilePausedTheClockHoldsAndTheSameFrameShows)
{
    Start();
    host().paused = true;
    const PausedCase cases[] = {
        {0.0f, 0, 0}, {2.5f, 2, 0}, {3.9999998f, 3, 0}, {4.0f, NoDraw, 0}, {4.0000005f, NoDraw, 3},
        {-0.25f, NoDraw, 0}, {-Infinity, NoDraw, 0}, {NaN, NoDraw, 3},
    };
    for (const PausedCase& c : cases) {
        SCOPED_TRACE("clock " + std::to_string(c.clock));
        sim::Entity& effect = host().NewEntity({1.0f, 2.0f, 3.0f});
        effect.effectClock = c.clock;
        const Run run = Play(effect, 3);
        const std::vector<int32_t> expected(3, c.frame);
        EXPECT_EQ(run.drawn, expected);
        EXPECT_EQ(effect.state, c.state);
        EXPECT_EQ(FloatBits(effect.effectClock), FloatBits(c.clock)) << "the clock moved";
    }
}

TEST_F(EffectDisplayTest, SkippedFramesStillAdvanceTheClockThenTheEffectRetiresWithoutADraw)
{
    Start();
    sim::Entity& effect = host().NewEntity({1.0f, 2.0f, 3.0f});
    host().skipDraw = 1;
    for (int call = 1; call <= 13; ++call) {
        host().trace.clear();
        ShowEffect(effect);
        EXPECT_EQ(Calls(), Lines{Line(HostCall::IsPaused, {})});
    }
    EXPECT_GT(effect.effectClock, 4.0f);
    EXPECT_EQ(effect.state, 0) << "a skipped call never retires";

    host().skipDraw = 0;
    host().trace.clear();
    ShowEffect(effect);
    EXPECT_EQ(Calls(), EffectCall(effect, std::nullopt));
    EXPECT_EQ(effect.state, 3);
    EXPECT_TRUE(host().Queued().empty());
}

TEST_F(EffectDisplayTest, TargetInsideALargerRoutineGetsACallAndTheHostCarriesOn)
{
    Start({.host = {.effectTargetIsCall = true}});
    EXPECT_EQ(*CodeAt(sim::address::EffectDisplay), 0xE8);
    sim::Entity& effect = host().NewEntity({5.0f, 6.0f, 7.0f});

    ShowEffect(effect);  // the host enters the routine that holds the call

    // The host's code after the call still has its registers: the entity it
    // kept in EBX and the ESI it had.
    const uint32_t entity = Address(&effect);
    EXPECT_EQ(Calls(), Join({EffectCall(effect, 0), {Line(HostCall::EffectRoutineContinued, {entity, entity})}}));
    EXPECT_EQ(effect.effectClock, 1.0f / 3.0f);
}

}  // namespace
