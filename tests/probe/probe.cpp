#include "probe.h"

#include "entry/options.h"
#include "platform/abi.h"
#include "render/effect_display.h"
#include "render/ring_display.h"
#include "render/ring_shadow.h"
#include "render/sprite_draw_pass.h"
#include "sprites/sprite_set.h"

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
};
}  // namespace

extern "C" FLIPRINGS_EXPORT const ModuleProbe* FlipringsProbe()
{
    return &Probe;
}
