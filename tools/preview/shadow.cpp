/*
 * Computes the floor shadow's falloff and samples it at each pixel's centre into a square picture.
 */
#include "preview/shadow.h"

#include <cmath>

namespace preview {

float ShadowAlpha(float r)
{
    if (r >= 1)
        return 0;
    // Maps 0.35..1 onto 0..1: r = 0.675 gives t = 0.5, half of ShadowOpacity, 0.275.
    float t = (r - 0.35f) / (1.0f - 0.35f);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return ShadowOpacity * (1 - t * t * (3 - 2 * t));
}

base::Image ShadowDisc(int size)
{
    base::Image disc(size, size, {0, 0, 0, 0});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            disc.At(x, y).a = static_cast<uint8_t>(std::lround(ShadowAlpha(std::sqrt(dx * dx + dy * dy)) * 255));
        }
    return disc;
}

}  // namespace preview
