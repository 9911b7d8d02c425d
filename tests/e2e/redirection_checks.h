// What start-up left at the five redirected host routines, checked three
// ways: the hook records, the bytes at each target, and what runs when the
// host calls each one (the module's replacement, or the host's own code).
#pragma once

#include "tests/e2e/ring_world.h"

#include "hooks/jump_hook.h"
#include "hooks/register_argument_hook.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace redirection_checks {

using ring_world::Address;
using ring_world::BranchDestination;
using ring_world::CodeAt;
using ring_world::RedirectedTargets;

using Code = std::vector<uint8_t>;

// A code address as the module's messages write it.
inline std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

inline Code BytesAt(uint32_t at, std::size_t count)
{
    return Code(CodeAt(at), CodeAt(at) + count);
}

// The five targets' first bytes, in the order Init redirects them.
inline std::array<Code, 5> TargetBytes()
{
    std::array<Code, 5> bytes;
    for (std::size_t i = 0; i < 5; ++i)
        bytes[i] = BytesAt(RedirectedTargets[i], 5);
    return bytes;
}

// The first `ringHooks` ring hooks and, if `effectHooked`, the effect hook
// are in place, and nothing else was patched: `hostCode` is what the five
// targets held before Init. Ends with a frame, so queued draws run too.
inline void ExpectRedirected(ring_world::World& world, std::size_t ringHooks, bool effectHooked,
                             const std::array<Code, 5>& hostCode)
{
    using sim::HostCall;
    const ModuleProbe& p = world.Probe();
    const uint32_t replacements[4] = {Address(p.ringDisplay), Address(p.ringDisplay), Address(p.ringDisplay),
                                      Address(p.ringDisplayWithHeight)};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(Hex(RedirectedTargets[i]));
        const JumpHook& hook = p.ringDisplayHooks[i];
        if (i < ringHooks) {
            EXPECT_EQ(hook.replacement, replacements[i]);
            EXPECT_EQ(*CodeAt(RedirectedTargets[i]), 0xE9);
            EXPECT_EQ(BranchDestination(RedirectedTargets[i]), replacements[i]);
        } else {
            EXPECT_EQ(hook.replacement, 0u);
            EXPECT_EQ(BytesAt(RedirectedTargets[i], 5), hostCode[i]) << "host code changed";
        }
    }
    EXPECT_EQ(p.effectHook->Hooked(), effectHooked);
    if (!effectHooked) {
        EXPECT_EQ(BytesAt(sim::address::EffectDisplay, 5), hostCode[4]) << "host code changed";
    }

    // The host calls each routine. With nothing visible and the game paused,
    // a replacement's first call is the visibility or pause check; the host's
    // own code records that it ran.
    sim::Host& host = world.host;
    host.visible = false;
    host.paused = true;
    sim::Task& ring = host.PlaceRing(1.0f, 2.0f, 3.0f);
    const uint32_t t = Address(&ring);
    const uint32_t e = Address(ring.entity);
    const std::string moduleRing =
        sim::Describe(HostCall::IsVisible, {Address(&ring.entity->x), sim::FloatBits(40.0f)});
    const std::string moduleEffect = sim::Describe(HostCall::IsPaused, {});
    const std::string expected[5] = {
        ringHooks > 0 ? moduleRing : sim::Describe(HostCall::OriginalRingDisplay1, {t}),
        ringHooks > 1 ? moduleRing : sim::Describe(HostCall::OriginalRingDisplay2, {t}),
        ringHooks > 2 ? moduleRing : sim::Describe(HostCall::OriginalRingDisplay3, {t}),
        ringHooks > 3 ? moduleRing
                      : sim::Describe(HostCall::OriginalRingDisplayWithHeight, {t, sim::FloatBits(5.0f)}),
        effectHooked ? moduleEffect : sim::Describe(HostCall::OriginalEffectDisplay, {e}),
    };
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(Hex(RedirectedTargets[i]));
        host.trace.clear();
        if (i < 3) {
            host.CallRingDisplay(RedirectedTargets[i], ring);
        } else if (i == 3) {
            host.CallRingDisplayWithHeight(ring, 5.0f);
        } else {
            const sim::GuardedCallResult result = host.CallEffectDisplay(*ring.entity);
            EXPECT_EQ(result.esiAfter, e) << "the host's ESI came back changed";
        }
        const std::vector<std::string> calls = host.Transcript();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), expected[i]);
    }
    host.EndFrame();
}

}  // namespace redirection_checks
