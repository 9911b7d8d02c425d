#include "render/ring_display.h"

#include "render/host.h"
#include "entry/options.h"
#include "sprites/sprite_set.h"
#include "render/other_mods.h"
#include "render/ring_shadow.h"
#include "render/sprite_draw_pass.h"

constinit JumpHook RingDisplayHooks[RingDisplayHookCount] = {
    {{}, HostRingDisplayAddresses[0], 0},
    {{}, HostRingDisplayAddresses[1], 0},
    {{}, HostRingDisplayAddresses[2], 0},
    {{}, HostRingDisplayWithHeightAddress, 0},
};

namespace {

constexpr float VisibilityRadius = 40.0f;
// A ring's shadow falls this far above its own vertical scale.
constexpr float ShadowAboveScale = 0.4f;
// The routine with a height shows its ring this far above the entity.
constexpr float SpriteLiftWithHeight = 3.44f;
// In front of everything else the host queues.
constexpr float RingDrawDepth = -100000.0f;
constexpr int32_t RingDrawFlags = 2;

// Queues the ring's sprite under a transform of its own, at the entity's
// position or, for the routine with a height, lifted above it. The position
// goes to the host as read, so the unlifted sprite needs no arithmetic.
template <bool Lifted>
FLIPRINGS_FORCE_INLINE void QueueRingSprite(const HostEntity& entity)
{
    const int32_t count = RingSprites.TextureCount;
    // A flip-book without frames has nothing to show.
    if (count < 1)
        return;
    const int32_t frame = RingAnimationFrame(HostFrameCounter, RingSprites.FrameIncrement, count);
    HostSetTextureList(&RingSprites.textureList);
    HostPushMatrix(HostPushSelector);
    const HostVector3& position = entity.position;
    HostTranslate(HostTransformSelector, position.x, Lifted ? position.y + SpriteLiftWithHeight : position.y,
                  position.z);
    HostQueueDrawCallback(&DrawRingSprite, frame, RingDrawDepth, RingDrawFlags);
    HostPopMatrix(HostPopSelector);
}

// Both routines the host enters for a ring: the first display's look at
// the five routines (after it, one test), the host's own tests, then the
// shadow (at `height` for the routine with one, else just above the ring's
// vertical scale) and the sprite.
template <bool WithHeight>
FLIPRINGS_FORCE_INLINE void DisplayRing(HostTask* task, float height)
{
    if (!RedirectionsChecked) [[unlikely]]
        CheckRedirectionsOnce();
    if (HostSkipDraw != 0)
        return;
    HostEntity* const entity = task->entity;
    if (HostIsVisible(&entity->position, VisibilityRadius) == 0)
        return;
    DrawRingShadow(entity, WithHeight ? height : entity->scaleY + ShadowAboveScale);
    QueueRingSprite<WithHeight>(*entity);
}

}  // namespace

int32_t RingAnimationFrame(int32_t counter, int32_t frameIncrement, int32_t textureCount)
{
    const int32_t increment = frameIncrement < 1 ? 1 : frameIncrement;
    if (counter >= 0)
        return counter / increment % textureCount;
    // Floored, so that the cycle runs on below 0 as above it.
    int32_t step = counter / increment;
    if (counter % increment != 0)
        --step;
    const int32_t frame = step % textureCount;
    return frame < 0 ? frame + textureCount : frame;
}

void HOST_CDECL RingDisplay(HostTask* task)
{
    DisplayRing<false>(task, 0.0f);
}

void HOST_CDECL RingDisplayWithHeight(HostTask* task, float height)
{
    DisplayRing<true>(task, height);
}

void InstallRingDisplayHooks()
{
    RingDisplayHooks[0].Install(&RingDisplay);
    RingDisplayHooks[1].Install(&RingDisplay);
    RingDisplayHooks[2].Install(&RingDisplay);
    RingDisplayHooks[3].Install(&RingDisplayWithHeight);
}
