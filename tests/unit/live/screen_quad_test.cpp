// What the live window hands the device: a sprite's quad from its rectangle,
// frame and colour, and the shadow's square on the floor in perspective.
#include "live/screen_quad.h"
#include "preview/shadow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Looking from 100 in front of the origin straight at it: a point at
// depth d lands focal/d pixels a unit from the centre, x to the right and
// y up the picture.
const preview::Camera Straight({0, 0, 100}, {0, 0, 0}, 100, 480, 215);

void ExpectVertex(const live::ScreenVertex& vertex, float x, float y, float rhw, uint32_t colour, float u, float v)
{
    EXPECT_NEAR(vertex.x, x, 1e-3f);
    EXPECT_NEAR(vertex.y, y, 1e-3f);
    EXPECT_EQ(vertex.z, 0.5f);
    EXPECT_NEAR(vertex.rhw, rhw, 1e-6f);
    EXPECT_EQ(vertex.colour, colour);
    EXPECT_NEAR(vertex.u, u, 1e-6f);
    EXPECT_NEAR(vertex.v, v, 1e-6f);
}

TEST(ScreenQuad, ASpritesQuadIsItsRectangleWithItsFramesCoordinatesAndColour)
{
    preview::DrawItem sprite;
    sprite.transform = sim::Matrix::Translation(10, 0, 0);
    sprite.position = {2, 3, 0};  // at depth 100: (492, 212)
    sprite.frame.width = 20;
    sprite.frame.height = 10;
    sprite.frame.centerX = 5;
    sprite.frame.centerY = 2;
    sprite.frame.u0 = 0;
    sprite.frame.u1 = 255;
    sprite.frame.v0 = 51;
    sprite.frame.v1 = 204;
    sprite.scaleX = 2;
    sprite.scaleY = 3;
    sprite.colour = {1, 0.5f, -1, 2};  // clamped to 0-1
    live::ScreenQuad quad;
    ASSERT_TRUE(live::SpriteQuad(Straight, sprite, quad));
    // 492 - 5 * 2 to 492 + 15 * 2 across, 212 - 2 * 3 to 212 + 8 * 3 down,
    // half a pixel back.
    const uint32_t colour = 0xFF8000FF;
    ExpectVertex(quad[0], 481.5f, 205.5f, 1, colour, 0, 0.2f);
    ExpectVertex(quad[1], 521.5f, 205.5f, 1, colour, 1, 0.2f);
    ExpectVertex(quad[2], 481.5f, 235.5f, 1, colour, 0, 0.8f);
    ExpectVertex(quad[3], 521.5f, 235.5f, 1, colour, 1, 0.8f);

    sprite.position = {0, 0, 200};  // behind the camera
    EXPECT_FALSE(live::SpriteQuad(Straight, sprite, quad));
}

TEST(ScreenQuad, TheShadowsCornersLieInPerspectiveWithOneOverDepth)
{
    preview::DrawItem shadow;
    shadow.kind = preview::DrawItem::Kind::Shadow;
    shadow.transform = sim::Matrix::Translation(0, -10, 0);
    live::ScreenQuad quad;
    ASSERT_TRUE(live::ShadowQuad(Straight, shadow, quad));
    const float r = preview::ShadowRadius;
    // The far edge (z = -r, depth 100 + r) narrower and nearer the horizon
    // than the near one (depth 100 - r).
    const float far = 100 + r, near = 100 - r;
    ExpectVertex(quad[0], 480 - 100 * r / far - 0.5f, 215 + 100 * 10 / far - 0.5f, 1 / far, 0xFFFFFFFF, 0, 0);
    ExpectVertex(quad[1], 480 + 100 * r / far - 0.5f, 215 + 100 * 10 / far - 0.5f, 1 / far, 0xFFFFFFFF, 1, 0);
    ExpectVertex(quad[2], 480 - 100 * r / near - 0.5f, 215 + 100 * 10 / near - 0.5f, 1 / near, 0xFFFFFFFF, 0, 1);
    ExpectVertex(quad[3], 480 + 100 * r / near - 0.5f, 215 + 100 * 10 / near - 0.5f, 1 / near, 0xFFFFFFFF, 1, 1);

    shadow.transform = sim::Matrix::Translation(0, -10, 100);  // the near edge behind the camera
    EXPECT_FALSE(live::ShadowQuad(Straight, shadow, quad));
}

// The disc the live window lays on the floor is the preview's: dark in the
// middle, fading to clear at the rim.
TEST(ScreenQuad, TheShadowDiscIsThePreviewsFalloff)
{
    const base::Image disc = preview::ShadowDisc(64);
    ASSERT_EQ(disc.width, 64);
    EXPECT_EQ(disc.At(32, 32).a, static_cast<uint8_t>(std::lround(preview::ShadowOpacity * 255)));
    EXPECT_EQ(disc.At(0, 0).a, 0);
    EXPECT_EQ(disc.At(32, 0).a, 0);
    for (int x = 32; x < 63; ++x)
        EXPECT_GE(disc.At(x, 32).a, disc.At(x + 1, 32).a) << x;
    EXPECT_EQ(preview::ShadowAlpha(0.2f), preview::ShadowOpacity);
    EXPECT_EQ(preview::ShadowAlpha(1), 0);
}

}  // namespace
