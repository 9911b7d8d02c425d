#include "art/sparkle.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr float Pi = 3.14159265358979f;

// Light falling off from a line through the centre at `angle`: `length` to
// either side, `width` across. 0 to 1.
float Ray(float x, float y, float angle, float length, float width)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const float along = std::fabs(x * c + y * s), across = x * s - y * c;
    if (along >= length)
        return 0;
    const float taper = 1 - along / length;
    const float w = width * (0.35f + 0.65f * taper);
    return taper * taper * std::exp(-(across * across) / (w * w));
}

float Glow(float x, float y, float cx, float cy, float radius)
{
    const float dx = x - cx, dy = y - cy;
    return std::exp(-(dx * dx + dy * dy) / (radius * radius));
}

// Light adds up as screens do: each part brightens what is left.
void Screen(float& total, float part)
{
    total = 1 - (1 - total) * (1 - std::clamp(part, 0.0f, 1.0f));
}

}  // namespace

base::Image SparkleFrame(int frame, int frameCount, int side)
{
    const float t = frameCount > 1 ? static_cast<float>(frame) / static_cast<float>(frameCount - 1) : 0.0f;
    const float half = side / 2.0f;
    // Opens quickly, then slows; fades over the whole play.
    const float open = 1 - (1 - t) * (1 - t);
    const float size = half * (0.45f + 0.48f * open);
    const float strength = 0.06f + 0.94f * (1 - std::pow(t, 1.6f));
    const float twist = t * (Pi / 10);
    const float core = half * (0.17f - 0.07f * t);
    const float width = half * (0.085f - 0.035f * t);
    // Specks flung out between the rays.
    const float speckReach = half * (0.25f + 0.55f * open);
    const float speck = half * (0.06f + 0.03f * (1 - t));

    auto shade = [&](float x, float y) -> std::optional<Sample> {
        float light = 0;
        Screen(light, Glow(x, y, 0, 0, core));
        Screen(light, Ray(x, y, twist, size, width));
        Screen(light, Ray(x, y, twist + Pi / 2, size, width));
        Screen(light, 0.8f * Ray(x, y, twist + Pi / 4, size * 0.55f, width * 0.8f));
        Screen(light, 0.8f * Ray(x, y, twist + 3 * Pi / 4, size * 0.55f, width * 0.8f));
        for (int i = 0; i < 8; ++i) {
            const float a = twist + Pi / 8 + i * (Pi / 4);
            const float reach = speckReach * (i % 2 ? 0.8f : 1.0f);
            Screen(light, 0.9f * Glow(x, y, reach * std::cos(a), reach * std::sin(a), speck));
        }
        // Pale gold where the light is thin, white where it is strong.
        const float white = std::clamp(light * light * 1.3f, 0.0f, 1.0f);
        Sample s;
        s.r = 1.0f;
        s.g = 0.88f + 0.12f * white;
        s.b = 0.45f + 0.55f * white;
        s.alpha = strength * std::min(1.0f, light * 1.4f);
        return s;
    };
    return Draw(side, 4, shade);
}

}  // namespace art
