// The loaded module's draw pass with a real Direct3D 8 device as the host's
// device: the filter states it switches for the sprite and puts back are read
// from the device itself, so the method slots the module calls are checked
// against a real implementation rather than against the simulator's fakes.
#include "sim/d3d8/real_device.h"
#include "sim/host/host.h"
#include "sim/loader/loader.h"
#include "sim/loader/module.h"
#include "tests/probe/probe.h"
#include "tests/testbed/mod_folder.h"
#include "tests/testbed/probe_module.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace d3d8 = sim::d3d8;

using sim::HostCall;
using Filters = std::array<uint32_t, 3>;  // stage 0: magnification, minification, mip filter

constexpr uint32_t FilterStates[] = {d3d8::StageMagFilter, d3d8::StageMinFilter, d3d8::StageMipFilter};

uint32_t Address(const void* pointer)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

Filters ReadFilters(const sim::RealDevice& device)
{
    Filters filters{};
    for (int i = 0; i < 3; ++i)
        filters[i] = device.GetTextureStageState(0, FilterStates[i]);
    return filters;
}

struct FilterCase {
    const char* config;  // config.ini; none when null
    uint32_t filterMode;
};

const FilterCase FilterCases[] = {
    {nullptr, d3d8::FilterPoint},
    {"[Sprite Options]\nfilter=1\n", d3d8::FilterLinear},
};

TEST(RealDeviceDrawPass, SpriteDrawnWithFilterModeAndHostFiltersPutBack)
{
    if (!std::getenv("FLIPRINGS_REQUIRE_D3D8")) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no X display";
    }
    sim::RealDevice device;
    // Each of the host's values differs from one of the two modes in every
    // state, so neither mode can pass with a state left alone.
    const Filters hostFilters = {d3d8::FilterLinear, d3d8::FilterPoint, d3d8::FilterNone};
    for (int i = 0; i < 3; ++i)
        device.SetTextureStageState(0, FilterStates[i], hostFilters[i]);
    ASSERT_EQ(ReadFilters(device), hostFilters) << "the device does not keep the host's filters";

    for (const FilterCase& filterCase : FilterCases) {
        SCOPED_TRACE(filterCase.config ? filterCase.config : "no config.ini");
        sim::Host host;
        testbed::ModFolder folder;
        if (filterCase.config)
            folder.Write("config.ini", filterCase.config);
        sim::Loader loader;
        loader.resolvedPath = folder.SpriteIniPath();
        sim::Module module(testbed::ProbeModuleName(), folder.Path());
        module.Init(folder.InitPath(), loader);
        const ModuleProbe* probe = &ProbeFromExport(module.Symbol(ProbeExportName));
        ASSERT_EQ(*probe->filterMode, filterCase.filterMode);

        host.device = Address(device.Device());
        std::vector<Filters> duringDraws;
        host.duringSpriteDraw = [&](const sim::HostEvent&) { duringDraws.push_back(ReadFilters(device)); };
        const uint32_t depth = sim::FloatBits(-100000.0f);
        sim::GuardedCall(sim::address::QueueDrawCallback, {Address(probe->drawRingSprite), 2, depth, 2});
        sim::GuardedCall(sim::address::QueueDrawCallback, {Address(probe->drawEffectSprite), 1, depth, 0x30});
        host.trace.clear();
        host.EndFrame();

        const uint32_t mode = filterCase.filterMode;
        EXPECT_EQ(duringDraws, (std::vector<Filters>{{mode, mode, mode}, {mode, mode, mode}}));
        EXPECT_EQ(ReadFilters(device), hostFilters);
        EXPECT_EQ(host.EventsOf(HostCall::DrawSprite3D).size(), 2u);
        EXPECT_EQ(host.problems, std::vector<std::string>{});
        EXPECT_EQ(host.EventsOf(HostCall::UnexpectedDeviceCall).size(), 0u);
        host.device = host.FakeDevice(0);
    }
}

}  // namespace
