// A small software renderer for what the module asked the host to draw:
// sprites as camera-facing textured quads under the transform they were
// queued with, shadows as soft ellipses on the floor, seen through one fixed
// camera.
#pragma once

#include "preview/image.h"
#include "preview/textures.h"
#include "sim/host/host.h"

#include <vector>

namespace preview {

// A pinhole camera looking from `eye` at `target`, y up.
class Camera {
public:
    Camera(sim::Vec3 eye, sim::Vec3 target, float focalPixels, float centreX, float centreY);

    // Where a point lands in the picture, and how far in front of the
    // camera it is. False when it is not in front.
    bool Project(sim::Vec3 point, float& x, float& y, float& depth) const;
    // The point of the horizontal plane at height `planeY` seen through the
    // picture point (x, y); false when that ray does not meet it.
    bool PointOnPlane(float x, float y, float planeY, sim::Vec3& point) const;

    float Focal() const { return focal; }

private:
    sim::Vec3 eye, right, up, forward;
    float focal, centreX, centreY;
};

// How the host samples a texture: the filter values of Direct3D 8 (1 point,
// 2 linear; anything above 2 samples like linear here).
enum class Sampling { Point, Linear };
Sampling SamplingOf(uint32_t filterState);

struct Tint {
    float a = 1, r = 1, g = 1, b = 1;
};
// The material colour in effect for a draw: the colour the module set, or
// white when it left the host's own.
Tint TintOf(const sim::DrawState& state);

// A rectangle of the picture, in pixels; left > right or top > bottom
// mirrors the texture.
struct ScreenRect {
    float left, top, right, bottom;
};

// Draws `texture` over `rect`: texture coordinates u0..u1, v0..v1 in the
// host's 0-255 units, sampled with the filter the texture's scale on the
// screen calls for (magnification or minification state), multiplied by
// the tint and blended over the picture by its alpha.
void DrawTexturedRect(Image& canvas, ScreenRect rect, const sim::SpriteFrameView& frame, const Image& texture,
                      const sim::DrawState& state);

// The screen rectangle of a HostDrawSprite3D event: the frame's size and
// centre times the record's scale, times the scale of the transform's axes,
// facing the camera at the point the transform puts the record's position.
bool SpriteRect(const Camera& camera, const sim::HostEvent& draw, ScreenRect& rect);

// The host's shadow object at scale 1 is a disc of this radius lying flat.
inline constexpr float ShadowRadius = 6.0f;
inline constexpr float ShadowOpacity = 0.55f;

// The texture list a sprite's textures come from: its record's own. (The
// list last made current may belong to another kind of sprite by the time
// the host runs the queued draws.)
uint32_t SpriteTextureList(const sim::HostEvent& draw);

void DrawSprite(Image& canvas, const Camera& camera, const sim::HostEvent& draw, TextureBank& textures);
// The disc under the transform current at the HostDrawShadow call.
void DrawShadow(Image& canvas, const Camera& camera, const sim::HostEvent& shadow);

// Every sprite and shadow of `events`, in the order the host drew them.
void DrawEvents(Image& canvas, const Camera& camera, const std::vector<sim::HostEvent>& events,
                TextureBank& textures);

// Sky, and a tiled floor at height `floorY` reaching `floorFar` away (z)
// and `floorHalfWidth` to either side; its far edge is the floor line.
void DrawBackdrop(Image& canvas, const Camera& camera, float floorY, float floorHalfWidth, float floorNear,
                  float floorFar);

}  // namespace preview
