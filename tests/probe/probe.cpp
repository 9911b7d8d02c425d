#include "probe.h"

#include "entry/options.h"
#include "platform/abi.h"
#include "sprites/sprite_set.h"

namespace {
const ModuleProbe Probe = {
    &FilterMode,
    &ShadowEnabled,
    &RingSprites,
    &EffectSprites,
};
}  // namespace

extern "C" FLIPRINGS_EXPORT const ModuleProbe* FlipringsProbe()
{
    return &Probe;
}
