/*
 * Fills one constant table with the addresses of the module's state, hooks and draw callbacks, and
 * hands it out through a single C export. It also lets one memory service refuse while statics are
 * constructed: one static object reads an environment variable and swaps an entry of ModuleMemory,
 * and a second, with a later priority, puts the saved table back. Whatever is constructed at
 * InitOrderStubs, between the two, meets the refusal.
 */
#include "probe.h"

#include "entry/options.h"
#include "platform/abi.h"
#include "platform/memory.h"
#include "render/effect_display.h"
#include "render/other_mods.h"
#include "render/ring_display.h"
#include "render/ring_shadow.h"
#include "render/sprite_draw_pass.h"
#include "sprites/sprite_set.h"

#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include "tests/support/allocation_gate.h"

#include <windows.h>
#endif

namespace {
const ModuleProbe Probe = {
    &FilterMode,
    &ShadowEnabled,
    &RingSprites,
    &EffectSprites,
    SavedFilterStates,
    &ShadowDrawHook,
    reinterpret_cast<const void*>(&DrawRingSprite),
    reinterpret_cast<const void*>(&DrawEffectSprite),
    RingDisplayHooks,
    &EffectHook,
    &Stubs,
    reinterpret_cast<const void*>(&RingDisplay),
    reinterpret_cast<const void*>(&RingDisplayWithHeight),
    reinterpret_cast<const void*>(&RingEffectDisplay),
    &ModuleMemory,
#if defined(_WIN32)
    &allocation_gate::Gate,
#else
    nullptr,
#endif
    &LookAtTargetsBeforeInstalling,
};
}  // namespace

extern "C" FLIPRINGS_EXPORT const ModuleProbe* FlipringsProbe()
{
    return &Probe;
}

// The load-time refusal: in force from just before the effect hook's call
// thunk is built until just after.
namespace {

bool RefuseProtection(void*, std::size_t)
{
    return false;
}

int32_t RefusePageSize()
{
    return 0;
}

void* RefusePages(std::size_t)
{
    return nullptr;
}

std::string LoadFault()
{
#if defined(_WIN32)
    char value[32] = {};
    const DWORD length = GetEnvironmentVariableA(ProbeLoadFaultVariable, value, sizeof value);
    // The call answers 0 for an unset variable and the size it needs when the buffer is too small,
    // so a value of 32 characters or more counts as no fault instead of being cut short.
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
#else
    const char* value = std::getenv(ProbeLoadFaultVariable);
    return value ? value : "";
#endif
}

struct LoadFaultScope {
    // Copied before the constructor body swaps an entry, since member initialisers run first.
    MemoryServices real = ModuleMemory;
    explicit LoadFaultScope(int)
    {
        const std::string fault = LoadFault();
        if (fault == "page")
            ModuleMemory.allocateExecutablePages = &RefusePages;
        else if (fault == "protect")
            ModuleMemory.makeCodeWritable = &RefuseProtection;
        else if (fault == "pagesize")
            ModuleMemory.querySystemPageSize = &RefusePageSize;
    }
};

LoadFaultScope LoadFaultStart FLIPRINGS_INIT_ORDER(InitOrderStubs - 1){0};

struct LoadFaultEnd {
    LoadFaultEnd() { ModuleMemory = LoadFaultStart.real; }
} LoadFaultEndAfterStubs FLIPRINGS_INIT_ORDER(InitOrderStubs + 1);

}  // namespace
