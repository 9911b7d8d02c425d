// The ring's drop shadow, drawn through the host's transform and its shadow
// routine.
#include "render_test_support.h"

#include <cmath>

#include "render/ring_shadow.h"

namespace {

using sim::FloatBits;
using sim::HostCall;

// The replacements that call DrawRingShadow are entered by the host with a
// stack aligned to 4 only; so is this.
void HOST_CDECL ShadowEntry(HostEntity* entity, float height)
{
    DrawRingShadow(entity, height);
}

// The scale as the host's compiler computes it: every step in float.
float ExpectedScale(float shadowScale, float y, float height)
{
    // Storing into a volatile float rounds each intermediate to single precision, so no extra
    // precision carries over into the next line. With y 9.5 and height 1.5 the distance is 8, the
    // divisor 1.4, and a base scale of 0.5 becomes about 0.357.
    volatile float distance = std::fabs(y - height);
    volatile float divisor = distance * 0.05f + 1.0f;
    volatile float scale = shadowScale / divisor;
    return scale;
}

class RingShadowTest : public RenderTest {
protected:
    // Passes both arguments as raw 32-bit words, the float by its bits, and checks on each call
    // that the registers a cdecl function must preserve came back unchanged.
    void Shadow(sim::Entity& entity, float height)
    {
        const auto result = sim::GuardedCall(AddressOf(reinterpret_cast<const void*>(&ShadowEntry)),
                                             {AddressOf(&entity), FloatBits(height)});
        EXPECT_TRUE(result.calleeSavedKept);
    }
};

TEST_F(RingShadowTest, ShadowsOffCallsNothing)
{
    // SetUp and TearDown both set this back to true, so the change stays within this test.
    ShadowEnabled = false;
    sim::Entity& ring = host.NewEntity({1, 2, 3});
    // With an angle set, a switch that skipped only the drawing would still leave a turn in the
    // trace. The empty trace also rules out a lone PrepareShadow or an unmatched push.
    ring.angleX = 0x1000;
    Shadow(ring, 0.0f);
    EXPECT_TRUE(host.trace.empty());
    EXPECT_EQ(host.CurrentTransform(), sim::Matrix::Identity());
}

TEST_F(RingShadowTest, PlacesTurnsAndScalesTheHostsShadow)
{
    host.shadowObject = 0x008C1230;
    sim::Entity& ring = host.NewEntity({4.0f, 9.5f, -6.0f});
    ring.angleX = 0x0800;
    ring.angleZ = -0x2000;
    const float height = 1.5f;
    Shadow(ring, height);

    // 0.5 is the default ShadowScale, which SetUp loads from an empty IniFile.
    const float s = ExpectedScale(0.5f, 9.5f, height);
    const uint32_t e = AddressOf(&ring);
    // The translation takes x and z from the ring but y from the height plus 0.2, so 1.7 here and
    // not the ring's 9.5. The matrix push comes before the first transform and the pop after the
    // draw.
    EXPECT_EQ(host.Transcript(), (std::vector<std::string>{
                                     sim::Describe(HostCall::PrepareShadow, {e}),
                                     sim::Describe(HostCall::PushMatrix, {0}),
                                     sim::Describe(HostCall::Translate, {0, FloatBits(4.0f), FloatBits(height + 0.2f),
                                                                         FloatBits(-6.0f)}),
                                     sim::Describe(HostCall::RotateZ, {0, static_cast<uint32_t>(-0x2000)}),
                                     sim::Describe(HostCall::RotateX, {0, 0x0800}),
                                     sim::Describe(HostCall::Scale, {0, FloatBits(s), FloatBits(s), FloatBits(s)}),
                                     sim::Describe(HostCall::DrawShadow, {0x008C1230, FloatBits(s)}),
                                     sim::Describe(HostCall::PopMatrix, {1}),
                                 }));
    // Drawn under the whole placement, and nothing left pushed.
    const auto draws = host.EventsOf(HostCall::DrawShadow);
    // Stops the test before draws[0] is read from an empty list.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].state.matrixDepth, 1);
    // The product is written in call order. Swapping the two turns, or moving the translation
    // behind one, would give another matrix. A uniform scale commutes with turns, so its place
    // after them is really pinned by the transcript above.
    const sim::Matrix expected = sim::Matrix::Translation(4.0f, height + 0.2f, -6.0f) *
                                 sim::Matrix::RotationZ(-0x2000) * sim::Matrix::RotationX(0x0800) *
                                 sim::Matrix::Scaling(s, s, s);
    EXPECT_EQ(draws[0].state.transform, expected);
    EXPECT_EQ(host.MatrixDepth(), 0);
}

TEST_F(RingShadowTest, ScaleShrinksWithDistanceInSinglePrecision)
{
    const float height = 2.7f;
    // A negative distance puts the ring below the height. The negative shadowScale shows that the
    // sign passes through unclamped: -0.5 at 20 gives about -0.25.
    struct Case {
        float shadowScale;
        float distance;
    };
    // 0.5 at 40 above 2.7 is one where a double quotient rounds differently.
    const Case cases[] = {{0.5f, 0.0f}, {0.5f, 20.0f}, {0.5f, -20.0f}, {0.5f, 40.0f}, {0.7f, 13.7f}, {-0.5f, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shadowScale << " at " << c.distance);
        host.trace.clear();
        RingSprites.ShadowScale = c.shadowScale;
        // The sum is rounded to float, so y - height need not equal c.distance exactly.
        // ExpectedScale is therefore given the same y and height as the drawing code, not the
        // distance.
        const float y = height + c.distance;
        Shadow(host.NewEntity({0, y, 0}), height);
        // Compared as bits, so a result off by a single rounding step fails.
        const uint32_t s = FloatBits(ExpectedScale(c.shadowScale, y, height));
        const auto scales = host.EventsOf(HostCall::Scale);
        const auto draws = host.EventsOf(HostCall::DrawShadow);
        ASSERT_EQ(scales.size(), 1u);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(scales[0].args, (std::vector<uint32_t>{0, s, s, s}));
        EXPECT_EQ(draws[0].args[1], s) << "the same scale as HostScale";
    }
    // What the formula means: the base scale at the height, half at 20 either way.
    auto scaleAt = [&](float distance) {
        host.trace.clear();
        RingSprites.ShadowScale = 0.5f;
        // A height of 0 makes the ring's y the exact distance, with no rounding from a sum.
        Shadow(host.NewEntity({0, distance, 0}), 0.0f);
        return host.EventsOf(HostCall::DrawShadow).at(0).Float(1);
    };
    EXPECT_EQ(scaleAt(0.0f), 0.5f);
    EXPECT_EQ(scaleAt(20.0f), 0.25f);
    EXPECT_EQ(scaleAt(-20.0f), 0.25f);
    // The divisor is 40 * 0.05 + 1 = 3, so a third of the base scale is left.
    EXPECT_EQ(scaleAt(40.0f), 0.5f / 3.0f);
}

TEST_F(RingShadowTest, TurnsOnlyByTheAnglesThatAreSetZBeforeX)
{
    // An angle of zero must leave out its call altogether, not turn by zero. That makes six calls
    // with no angle set and eight with both.
    struct Case {
        int32_t angleX, angleZ;
        std::vector<HostCall> turns;
    };
    const Case cases[] = {
        {0, 0, {}},
        {0x100, 0, {HostCall::RotateX}},
        {0, 0x100, {HostCall::RotateZ}},
        {0x100, 0x200, {HostCall::RotateZ, HostCall::RotateX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.angleX << " z " << c.angleZ);
        host.trace.clear();
        sim::Entity& ring = host.NewEntity({1, 1, 1});
        ring.angleX = c.angleX;
        ring.angleZ = c.angleZ;
        Shadow(ring, 0.0f);
        // Only the middle of the sequence varies: the turns go between the translation and the
        // scale.
        std::vector<HostCall> expected = {HostCall::PrepareShadow, HostCall::PushMatrix, HostCall::Translate};
        expected.insert(expected.end(), c.turns.begin(), c.turns.end());
        expected.insert(expected.end(), {HostCall::Scale, HostCall::DrawShadow, HostCall::PopMatrix});
        EXPECT_EQ(host.Calls(), expected);
    }
}

TEST_F(RingShadowTest, PlacedAtTheHeightNotAtTheRing)
{
    // The ring lies below, above and far below the height of 10.3, yet the shadow's y stays at
    // 10.3 + 0.2 each time.
    for (float y : {0.0f, 35.0f, -12.5f}) {
        host.trace.clear();
        Shadow(host.NewEntity({2.0f, y, 3.0f}), 10.3f);
        const auto moves = host.EventsOf(HostCall::Translate);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].args, (std::vector<uint32_t>{0, FloatBits(2.0f), FloatBits(10.3f + 0.2f), FloatBits(3.0f)}));
    }
    // The shadow object is read at the call.
    host.trace.clear();
    host.shadowObject = 0x008C4440;
    Shadow(host.NewEntity(), 0.0f);
    EXPECT_EQ(host.EventsOf(HostCall::DrawShadow).at(0).args[0], 0x008C4440u);
}

}  // namespace
