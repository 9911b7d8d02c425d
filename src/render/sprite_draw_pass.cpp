#include "render/sprite_draw_pass.h"

#include "render/host.h"
#include "entry/options.h"
#include "sprites/sprite_set.h"

uint32_t SavedFilterStates[3] = {0, 0, 0};

namespace {

constexpr int32_t SpriteDrawFlags = 0x32;

// Saves stage 0's three filter states and sets each to FilterMode. Written
// out call by call: a loop over the three states costs more than the calls
// themselves.
FLIPRINGS_FORCE_INLINE void ApplySpriteFilter()
{
    DeviceGetTextureStageState(0, D3DTSS_MAGFILTER, &SavedFilterStates[0]);
    DeviceGetTextureStageState(0, D3DTSS_MINFILTER, &SavedFilterStates[1]);
    DeviceGetTextureStageState(0, D3DTSS_MIPFILTER, &SavedFilterStates[2]);
    const uint32_t filter = FilterMode;
    DeviceSetTextureStageState(0, D3DTSS_MAGFILTER, filter);
    DeviceSetTextureStageState(0, D3DTSS_MINFILTER, filter);
    DeviceSetTextureStageState(0, D3DTSS_MIPFILTER, filter);
}

// Writes the saved states back, in the order they were set.
FLIPRINGS_FORCE_INLINE void RestoreSpriteFilter()
{
    DeviceSetTextureStageState(0, D3DTSS_MAGFILTER, SavedFilterStates[0]);
    DeviceSetTextureStageState(0, D3DTSS_MINFILTER, SavedFilterStates[1]);
    DeviceSetTextureStageState(0, D3DTSS_MIPFILTER, SavedFilterStates[2]);
}

// Draws frame `frame` of the set's flip-book under the host's current
// transform. The frame is passed on unchecked: whoever queued it chose it
// within the set's frame table.
FLIPRINGS_FORCE_INLINE void SpriteDrawPass(SpriteSet& set, int32_t frame)
{
    ApplySpriteFilter();
    // The host's blending for sprites; left as it is afterwards, as the host
    // sets its own before its next draw.
    HostSetBlendMode(0, 8);
    HostSetBlendMode(1, 6);
    HostSetMaterialColor(set.ColorA, set.ColorR, set.ColorG, set.ColorB);
    HostDrawSprite3D(&set.sprite, frame, SpriteDrawFlags);
    HostResetMaterialColor();
    RestoreSpriteFilter();
}

}  // namespace

void HOST_CDECL DrawRingSprite(int32_t frame)
{
    SpriteDrawPass(RingSprites, frame);
}

void HOST_CDECL DrawEffectSprite(int32_t frame)
{
    SpriteDrawPass(EffectSprites, frame);
}
