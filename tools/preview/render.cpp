/*
 * A small software renderer for the scene. Camera turns world points into picture positions and
 * back, DrawBackdrop fills the canvas with sky and floor, and Rasterise draws the items of a list
 * over it. A sprite becomes an upright rectangle sized by its depth, then is sampled, tinted and
 * blended pixel by pixel; a shadow becomes an ellipse of darkening. There is no depth buffer:
 * items are painted in list order, so later ones cover earlier ones. Colours are premultiplied by
 * alpha between sampling and blending.
 */
#include "preview/render.h"

#include <algorithm>
#include <cmath>

namespace preview {

namespace {

using sim::Vec3;

Vec3 Add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Times(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
Vec3 Unit(Vec3 a)
{
    const float length = Length(a);
    // A vector of length 0 is returned as it is, to avoid dividing by zero.
    return length > 0 ? Times(a, 1 / length) : a;
}

float Clamp01(float value)
{
    if (!(value > 0))  // NaN too
        return 0;
    return value < 1 ? value : 1;
}

// A texel as floats 0..1.
struct Texel {
    float r = 0, g = 0, b = 0, a = 0;
};

// Straight, as the texture holds it.
Texel Fetch(const base::Image& texture, int x, int y)
{
    // Positions outside repeat the edge texel. The texture must have at least one pixel, which
    // DrawTexturedRect checks before it samples.
    x = std::clamp(x, 0, texture.width - 1);
    y = std::clamp(y, 0, texture.height - 1);
    const base::Rgba& p = texture.At(x, y);
    return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}

Texel Premultiplied(Texel t)
{
    return {t.r * t.a, t.g * t.a, t.b * t.a, t.a};
}

// u and v from 0 to 1 across the texture; the edges are clamped. The
// texels are mixed with straight alpha, as the game's card filters them, so
// the colour of clear texels shows at the edges (black ones as a dark
// fringe); the result is premultiplied for blending.
Texel Sample(const base::Image& texture, float u, float v, Sampling sampling)
{
    const float x = u * texture.width, y = v * texture.height;
    if (sampling == Sampling::Point)
        return Premultiplied(Fetch(texture, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))));
    // Texel centres lie at halves, hence the shift. In a texture 4 wide, u = 0.5 gives x = 2 and
    // fx = 1.5, so x0 is 1 and wx 0.5: texels 1 and 2 in equal parts.
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float wx = fx - x0, wy = fy - y0;
    const Texel t00 = Fetch(texture, x0, y0), t10 = Fetch(texture, x0 + 1, y0);
    const Texel t01 = Fetch(texture, x0, y0 + 1), t11 = Fetch(texture, x0 + 1, y0 + 1);
    auto mix = [&](float Texel::*channel) {
        const float top = t00.*channel + (t10.*channel - t00.*channel) * wx;
        const float bottom = t01.*channel + (t11.*channel - t01.*channel) * wx;
        return top + (bottom - top) * wy;
    };
    return Premultiplied({mix(&Texel::r), mix(&Texel::g), mix(&Texel::b), mix(&Texel::a)});
}

// `colour` premultiplied, over the pixel.
void Blend(base::Rgba& pixel, Texel colour)
{
    // The colour already carries its alpha, so only the pixel below is scaled. Black at alpha 0.5
    // over a channel of 200 gives 100. Clamping catches tints that push a channel above 1.
    const float keep = 1 - colour.a;
    auto channel = [&](uint8_t below, float above) {
        return static_cast<uint8_t>(std::lround(Clamp01(above + below / 255.0f * keep) * 255));
    };
    pixel.r = channel(pixel.r, colour.r);
    pixel.g = channel(pixel.g, colour.g);
    pixel.b = channel(pixel.b, colour.b);
    pixel.a = channel(pixel.a, colour.a);
}

// The picture's pixels whose centres lie in [from, to), clipped to [0, size).
// Clipped while still floats: a sprite scaled by 1e30 reaches far beyond
// any int, and converting such a float to int is undefined.
void PixelSpan(float a, float b, int size, int& first, int& end)
{
    const float outside = static_cast<float>(size) + 1;
    auto clip = [outside](float edge) {
        if (!(edge > -1))  // NaN too
            return -1.0f;
        return edge < outside ? edge : outside;
    };
    const float from = clip(std::min(a, b)), to = clip(std::max(a, b));
    // Pixel i has its centre at i + 0.5, hence the half. Edges 1.2 and 3.6 give first = ceil(0.7)
    // = 1 and end = ceil(3.1) = 4: pixels 1, 2 and 3. Rectangles that share an edge share no
    // pixels. A span outside the picture gives first >= end, so the callers' loops do nothing.
    first = std::max(0, static_cast<int>(std::ceil(from - 0.5f)));
    end = std::min(size, static_cast<int>(std::ceil(to - 0.5f)));
}

base::Rgba Mix(base::Rgba a, base::Rgba b, float t)
{
    auto channel = [&](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * Clamp01(t))); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

}  // namespace

Camera::Camera(Vec3 eyeAt, Vec3 target, float focalPixels, float x, float y)
    : eye(eyeAt), focal(focalPixels), centreX(x), centreY(y)
{
    forward = Unit(Sub(target, eye));
    // Looking along -z, right comes out as +x and up as +y. The view must not be straight up or
    // down: the cross product would be zero, and so would right and up.
    right = Unit(Cross(forward, {0, 1, 0}));
    up = Cross(right, forward);
}

bool Camera::Project(Vec3 point, float& x, float& y, float& depth) const
{
    const Vec3 v = Sub(point, eye);
    // Depth is measured along the view direction, not as the distance to the eye, so straight
    // lines stay straight in the picture.
    depth = Dot(v, forward);
    // Rejects points behind or almost at the eye, and NaN. x and y are then left unset, though
    // depth is already written.
    if (!(depth > 0.01f))
        return false;
    x = centreX + focal * Dot(v, right) / depth;
    // Minus, because the picture's y grows downwards.
    y = centreY - focal * Dot(v, up) / depth;
    return true;
}

bool Camera::PointOnPlane(float x, float y, float planeY, Vec3& point) const
{
    // The reverse of Project: the ray through a picture position, with length 1 along forward.
    const Vec3 ray = Add(forward, Add(Times(right, (x - centreX) / focal), Times(up, -(y - centreY) / focal)));
    if (std::fabs(ray.y) < 1e-6f)
        return false;
    const float t = (planeY - eye.y) / ray.y;
    // A plane met at t <= 0 lies behind the eye; for a floor below the camera this is what happens
    // above the horizon.
    if (!(t > 0))
        return false;
    point = Add(eye, Times(ray, t));
    return true;
}

Sampling SamplingOf(uint32_t filterState)
{
    // 0 and 1 sample by point, 2 and above linearly. FilterName gives words just for 1 and 2 and
    // prints the number for other values.
    return filterState >= 2 ? Sampling::Linear : Sampling::Point;
}

std::string FilterName(uint32_t filterState)
{
    if (filterState == 1)
        return "point";
    if (filterState == 2)
        return "linear";
    return std::to_string(filterState);
}

void DrawTexturedRect(base::Image& canvas, ScreenRect rect, const DrawItem& sprite, const base::Image& texture)
{
    const sim::SpriteFrameView& frame = sprite.frame;
    const float width = rect.right - rect.left, height = rect.bottom - rect.top;
    // Width and height may be negative, which mirrors the sprite, so their absolute values are
    // tested. Written with ! so that NaN returns as well.
    if (texture.width <= 0 || texture.height <= 0 || !(std::fabs(width) > 1e-3f) || !(std::fabs(height) > 1e-3f))
        return;
    // Texture coordinates come in 255ths: 0 is one edge of the texture and 255 the other.
    const float u0 = frame.u0 / 255.0f, u1 = frame.u1 / 255.0f;
    const float v0 = frame.v0 / 255.0f, v1 = frame.v1 / 255.0f;
    // Texels per picture pixel: above 1 the texture is shrunk (minified).
    const float texelsPerPixel = std::max(std::fabs((u1 - u0) * texture.width / width),
                                          std::fabs((v1 - v0) * texture.height / height));
    // One choice for the whole rectangle, made by the axis that shrinks more. 64 texels over 32
    // pixels give 2 and use filter[1]; over 128 pixels they give 0.5 and use filter[0].
    const Sampling sampling = SamplingOf(texelsPerPixel > 1 ? sprite.filter[1] : sprite.filter[0]);
    const Tint tint = sprite.colour;

    int x0, x1, y0, y1;
    PixelSpan(rect.left, rect.right, canvas.width, x0, x1);
    PixelSpan(rect.top, rect.bottom, canvas.height, y0, y1);
    for (int y = y0; y < y1; ++y) {
        // Taken at the pixel's centre and divided by the signed height, so a rectangle with top
        // below bottom runs through v in reverse.
        const float v = v0 + (v1 - v0) * ((y + 0.5f - rect.top) / height);
        for (int x = x0; x < x1; ++x) {
            const float u = u0 + (u1 - u0) * ((x + 0.5f - rect.left) / width);
            Texel t = Sample(texture, u, v, sampling);
            const float a = tint.a;
            // The texel is premultiplied already, so the tint's alpha must scale the colour
            // channels along with alpha.
            t = {t.r * tint.r * a, t.g * tint.g * a, t.b * tint.b * a, t.a * a};
            if (t.a > 0)
                Blend(canvas.At(x, y), t);
        }
    }
}

bool SpriteRect(const Camera& camera, const DrawItem& sprite, ScreenRect& rect)
{
    const sim::Matrix& m = sprite.transform;
    const sim::SpriteFrameView& frame = sprite.frame;
    float x, y, depth;
    if (!camera.Project(m.Apply(sprite.position), x, y, depth))
        return false;
    // Only the lengths of the matrix's x and y columns are used: the transform moves and scales
    // the sprite, but its rotation does not turn it, and the sprite always faces the camera.
    const float axisX = Length({m.m[0][0], m.m[1][0], m.m[2][0]});
    const float axisY = Length({m.m[0][1], m.m[1][1], m.m[2][1]});
    // Pixels per world unit at this depth. With focal 1104 and depth 110.4 it is 10, so a frame 16
    // wide at scale 0.3 under an unscaled transform is 48 pixels wide; centerX 8 puts 24 on each
    // side of x.
    const float perUnit = camera.Focal() / depth;
    const float sx = sprite.scaleX * axisX * perUnit, sy = sprite.scaleY * axisY * perUnit;
    rect.left = x - frame.centerX * sx;
    rect.right = x + (frame.width - frame.centerX) * sx;
    rect.top = y - frame.centerY * sy;
    rect.bottom = y + (frame.height - frame.centerY) * sy;
    // Huge scales can overflow to infinity; such a sprite is reported as having no rectangle.
    return std::isfinite(rect.left) && std::isfinite(rect.right) && std::isfinite(rect.top) &&
           std::isfinite(rect.bottom);
}

void DrawSprite(base::Image& canvas, const Camera& camera, const DrawItem& sprite, TextureBank& textures)
{
    // A frame outside the record's table would be garbage to the host too.
    if (sprite.kind != DrawItem::Kind::Sprite || !sprite.frameInTable)
        return;
    ScreenRect rect;
    if (!SpriteRect(camera, sprite, rect))
        return;
    const base::Image& texture = textures.Texture(sprite.textureList, sprite.textureName, sprite.textureIndex);
    DrawTexturedRect(canvas, rect, sprite, texture);
}

void DrawShadow(base::Image& canvas, const Camera& camera, const DrawItem& shadow)
{
    const sim::Matrix& m = shadow.transform;
    float cx, cy, ax, ay, bx, by, depth;
    // Projects the disc's centre and one point on its rim along each of the transform's x and z
    // axes. If one of the three is not in front of the camera, the whole shadow is left out.
    if (!camera.Project(m.Apply({0, 0, 0}), cx, cy, depth) ||
        !camera.Project(m.Apply({ShadowRadius, 0, 0}), ax, ay, depth) ||
        !camera.Project(m.Apply({0, 0, ShadowRadius}), bx, by, depth))
        return;
    // The disc's two radii as they land on the picture: every point of the
    // ellipse is centre + alpha A + beta B with alpha^2 + beta^2 <= 1.
    ax -= cx, ay -= cy, bx -= cx, by -= cy;
    const float det = ax * by - ay * bx;
    // A determinant near 0 means the two radii fall on one line: the disc is seen edge-on, and
    // dividing by det would fail.
    if (!(std::fabs(det) > 1e-3f))
        return;
    int x0, x1, y0, y1;
    // No point of the ellipse lies further from the centre than the two radii added up, so this
    // box holds all of it.
    const float reachX = std::fabs(ax) + std::fabs(bx), reachY = std::fabs(ay) + std::fabs(by);
    PixelSpan(cx - reachX, cx + reachX, canvas.width, x0, x1);
    PixelSpan(cy - reachY, cy + reachY, canvas.height, y0, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float qx = x + 0.5f - cx, qy = y + 0.5f - cy;
            // Solves q = alpha A + beta B for the pixel's place on the disc. With A = (20, 0) and
            // B = (0, 5), det is 100 and q = (10, 0) gives alpha 0.5, beta 0: halfway to the rim.
            const float alpha = (qx * by - qy * bx) / det, beta = (ax * qy - ay * qx) / det;
            const float r = std::sqrt(alpha * alpha + beta * beta);
            if (r >= 1)
                continue;
            // Black is 0 in each channel, premultiplied or not, so the blend merely darkens what
            // is below.
            Blend(canvas.At(x, y), {0, 0, 0, ShadowAlpha(r)});
        }
}

void Rasterise(base::Image& canvas, const Camera& camera, const DrawList& list, TextureBank& textures)
{
    for (const DrawItem& item : list) {
        if (item.kind == DrawItem::Kind::Shadow)
            DrawShadow(canvas, camera, item);
        else
            DrawSprite(canvas, camera, item, textures);
    }
}

// Overwrites each pixel of the canvas, so it must run before anything else is drawn. floorNear
// must be greater than floorFar, since near the camera z is larger.
void DrawBackdrop(base::Image& canvas, const Camera& camera, float floorY, float floorHalfWidth, float floorNear,
                  float floorFar)
{
    const base::Rgba skyTop{46, 74, 120}, horizon{176, 200, 224};
    const base::Rgba tileA{122, 152, 98}, tileB{106, 138, 86};
    constexpr int Samples = 2;  // per axis: the tile edges stay smooth
    for (int y = 0; y < canvas.height; ++y) {
        // The factor 1.4 brings the sky to the full horizon colour at 1 / 1.4 of the height, about
        // row 307 of 430; Mix clamps beyond that.
        const base::Rgba sky = Mix(skyTop, horizon, static_cast<float>(y) / canvas.height * 1.4f);
        for (int x = 0; x < canvas.width; ++x) {
            float r = 0, g = 0, b = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    base::Rgba colour = sky;
                    Vec3 point;
                    // Tested for each sample, so the floor's outer edge is smoothed as well as the
                    // tiles'.
                    if (camera.PointOnPlane(x + (sx + 0.5f) / Samples, y + (sy + 0.5f) / Samples, floorY, point) &&
                        std::fabs(point.x) <= floorHalfWidth && point.z <= floorNear && point.z >= floorFar) {
                        // Tiles are 10 units square. floor, not a plain cast, because a cast would
                        // round -5 / 10 and 5 / 10 both to 0 and make the tiles at the axes twice
                        // as wide.
                        const int tile = static_cast<int>(std::floor(point.x / 10)) +
                                         static_cast<int>(std::floor(point.z / 10));
                        colour = (tile & 1) ? tileA : tileB;
                        // The far floor fades a little into the air.
                        colour = Mix(colour, horizon, (floorNear - point.z) / (floorNear - floorFar) * 0.35f);
                    }
                    r += colour.r, g += colour.g, b += colour.b;
                }
            constexpr float n = Samples * Samples;
            canvas.At(x, y) = {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n),
                               255};
        }
    }
}

}  // namespace preview
