#include "render/effect_display.h"

#include <cmath>

#include "render/host.h"
#include "entry/options.h"
#include "sprites/sprite_set.h"
#include "render/other_mods.h"
#include "render/sprite_draw_pass.h"

// The display routine alone: it calls only host routines, so this file is
// built for the host's stack (see CMakeLists.txt); the hook that reaches it,
// which throws and allocates, is in effect_hook.cpp.

namespace {

constexpr float EffectDrawDepth = -100000.0f;
constexpr int32_t EffectDrawFlags = 0x30;
constexpr uint8_t RetiredState = 3;

}  // namespace

void HOST_CDECL RingEffectDisplay(HostEntity* entity)
{
    // The first display looks at the five routines; after it, one test.
    if (!RedirectionsChecked) [[unlikely]]
        CheckRedirectionsOnce();
    if (HostIsPaused() == 0) {
        // Below 1 the clock would stand still or run backwards and the effect
        // would never end; it plays one flip-book frame per call instead.
        const int32_t increment = EffectSprites.FrameIncrement < 1 ? 1 : EffectSprites.FrameIncrement;
        entity->effectClock = 1.0f / static_cast<float>(increment) + entity->effectClock;
    }
    if (HostSkipDraw != 0)
        return;

    HostSetBlendMode(0, 8);
    HostSetBlendMode(1, 6);
    HostSetTextureList(&EffectSprites.textureList);

    const float count = static_cast<float>(EffectSprites.TextureCount);
    const float clock = entity->effectClock;
    if (count > clock && clock >= 0.0f) {
        // Worked out before the calls, so that nothing is kept across them.
        const int32_t frame = static_cast<int32_t>(clock);
        const HostVector3& position = entity->position;
        HostPushMatrix(HostPushSelector);
        HostTranslate(HostTransformSelector, position.x, position.y, position.z);
        HostQueueDrawCallback(&DrawEffectSprite, frame, EffectDrawDepth, EffectDrawFlags);
        HostPopMatrix(HostPopSelector);
        return;  // a clock below the count has not passed the end
    }
    // A clock that is not a number never passes the end; it is done all the
    // same, or the effect would stay for good.
    if (clock > count || std::isnan(clock))
        entity->state = RetiredState;
}
