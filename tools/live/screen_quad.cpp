/*
 * Turns draw items into four screen vertices for the device. SpriteQuad takes an upright rectangle
 * from the preview and passes it through Argb and RectQuad, while ShadowQuad projects its four
 * corners one by one. The quad is for drawing only after a true result: ShadowQuad may have filled
 * some corners before it fails.
 */
#include "live/screen_quad.h"

#include <cmath>

namespace live {

uint32_t Argb(const preview::Tint& tint)
{
    // Clamped before scaling, so no channel spills into its neighbour; 0.5 gives 127.5, rounded to
    // 128.
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255)); };
    return byte(tint.a) << 24 | byte(tint.r) << 16 | byte(tint.g) << 8 | byte(tint.b);
}

ScreenQuad RectQuad(const preview::ScreenRect& rect, uint32_t colour, float u0, float v0, float u1, float v1)
{
    // Half a pixel back: pixel centres lie on whole coordinates.
    const float left = rect.left - 0.5f, right = rect.right - 0.5f, top = rect.top - 0.5f,
                bottom = rect.bottom - 0.5f;
    // The same 1/depth at each corner keeps the texture flat, without perspective.
    return {{{left, top, 0.5f, 1, colour, u0, v0},
             {right, top, 0.5f, 1, colour, u1, v0},
             {left, bottom, 0.5f, 1, colour, u0, v1},
             {right, bottom, 0.5f, 1, colour, u1, v1}}};
}

bool SpriteQuad(const preview::Camera& camera, const preview::DrawItem& sprite, ScreenQuad& quad)
{
    preview::ScreenRect rect;
    if (!preview::SpriteRect(camera, sprite, rect))
        return false;
    const sim::SpriteFrameView& frame = sprite.frame;
    quad = RectQuad(rect, Argb(sprite.colour), frame.u0 / 255.0f, frame.v0 / 255.0f, frame.u1 / 255.0f,
                    frame.v1 / 255.0f);
    return true;
}

bool ShadowQuad(const preview::Camera& camera, const preview::DrawItem& shadow, ScreenQuad& quad)
{
    const float r = preview::ShadowRadius;
    const sim::Vec3 corners[4] = {{-r, 0, -r}, {r, 0, -r}, {-r, 0, r}, {r, 0, r}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        float x, y, depth;
        if (!camera.Project(shadow.transform.Apply(corners[i]), x, y, depth))
            return false;
        quad[i] = {x - 0.5f, y - 0.5f, 0.5f, 1 / depth, 0xFFFFFFFF, uv[i][0], uv[i][1]};
    }
    return true;
}

}  // namespace live
