// The host's own drop shadow beneath a ring, smaller the farther the ring is
// from the height it is cast onto.
#pragma once

#include "hooks/jump_hook.h"
#include "render/host.h"
#include "entry/options.h"
#include "sprites/sprite_set.h"

// Never installed: it only calls HostDrawShadow through CallOriginal. A
// constant, so that every call through it is the plain call it always is.
// It stays as the shadow routine's record, shown to the tests by the probe (2 instructions a ring).
inline constexpr JumpHook ShadowDrawHook{{}, HostDrawShadowAddress, 0};

namespace ring_shadow {
inline constexpr float ShrinkPerUnit = 0.05f;
inline constexpr float Lift = 0.2f;  // above the height it is cast onto
}  // namespace ring_shadow

// Does nothing when shadows are off. Folded into the ring displays, which
// call it for every visible ring.
FLIPRINGS_FORCE_INLINE void DrawRingShadow(HostEntity* entity, float height)
{
    if (!ShadowEnabled)
        return;
    const HostVector3& position = entity->position;
    // The distance without fabs: gcc clears the sign with a 16-byte vector
    // operation, and a routine holding one sets up a frame for realigning its
    // stack (five instructions a ring). a - b is exactly -(b - a), so for
    // every number the two agree to the bit.
    const float distance = position.y > height ? position.y - height : height - position.y;
    const float scale = RingSprites.ShadowScale / (distance * ring_shadow::ShrinkPerUnit + 1.0f);

    HostPrepareShadow(entity);
    HostPushMatrix(HostPushSelector);
    HostTranslate(HostTransformSelector, position.x, height + ring_shadow::Lift, position.z);
    if (entity->angleZ != 0)
        HostRotateZ(HostTransformSelector, entity->angleZ);
    if (entity->angleX != 0)
        HostRotateX(HostTransformSelector, entity->angleX);
    HostScale(HostTransformSelector, scale, scale, scale);
    ShadowDrawHook.CallOriginal<HostDrawShadowFn>(HostShadowObject, scale);
    HostPopMatrix(HostPopSelector);
}
