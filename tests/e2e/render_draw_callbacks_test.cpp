// The loaded module's draw callbacks, run by the simulated host at the end of
// a frame as the host runs them.
#include "sim/host/host.h"
#include "sim/loader/loader.h"
#include "sim/loader/module.h"
#include "tests/probe/probe.h"
#include "tests/testbed/mod_folder.h"
#include "tests/testbed/probe_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using sim::HostCall;

uint32_t Address(const void* pointer)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

TEST(LoadedModuleDrawCallbacks, DrawTheirSetsFrameWithTheConfiguredFilter)
{
    sim::Host host;
    testbed::ModFolder folder;
    folder.Write("config.ini", "[Sprite Options]\nfilter=1\n");
    sim::Loader loader;
    loader.resolvedPath = folder.SpriteIniPath();
    sim::Module module(testbed::ProbeModuleName(), folder.Path());
    module.Init(folder.InitPath(), loader);
    const ModuleProbe* probe = &ProbeFromExport(module.Symbol(ProbeExportName));

    host.SetFilterStates(3, 4, 5);
    const uint32_t depth = sim::FloatBits(-100000.0f);
    sim::GuardedCall(sim::address::QueueDrawCallback, {Address(probe->drawRingSprite), 2, depth, 2});
    sim::GuardedCall(sim::address::QueueDrawCallback, {Address(probe->drawEffectSprite), 1, depth, 0x30});
    host.trace.clear();
    host.EndFrame();

    const auto draws = host.EventsOf(HostCall::DrawSprite3D);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].sprite.textureName, "ring2");
    EXPECT_EQ(draws[1].sprite.textureName, "eff_ring1");
    for (const sim::HostEvent& draw : draws) {
        EXPECT_EQ(draw.args[2], 0x32u);
        EXPECT_EQ(draw.state.filter[0], 2u);
        EXPECT_EQ(draw.state.filter[2], 2u);
        EXPECT_TRUE(draw.state.materialSet);
    }
    EXPECT_EQ(host.trace.size(), 2u * 15u) << "a callback run and fourteen calls each";
    EXPECT_EQ(host.StageState(0, 16), 3u);
    EXPECT_EQ(host.StageState(0, 17), 4u);
    EXPECT_EQ(host.StageState(0, 18), 5u);
    EXPECT_EQ(host.problems, std::vector<std::string>{});
}

}  // namespace
