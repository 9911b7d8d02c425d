// The draw callbacks the host runs for queued sprites, and their common body:
// stage 0's texture filter switched to FilterMode for the one draw and put
// back afterwards, the set's blending and colour, one frame of its sprite.
#pragma once

#include <cstdint>

#include "platform/abi.h"

// Stage 0's magnification, minification and mip filter as read at the start
// of the latest pass. One set for the whole module, so passes must not nest
// (the host runs its callbacks one after another).
extern uint32_t SavedFilterStates[3] FLIPRINGS_HIDDEN;

// The callbacks handed to HostQueueDrawCallback; the host calls them with the
// argument queued with them, the frame index. Each is the common pass
// (sprite_draw_pass.cpp) folded in whole, on its own set.
void HOST_CDECL DrawRingSprite(int32_t frame);
void HOST_CDECL DrawEffectSprite(int32_t frame);
