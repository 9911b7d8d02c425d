// What the live window hands the device to draw: a quad of vertices already
// on the screen, for a sprite, the shadow disc or a picture. Made here from
// the draw list, apart from the device, so every build tests it.
#pragma once

#include "preview/draw_list.h"
#include "preview/render.h"

#include <array>
#include <cstdint>

namespace live {

// Position in pixels (pixel centres at whole coordinates), depth, 1/depth
// for perspective-correct texturing, colour (ARGB), texture coordinates.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);

// Two triangles as a strip: top left, top right, bottom left, bottom right.
using ScreenQuad = std::array<ScreenVertex, 4>;

// The colour as a vertex carries it, each channel clamped to 0-1.
uint32_t Argb(const preview::Tint& tint);

// A rectangle of pixels [left, right) x [top, bottom), its texture's
// coordinates u0..u1 and v0..v1 over it: each texel lands on one pixel
// when the sizes agree.
ScreenQuad RectQuad(const preview::ScreenRect& rect, uint32_t colour, float u0, float v0, float u1, float v1);

// A sprite as the host draws it: the preview's rectangle for it, the
// frame's texture coordinates (0-255 in the host) and the material colour.
// False when it has no place on the screen.
bool SpriteQuad(const preview::Camera& camera, const preview::DrawItem& sprite, ScreenQuad& quad);

// The shadow: the square about the disc (ShadowRadius each way on the
// floor under the transform), each corner projected, with 1/depth so that
// the disc's texture lies in perspective. False when a corner is not in
// front of the camera.
bool ShadowQuad(const preview::Camera& camera, const preview::DrawItem& shadow, ScreenQuad& quad);

}  // namespace live
