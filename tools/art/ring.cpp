#include "art/ring.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr float Pi = 3.14159265358979f;

// The band's shape as a fraction of half the picture's side: the radius of
// the tube's centre line, the tube's half width across the ring and its half
// thickness along the axis (a flattened tube reads as a band). What is left
// of the side stays clear, so the edges never reach the picture's border.
constexpr float CentreRadius = 0.73f;
constexpr float HalfWidth = 0.17f;
constexpr float HalfThickness = 0.10f;

struct Vec {
    float x, y, z;
};

float Dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec Unit(Vec v)
{
    const float length = std::sqrt(Dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

float Smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The band in its own frame: the axis along z. Distances are scaled along
// the axis, so the distance estimate is shrunk by the same factor to stay
// below the true distance.
struct Band {
    float radius, width, thickness;

    float Distance(Vec p) const
    {
        const float k = width / thickness;
        const float across = std::sqrt(p.x * p.x + p.y * p.y) - radius;
        const float along = p.z * k;
        return (std::sqrt(across * across + along * along) - width) / k;
    }

    Vec Normal(Vec p) const
    {
        const float k = width / thickness;
        const float planar = std::max(std::sqrt(p.x * p.x + p.y * p.y), 1e-6f);
        const float across = planar - radius;
        return Unit({across * p.x / planar, across * p.y / planar, k * k * p.z});
    }
};

// Gold under a light from the upper left, with a sky-bright reflection
// above and a darker one below, as polished metal shows its surroundings.
// The lighting stays put while the ring turns, so half a turn looks the same.
Sample Gold(Vec n)
{
    const Vec light = Unit({-0.45f, 0.65f, 0.62f});
    const Vec view = {0, 0, 1};
    const float diffuse = std::max(0.0f, Dot(n, light));
    const Vec halfway = Unit({light.x + view.x, light.y + view.y, light.z + view.z});
    const float specular = std::pow(std::max(0.0f, Dot(n, halfway)), 28.0f);
    const float reflectedUp = 2 * Dot(n, view) * n.y;  // y of the view ray mirrored by the surface
    const float sky = Smoothstep(-0.6f, 0.9f, reflectedUp);
    const float light01 = std::clamp(0.18f + 0.5f * diffuse + 0.35f * sky, 0.0f, 1.0f);

    // Deep gold to bright gold, then a pale highlight on top.
    Sample s;
    s.r = Mix(0.55f, 1.00f, light01);
    s.g = Mix(0.28f, 0.82f, light01);
    s.b = Mix(0.02f, 0.22f, light01);
    const float shine = std::min(1.0f, specular * 0.9f);
    s.r = Mix(s.r, 1.00f, shine);
    s.g = Mix(s.g, 0.97f, shine);
    s.b = Mix(s.b, 0.80f, shine);
    s.alpha = 1;
    return s;
}

}  // namespace

base::Image RingFrame(int frame, int frameCount, int side)
{
    const float half = side / 2.0f;
    const Band band{CentreRadius * half, HalfWidth * half, HalfThickness * half};
    const float angle = Pi * static_cast<float>(frame) / static_cast<float>(std::max(frameCount, 1));
    const float c = std::cos(angle), s = std::sin(angle);
    const float reach = (CentreRadius + HalfWidth) * half + 1;

    auto shade = [&](float x, float y) -> std::optional<Sample> {
        // A ray from the viewer straight into the picture, marched through
        // the distance field of the turned band.
        float z = reach;
        for (int step = 0; step < 96 && z > -reach; ++step) {
            const Vec p = {x * c - z * s, y, x * s + z * c};  // into the band's own frame
            const float d = band.Distance(p);
            if (d < 0.002f) {
                const Vec local = band.Normal(p);
                return Gold({local.x * c + local.z * s, local.y, -local.x * s + local.z * c});
            }
            z -= std::max(d, 0.01f);
        }
        return std::nullopt;
    };
    return Draw(side, 4, shade);
}

}  // namespace art
