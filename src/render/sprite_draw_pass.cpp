#include "render/sprite_draw_pass.h"

#include "render/host.h"
#include "entry/options.h"
#include "sprites/sprite_set.h"

uint32_t SavedFilterStates[3] = {0, 0, 0};

namespace {

constexpr int32_t SpriteDrawFlags = 0x32;

// Written out call by call: a loop over the three states costs more than the
// calls themselves.
FLIPRINGS_FORCE_INLINE void SaveAndSetFilter()
{
    DeviceGetTextureStageState(0, D3DTSS_MAGFILTER, &SavedFilterStates[0]);
    DeviceGetTextureStageState(0, D3DTSS_MINFILTER, &SavedFilterStates[1]);
    DeviceGetTextureStageState(0, D3DTSS_MIPFILTER, &SavedFilterStates[2]);
    const uint32_t filter = FilterMode;
    DeviceSetTextureStageState(0, D3DTSS_MAGFILTER, filter);
    DeviceSetTextureStageState(0, D3DTSS_MINFILTER, filter);
    DeviceSetTextureStageState(0, D3DTSS_MIPFILTER, filter);
}

FLIPRINGS_FORCE_INLINE void PutFilterBack()
{
    DeviceSetTextureStageState(0, D3DTSS_MAGFILTER, SavedFilterStates[0]);
    DeviceSetTextureStageState(0, D3DTSS_MINFILTER, SavedFilterStates[1]);
    DeviceSetTextureStageState(0, D3DTSS_MIPFILTER, SavedFilterStates[2]);
}

FLIPRINGS_FORCE_INLINE void DrawPass(SpriteSet& set, int32_t frame)
{
    SaveAndSetFilter();
    // The host's blending for sprites; left as it is afterwards, as the host
    // sets its own before its next draw.
    HostSetBlendMode(0, 8);
    HostSetBlendMode(1, 6);
    HostSetMaterialColor(set.ColorA, set.ColorR, set.ColorG, set.ColorB);
    HostDrawSprite3D(&set.sprite, frame, SpriteDrawFlags);
    HostResetMaterialColor();
    PutFilterBack();
}

}  // namespace

void ApplySpriteFilter()
{
    SaveAndSetFilter();
}

void RestoreSpriteFilter()
{
    PutFilterBack();
}

void SpriteDrawPass(SpriteSet& set, int32_t frame)
{
    DrawPass(set, frame);
}

void HOST_CDECL DrawRingSprite(int32_t frame)
{
    DrawPass(RingSprites, frame);
}

void HOST_CDECL DrawEffectSprite(int32_t frame)
{
    DrawPass(EffectSprites, frame);
}
