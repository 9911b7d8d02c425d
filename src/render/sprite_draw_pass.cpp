#include "render/sprite_draw_pass.h"

#include "entry/options.h"
#include "render/host.h"
#include "sprites/sprite_set.h"

uint32_t SavedFilterStates[3] = {0, 0, 0};

namespace {

// In the order they are read, set and restored.
constexpr uint32_t FilterStateTypes[3] = {D3DTSS_MAGFILTER, D3DTSS_MINFILTER, D3DTSS_MIPFILTER};

constexpr int32_t SpriteDrawFlags = 0x32;

}  // namespace

void ApplySpriteFilter()
{
    for (int i = 0; i < 3; ++i)
        DeviceGetTextureStageState(0, FilterStateTypes[i], &SavedFilterStates[i]);
    for (uint32_t type : FilterStateTypes)
        DeviceSetTextureStageState(0, type, FilterMode);
}

void RestoreSpriteFilter()
{
    for (int i = 0; i < 3; ++i)
        DeviceSetTextureStageState(0, FilterStateTypes[i], SavedFilterStates[i]);
}

void SpriteDrawPass(SpriteSet& set, int32_t frame)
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

void HOST_CDECL DrawRingSprite(int32_t frame)
{
    SpriteDrawPass(RingSprites, frame);
}

void HOST_CDECL DrawEffectSprite(int32_t frame)
{
    SpriteDrawPass(EffectSprites, frame);
}
