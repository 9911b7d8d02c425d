// The host's shadow object: a soft dark disc lying flat on the floor. The
// preview's rasteriser fills it pixel by pixel and the live window draws it
// as a texture on the floor; both by the one falloff here.
#pragma once

#include "base/image/image.h"

namespace preview {

// The disc's radius at scale 1, and how dark its middle is.
inline constexpr float ShadowRadius = 6.0f;
inline constexpr float ShadowOpacity = 0.55f;

// The disc's alpha at `r` radii from its centre: ShadowOpacity out to 0.35,
// then a smooth fade to none at the rim; none beyond it.
float ShadowAlpha(float r);

// The disc as a black picture `size` pixels square, each pixel's alpha
// the disc's at its centre.
base::Image ShadowDisc(int size = 64);

}  // namespace preview
