// The texture stage states the draw pass switches, on a real Direct3D 8
// device: slots 62 and 63 of its method table are the stage state getter and
// setter, and the three filter states of stage 0 keep what is set.
#include "sim/d3d8/real_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

namespace d3d8 = sim::d3d8;

// Without a display there is no device; scripts/test.sh provides one and
// demands the test run.
std::unique_ptr<sim::RealDevice> MakeDeviceOrSkip(bool& skipped)
{
    skipped = false;
    const char* display = std::getenv("DISPLAY");
    if (!std::getenv("FLIPRINGS_REQUIRE_D3D8") && (!display || !*display)) {
        skipped = true;
        return nullptr;
    }
    return std::make_unique<sim::RealDevice>();
}

constexpr uint32_t FilterStates[] = {d3d8::StageMagFilter, d3d8::StageMinFilter, d3d8::StageMipFilter};

TEST(RealDevice, FreshDeviceFiltersPointWithoutMipmaps)
{
    bool skipped;
    const auto device = MakeDeviceOrSkip(skipped);
    if (skipped)
        GTEST_SKIP() << "no X display";
    EXPECT_EQ(device->GetTextureStageState(0, d3d8::StageMagFilter), d3d8::FilterPoint);
    EXPECT_EQ(device->GetTextureStageState(0, d3d8::StageMinFilter), d3d8::FilterPoint);
    EXPECT_EQ(device->GetTextureStageState(0, d3d8::StageMipFilter), d3d8::FilterNone);
}

TEST(RealDevice, StageZeroFilterStatesReadBackAsSetAndAlone)
{
    bool skipped;
    const auto device = MakeDeviceOrSkip(skipped);
    if (skipped)
        GTEST_SKIP() << "no X display";
    for (const uint32_t changed : FilterStates) {
        for (const uint32_t value : {d3d8::FilterLinear, d3d8::FilterPoint, d3d8::FilterLinear}) {
            uint32_t before[3], stageOne[3];
            for (int i = 0; i < 3; ++i) {
                before[i] = device->GetTextureStageState(0, FilterStates[i]);
                stageOne[i] = device->GetTextureStageState(1, FilterStates[i]);
            }
            device->SetTextureStageState(0, changed, value);
            for (int i = 0; i < 3; ++i) {
                const uint32_t expected = FilterStates[i] == changed ? value : before[i];
                EXPECT_EQ(device->GetTextureStageState(0, FilterStates[i]), expected)
                    << "stage 0 state " << FilterStates[i] << " after setting " << changed << " to " << value;
                EXPECT_EQ(device->GetTextureStageState(1, FilterStates[i]), stageOne[i])
                    << "stage 1 state " << FilterStates[i] << " after setting stage 0";
            }
        }
    }
}

}  // namespace
