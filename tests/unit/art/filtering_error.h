// How far a card's filtering of straight alpha is off between neighbouring
// texels. Half way between two texels it shows (a1 + a2)/2 of the colour
// (c1 + c2)/2, where the right answer is (a1 c1 + a2 c2)/2: off by
// (a1 - a2)(c2 - c1)/4. A clear texel of another colour next to a visible
// one shows as a fringe: a clear black texel beside an opaque gold one is off
// by about 55 (of 255). What remains with clean edges is the art's own
// change from texel to texel.
#pragma once

#include "base/image/image.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace arttest {

// The worst error between any two neighbours, in 0..255 steps.
inline float WorstFilteringError(const base::Image& picture)
{
    float worst = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                if (x + dx >= picture.width || y + dy >= picture.height)
                    continue;
                const base::Rgba& p = picture.At(x, y);
                const base::Rgba& q = picture.At(x + dx, y + dy);
                const float da = std::abs(p.a - q.a) / 255.0f;
                for (int dc : {p.r - q.r, p.g - q.g, p.b - q.b})
                    worst = std::max(worst, da * static_cast<float>(std::abs(dc)) / 4);
            }
    return worst;
}

// What the art's tests take as clean edges.
inline constexpr float CleanEdges = 16.0f;

}  // namespace arttest
