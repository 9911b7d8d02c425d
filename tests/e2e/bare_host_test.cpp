// The bare simulated host that the benchmark measures the module on: every
// host routine a bare return, yet the module's whole path still runs, so the
// benchmark counts the work of a visible ring and a drawing effect.
#include "tests/e2e/ring_world.h"

namespace {

using namespace ring_world;
namespace address = sim::address;

using BareHost = RingWorldTest;

TEST_F(BareHost, RingsAndEffectsStillQueueTheirDrawsAndNothingIsRecorded)
{
    Start({.host = {.bare = true}});
    sim::Task& ring = host().PlaceRing(1.0f, 2.0f, 3.0f);
    sim::Entity& effect = host().NewEntity({4.0f, 5.0f, 6.0f});

    for (uint32_t routine : {address::RingDisplay1, address::RingDisplay2, address::RingDisplay3})
        ShowRing(ring, routine);
    ShowRingWithHeight(ring, 1.0f);
    ShowEffect(effect);
    host().EndFrame();

    EXPECT_EQ(host().BareRequestsRun(), 5u) << "four rings seen, one effect not paused";
    EXPECT_EQ(host().BareRequestsDropped(), 0u);
    EXPECT_EQ(effect.effectClock, 1.0f / 3.0f);
    EXPECT_EQ(host().frameCounter, 1);
    EXPECT_TRUE(host().trace.empty());
}

}  // namespace
