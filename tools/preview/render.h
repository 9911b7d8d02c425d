// A small software rasteriser for a draw list (draw_list.h): sprites as
// camera-facing textured quads under the transform they were queued with,
// shadows as soft ellipses on the floor, seen through one fixed camera.
#pragma once

#include "preview/draw_list.h"
#include "base/image/image.h"
#include "preview/shadow.h"
#include "preview/textures.h"
#include "sim/host/host.h"

#include <string>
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
// "point", "linear", or the value.
std::string FilterName(uint32_t filterState);

// A rectangle of the picture, in pixels; left > right or top > bottom
// mirrors the texture.
struct ScreenRect {
    float left, top, right, bottom;
};

// Draws `texture` over `rect`: the sprite's texture coordinates u0..u1,
// v0..v1 in the host's 0-255 units, sampled with the filter the texture's
// scale on the screen calls for (magnification or minification state),
// multiplied by the sprite's colour and blended over the picture by its
// alpha.
void DrawTexturedRect(base::Image& canvas, ScreenRect rect, const DrawItem& sprite, const base::Image& texture);

// The screen rectangle of a sprite: the frame's size and centre times the
// record's scale, times the scale of the transform's axes, facing the
// camera at the point the transform puts the record's position.
bool SpriteRect(const Camera& camera, const DrawItem& sprite, ScreenRect& rect);

void DrawSprite(base::Image& canvas, const Camera& camera, const DrawItem& sprite, TextureBank& textures);
// The disc under the transform current at the HostDrawShadow call.
void DrawShadow(base::Image& canvas, const Camera& camera, const DrawItem& shadow);

// Every sprite and shadow of `list`, in the order the host drew them.
void Rasterise(base::Image& canvas, const Camera& camera, const DrawList& list, TextureBank& textures);

// Sky, and a tiled floor at height `floorY` reaching `floorFar` away (z)
// and `floorHalfWidth` to either side; its far edge is the floor line.
void DrawBackdrop(base::Image& canvas, const Camera& camera, float floorY, float floorHalfWidth, float floorNear,
                  float floorFar);

}  // namespace preview
