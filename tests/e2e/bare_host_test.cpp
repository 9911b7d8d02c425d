// The bare simulated host that the benchmark measures the module on: every
// host routine a bare return, yet the module's whole path still runs, so the
// benchmark counts the work of a visible ring and a drawing effect.
#include "sim/host/host.h"
#include "sim/loader/loader.h"
#include "sim/loader/module.h"
#include "tests/testbed/bare_host.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

namespace address = sim::address;

uint32_t Word(const void* pointer)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

struct BareWorld {
    testbed::BareHost host;  // first: Init writes into its routines
    testbed::ModFolder folder;
    sim::Loader loader;
    sim::Module module{sim::Module::ShippedName(), folder.Path()};

    BareWorld()
    {
        loader.resolvedPath = folder.SpriteIniPath();
        module.Init(folder.InitPath(), loader);
    }
};

TEST(BareHost, RingsAndEffectsStillQueueTheirDrawsAndTheCallbacksRun)
{
    BareWorld world;
    sim::Task& ring = world.host.PlaceRing(1.0f, 2.0f, 3.0f);
    sim::Entity& effect = world.host.NewEntity({4.0f, 5.0f, 6.0f});

    for (uint32_t routine : {address::RingDisplay1, address::RingDisplay2, address::RingDisplay3})
        sim::GuardedCall(routine, {Word(&ring)});
    sim::GuardedCall(address::RingDisplayWithHeight, {Word(&ring), sim::FloatBits(1.0f)});
    const sim::GuardedCallResult shown = sim::GuardedCall(address::EffectDisplay, {}, Word(&effect));
    world.host.EndFrame();

    EXPECT_EQ(world.host.RequestsRun(), 5u) << "four rings seen, one effect not paused";
    EXPECT_EQ(world.host.RequestsDropped(), 0u);
    EXPECT_EQ(effect.effectClock, 1.0f / 3.0f);
    EXPECT_EQ(shown.esiAfter, Word(&effect));
    EXPECT_EQ(world.host.frameCounter, 1);
}

// The host's counter is unsigned arithmetic in a signed global: past its
// largest value it goes on from the smallest (and under UBSan an int
// increment there would stop the test).
TEST(BareHost, FrameCounterWrapsPastItsLargestValue)
{
    testbed::BareHost host;
    host.frameCounter = std::numeric_limits<int32_t>::max();
    host.EndFrame();
    EXPECT_EQ(host.frameCounter, std::numeric_limits<int32_t>::min());
    host.EndFrame();
    EXPECT_EQ(host.frameCounter, std::numeric_limits<int32_t>::min() + 1);
}

TEST(BareHost, IsTheOnlyHostWhileItLives)
{
    testbed::BareHost host;
    EXPECT_THROW(testbed::BareHost second, std::logic_error);
    EXPECT_THROW(sim::Host third, std::logic_error);
}

}  // namespace
