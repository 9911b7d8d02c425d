// The draw pass as the host runs it at the end of a frame.
#include "render_test_support.h"

namespace {

using sim::Describe;
using sim::FloatBits;
using sim::HostCall;

// Builds the transcript of one queued pass: the host's entry into the callback, then the pass's
// fourteen calls. Those are three filter reads, three writes of mode, two blend settings, the
// colour, the draw, the colour reset and three writes of prior. The tests queue a callback, end
// the frame and compare the host's trace with this list. In Direct3D 8, states 16, 17 and 18 are
// the magnification, minification and mip filters.
std::vector<std::string> PassTranscript(HostDrawCallbackFn* callback, int32_t frame, SpriteSet& set,
                                        uint32_t mode, const uint32_t prior[3])
{
    // The reads store straight into the module's SavedFilterStates, so these addresses are part of
    // the record. Both callbacks share the three slots, which works because a pass restores its
    // filters before the next one starts.
    const uint32_t saved[3] = {AddressOf(&SavedFilterStates[0]), AddressOf(&SavedFilterStates[1]),
                               AddressOf(&SavedFilterStates[2])};
    // The colour goes to the host alpha first, then red, green and blue.
    return {
        Describe(HostCall::DrawCallback, {AddressOf(reinterpret_cast<const void*>(callback)),
                                          static_cast<uint32_t>(frame)}),
        Describe(HostCall::GetTextureStageState, {0, 16, saved[0]}),
        Describe(HostCall::GetTextureStageState, {0, 17, saved[1]}),
        Describe(HostCall::GetTextureStageState, {0, 18, saved[2]}),
        Describe(HostCall::SetTextureStageState, {0, 16, mode}),
        Describe(HostCall::SetTextureStageState, {0, 17, mode}),
        Describe(HostCall::SetTextureStageState, {0, 18, mode}),
        Describe(HostCall::SetBlendMode, {0, 8}),
        Describe(HostCall::SetBlendMode, {1, 6}),
        Describe(HostCall::SetMaterialColor,
                 {FloatBits(set.ColorA), FloatBits(set.ColorR), FloatBits(set.ColorG), FloatBits(set.ColorB)}),
        Describe(HostCall::DrawSprite3D, {AddressOf(&set.sprite), static_cast<uint32_t>(frame), 0x32}),
        Describe(HostCall::ResetMaterialColor, {}),
        Describe(HostCall::SetTextureStageState, {0, 16, prior[0]}),
        Describe(HostCall::SetTextureStageState, {0, 17, prior[1]}),
        Describe(HostCall::SetTextureStageState, {0, 18, prior[2]}),
    };
}

class SpriteDrawPassTest : public RenderTest {};

TEST_F(SpriteDrawPassTest, MakesItsFourteenCallsInOrderAndPutsTheFilterBack)
{
    // Three different values, so a restore that mixed up the filters would show.
    const uint32_t prior[3] = {3, 4, 5};
    for (uint32_t mode : {FilterLinear, FilterPoint}) {
        SCOPED_TRACE(mode);
        host.trace.clear();
        FilterMode = mode;
        // Colours that tell the four apart, so their order shows.
        RingSprites.ColorA = 0.5f;
        RingSprites.ColorR = 0.25f;
        RingSprites.ColorG = 0.75f;
        RingSprites.ColorB = 0.125f;
        // Set again in each round, so the second mode does not depend on the first round's
        // restore.
        host.SetFilterStates(prior[0], prior[1], prior[2]);

        Queue(&DrawRingSprite, 2);
        // Queueing is itself a recorded call. Clearing here makes the transcript begin with the
        // host's entry into the callback.
        host.trace.clear();
        host.EndFrame();

        EXPECT_EQ(host.Transcript(), PassTranscript(&DrawRingSprite, 2, RingSprites, mode, prior));
        // Each event carries the host's state at the moment of the call. That shows which filters
        // were in force during the draw, which the final state after the frame no longer can.
        const auto draws = host.EventsOf(HostCall::DrawSprite3D);
        ASSERT_EQ(draws.size(), 1u);
        for (uint32_t filter : draws[0].state.filter)
            EXPECT_EQ(filter, mode) << "all three filters, the mip filter too, during the draw";
        EXPECT_EQ(host.StageState(0, 16), prior[0]);
        EXPECT_EQ(host.StageState(0, 17), prior[1]);
        EXPECT_EQ(host.StageState(0, 18), prior[2]);
    }
}

TEST_F(SpriteDrawPassTest, TwoPassesInARowSaveAndRestoreEachOnItsOwn)
{
    FilterMode = FilterLinear;
    // The 0 is deliberate input: a saved zero must be written back like any other value.
    const uint32_t prior[3] = {1, 3, 0};
    host.SetFilterStates(prior[0], prior[1], prior[2]);
    Queue(&DrawRingSprite, 1);
    Queue(&DrawEffectSprite, 3);
    host.trace.clear();
    host.EndFrame();

    // The passes run in the order they were queued, so the expected list is one transcript
    // followed by the other, both with the same prior filters.
    std::vector<std::string> expected = PassTranscript(&DrawRingSprite, 1, RingSprites, FilterLinear, prior);
    const auto second = PassTranscript(&DrawEffectSprite, 3, EffectSprites, FilterLinear, prior);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(host.Transcript(), expected);
    // The second pass read what the first had put back.
    const auto reads = host.EventsOf(HostCall::GetTextureStageState);
    ASSERT_EQ(reads.size(), 6u);
    // Each pass makes three reads, so index 3 is the first read of the second pass. Had the first
    // pass not restored its filters, FilterLinear would stand here.
    EXPECT_EQ(reads[3].state.filter[0], prior[0]);
    EXPECT_EQ(reads[3].state.filter[1], prior[1]);
    EXPECT_EQ(reads[3].state.filter[2], prior[2]);

    // The host changes its filters between frames: the next pass puts back
    // the new values, not those of the last frame.
    host.SetFilterStates(7, 6, 5);
    Queue(&DrawEffectSprite, 0);
    host.EndFrame();
    EXPECT_EQ(host.StageState(0, 16), 7u);
    EXPECT_EQ(host.StageState(0, 17), 6u);
    EXPECT_EQ(host.StageState(0, 18), 5u);
}

TEST_F(SpriteDrawPassTest, DefaultColourIsOneFourTimes)
{
    Queue(&DrawRingSprite, 0);
    Queue(&DrawEffectSprite, 0);
    host.EndFrame();
    // The sets hold their defaults from SetUp, so each of the four arguments must be the bits of
    // 1.0f, 0x3F800000.
    const auto colours = host.EventsOf(HostCall::SetMaterialColor);
    ASSERT_EQ(colours.size(), 2u);
    for (const sim::HostEvent& colour : colours)
        EXPECT_EQ(colour.args, (std::vector<uint32_t>(4, FloatBits(1.0f))));
    // The colour is the host's own again once the sprite is drawn.
    EXPECT_FALSE(host.State().materialSet);
}

TEST_F(SpriteDrawPassTest, FrameReachesTheDrawUnchangedWithItsFlags)
{
    for (int32_t frame : {0, 3}) {
        host.trace.clear();
        Queue(&DrawRingSprite, frame);
        host.EndFrame();
        const auto draws = host.EventsOf(HostCall::DrawSprite3D);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].args,
                  (std::vector<uint32_t>{AddressOf(&RingSprites.sprite), static_cast<uint32_t>(frame), 0x32u}));
        // The host picks the texture by frame number, so frame 3 must come out as ring3. This
        // checks the sprite's texture list as well as the argument.
        EXPECT_EQ(draws[0].sprite.textureName, "ring" + std::to_string(frame));
        EXPECT_EQ(draws[0].state.material[0], 1.0f);
    }
}

TEST_F(SpriteDrawPassTest, DrawsUnderTheTransformOfTheQueueing)
{
    // The queued draw must keep the transform in force when it was queued, with its origin at (1,
    // 2, 3). Drawn under the transform current at EndFrame, it would land at (11, 2, 3).
    sim::GuardedCall(sim::address::Translate, {FloatBits(1), FloatBits(2), FloatBits(3)}, 0x5E5E5E5E, 0);
    Queue(&DrawEffectSprite, 1);
    sim::GuardedCall(sim::address::Translate, {FloatBits(10), FloatBits(0), FloatBits(0)}, 0x5E5E5E5E, 0);
    host.EndFrame();
    const auto draws = host.EventsOf(HostCall::DrawSprite3D);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].state.transform.Origin(), (sim::Vec3{1, 2, 3}));
    EXPECT_EQ(draws[0].sprite.textureName, "eff_ring1");
}

TEST_F(SpriteDrawPassTest, ReadsTheDevicePointerBeforeEveryDeviceCall)
{
    // The host's device moves after every call; a pointer kept from an
    // earlier call would reach the old one and be reported.
    host.swapDeviceAfterEachCall = true;
    FilterMode = FilterLinear;
    host.SetFilterStates(3, 4, 5);
    Queue(&DrawRingSprite, 0);
    host.EndFrame();
    // Three writes of the mode and three restores, all of which must arrive although the device
    // has moved in between. A call to an old device is caught by TearDown's check of
    // host.problems.
    EXPECT_EQ(host.EventsOf(HostCall::SetTextureStageState).size(), 6u);
    EXPECT_EQ(host.StageState(0, 18), 5u);
}

}  // namespace
