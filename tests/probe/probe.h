// A window on the loaded module's state, exported only by the probe build of
// the module. Tests read through it; the shipped module has no such export.
#pragma once

#include <cstdint>

struct SpriteSet;
struct JumpHook;

struct ModuleProbe {
    const uint32_t* filterMode;
    const bool* shadowEnabled;
    const SpriteSet* ringSprites;
    const SpriteSet* effectSprites;
    const uint32_t* savedFilterStates;  // the draw pass's three slots
    const JumpHook* shadowDrawHook;
    const void* drawRingSprite;         // the draw callbacks, as they are queued
    const void* drawEffectSprite;
};

using ModuleProbeFn = const ModuleProbe* (*)();
