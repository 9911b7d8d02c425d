// The module's own data that the display routines and draw callbacks read
// on every call: the options and the sprite sets.
//
// Hidden visibility covers definitions only. Declared as they are elsewhere,
// these would be reached through the global offset table in a position-
// independent build, one load more per use; declared again here as the
// module's own, they are reached directly.
#pragma once

#include <cstdint>

#include "entry/options.h"
#include "sprites/sprite_set.h"

#if defined(__GNUC__) && !defined(_WIN32)
extern SpriteSet RingSprites __attribute__((visibility("hidden")));
extern SpriteSet EffectSprites __attribute__((visibility("hidden")));
extern uint32_t FilterMode __attribute__((visibility("hidden")));
extern bool ShadowEnabled __attribute__((visibility("hidden")));
#endif
