/*
 * Places the host's shadow at the given height under the ring, turned with the entity, inside one
 * matrix push and pop.
 */
#include "render/ring_shadow.h"

#include <cmath>

#include "entry/options.h"
#include "render/host.h"
#include "sprites/sprite_set.h"

constinit JumpHook ShadowDrawHook{{}, HostDrawShadowAddress, 0};

namespace {

constexpr float ShrinkPerUnit = 0.05f;
constexpr float ShadowLift = 0.2f;

}  // namespace

void DrawRingShadow(HostEntity* entity, float height)
{
    if (!ShadowEnabled)
        return;
    const HostVector3& position = entity->position;
    // The divisor is at least 1, so ShadowScale is the largest size: 0.5 at distance 20 gives 0.5
    // / 2 = 0.25.
    const float scale = RingSprites.ShadowScale / (std::fabs(position.y - height) * ShrinkPerUnit + 1.0f);

    HostPrepareShadow(entity);
    HostPushMatrix(HostPushSelector);
    HostTranslate(HostTransformSelector, position.x, height + ShadowLift, position.z);
    if (entity->angleZ != 0)
        HostRotateZ(HostTransformSelector, entity->angleZ);
    if (entity->angleX != 0)
        HostRotateX(HostTransformSelector, entity->angleX);
    HostScale(HostTransformSelector, scale, scale, scale);
    ShadowDrawHook.CallOriginal<HostDrawShadowFn>(HostShadowObject, scale);
    // Drops the shadow's transform, which would otherwise carry into whatever is drawn next.
    HostPopMatrix(HostPopSelector);
}
