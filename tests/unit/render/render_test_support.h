// The module's drawing code against the simulated host: the host is mapped
// at its addresses, the module's options and sprite sets are set directly,
// and whatever the host would enter is entered through the guarded caller.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "entry/options.h"
#include "ini/ini_file.h"
#include "render/host.h"
#include "render/sprite_draw_pass.h"
#include "sim/host/host.h"
#include "sprites/sprite_set.h"

inline uint32_t AddressOf(const void* pointer)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

class RenderTest : public ::testing::Test {
protected:
    sim::Host host;

    void SetUp() override
    {
        FilterMode = FilterPoint;
        ShadowEnabled = true;
        ResetSprites();
        LoadSpriteSets(IniFile{});  // every setting at its default
        for (uint32_t& slot : SavedFilterStates)
            slot = 0;
    }

    void TearDown() override
    {
        EXPECT_EQ(host.problems, std::vector<std::string>{});
        ResetSprites();
        FilterMode = 0;
        ShadowEnabled = true;
    }

    // As a display routine queues a sprite; it runs at EndFrame.
    void Queue(HostDrawCallbackFn* callback, int32_t frame)
    {
        sim::GuardedCall(sim::address::QueueDrawCallback,
                         {AddressOf(reinterpret_cast<const void*>(callback)), static_cast<uint32_t>(frame),
                          sim::FloatBits(-100000.0f), 2});
    }

private:
    static void ResetSprites()
    {
        RingSprites = SpriteSet{};
        EffectSprites = SpriteSet{};
    }
};
