// A window on the loaded module's state, exported only by the probe build of
// the module. Tests read through it; the shipped module has no such export.
#pragma once

#include <cstdint>
#include <stdexcept>

struct SpriteSet;
struct JumpHook;
class StubPool;
struct MemoryServices;
namespace allocation_gate {
struct State;
}
template <uintptr_t Target>
class RegisterArgumentHook;

struct ModuleProbe {
    const uint32_t* filterMode;
    const bool* shadowEnabled;
    const SpriteSet* ringSprites;
    const SpriteSet* effectSprites;
    const uint32_t* savedFilterStates;  // the draw pass's three slots
    const JumpHook* shadowDrawHook;
    const void* drawRingSprite;         // the draw callbacks, as they are queued
    const void* drawEffectSprite;
    const JumpHook* ringDisplayHooks;   // four, in the order Init installs them
    const RegisterArgumentHook<0x0044F7A0>* effectHook;
    const StubPool* stubs;
    const void* ringDisplay;            // the replacements the redirections reach
    const void* ringDisplayWithHeight;
    const void* ringEffectDisplay;
    // The memory services code patching goes through; a test may swap any
    // entry for one that refuses.
    MemoryServices* memory;
    // The module's own allocation gate where it has one (Windows: the module
    // carries its C++ runtime); null where the process's gate serves.
    allocation_gate::State& (*allocationGate)();
    // The look at the five host routines that Init takes before it writes
    // anything (the benchmark times it); false: another copy is active.
    bool (*lookAtTargets)() noexcept;
};

// A refusal while the module loads, before a test can reach the table: set
// FLIPRINGS_PROBE_LOAD_FAULT to "page", "protect" or "pagesize" before
// loading, and that service refuses while the statics are built. The real
// one is back in the table before the loader can call Init.
inline constexpr const char* ProbeLoadFaultVariable = "FLIPRINGS_PROBE_LOAD_FAULT";

using ModuleProbeFn = const ModuleProbe* (*)();

inline constexpr const char* ProbeExportName = "FlipringsProbe";

// The probe of a loaded probe module, given what its export lookup found.
inline const ModuleProbe& ProbeFromExport(void* exported)
{
    if (!exported)
        throw std::runtime_error("the module exports no FlipringsProbe");
    return *reinterpret_cast<ModuleProbeFn>(exported)();
}
