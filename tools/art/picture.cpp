/*
 * Draws a picture by averaging several shader samples in each pixel, then gives the pixels that
 * received no colour one from their neighbours. Draw marks in a mask, one flag a pixel, where it
 * found a colour, and passes mask and picture to SpreadColour as its last step. SpreadColour needs
 * nothing else from Draw, so PrepareFrames can use it on scaled frames with a mask of its own.
 */
#include "art/picture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace art {

namespace {

uint8_t Byte(float value)
{
    if (!(value > 0))  // NaN too
        return 0;
    return value >= 1 ? 255 : static_cast<uint8_t>(std::lround(value * 255));
}

// The plain sums serve pixels whose samples all have a colour but zero alpha, where the weighted
// sums are 0 and cannot be divided.
struct Sum {
    float r = 0, g = 0, b = 0, alpha = 0;  // colour weighted by coverage
    float plainR = 0, plainG = 0, plainB = 0;
    int coloured = 0;
};

}  // namespace

void SpreadColour(base::Image& picture, std::vector<bool> known)
{
    const int width = picture.width, height = picture.height;
    // One ring of pixels a pass, so each takes the colour of the nearest.
    for (bool spread = true; spread;) {
        spread = false;
        // Pixels filled in this pass are marked in a copy, so they cannot feed others until the
        // next one; otherwise colour would run along the scan direction. With no known pixel at
        // all, the first pass changes nothing and the loop ends.
        std::vector<bool> next = known;
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px) {
                if (known[static_cast<size_t>(py) * width + px])
                    continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = px + dx, y = py + dy;
                        if (x < 0 || y < 0 || x >= width || y >= height || !known[static_cast<size_t>(y) * width + x])
                            continue;
                        const base::Rgba& p = picture.At(x, y);
                        r += p.r;
                        g += p.g;
                        b += p.b;
                        ++n;
                    }
                if (n == 0)
                    continue;
                // Adding n / 2 rounds to nearest: a sum of 5 over 2 neighbours gives 3, not 2.
                picture.At(px, py) = {static_cast<uint8_t>((r + n / 2) / n), static_cast<uint8_t>((g + n / 2) / n),
                                      static_cast<uint8_t>((b + n / 2) / n), 0};
                next[static_cast<size_t>(py) * width + px] = true;
                spread = true;
            }
        known = std::move(next);
    }
}

base::Image Draw(int side, int grid, const Shader& shader)
{
    base::Image picture(side, side);
    std::vector<bool> known(picture.pixels.size(), false);
    const float half = side / 2.0f;
    for (int py = 0; py < side; ++py)
        for (int px = 0; px < side; ++px) {
            Sum sum;
            for (int sy = 0; sy < grid; ++sy)
                for (int sx = 0; sx < grid; ++sx) {
                    // Samples sit at the centres of the grid cells. For side 64 and grid 4 the
                    // first is at x = 0.125 - 32 = -31.875, y = 31.875; y is flipped because rows
                    // count downwards.
                    const float x = px + (sx + 0.5f) / grid - half;
                    const float y = half - (py + (sy + 0.5f) / grid);
                    const std::optional<Sample> s = shader(x, y);
                    if (!s)
                        continue;
                    const float a = std::clamp(s->alpha, 0.0f, 1.0f);
                    sum.r += s->r * a;
                    sum.g += s->g * a;
                    sum.b += s->b * a;
                    sum.alpha += a;
                    sum.plainR += s->r;
                    sum.plainG += s->g;
                    sum.plainB += s->b;
                    ++sum.coloured;
                }
            base::Rgba& pixel = picture.At(px, py);
            // Divided by all samples, including those that hit nothing: 8 opaque ones of 16 give
            // 0.5, stored as 128. The colour below is divided by coverage alone, so empty samples
            // do not darken an edge.
            pixel.a = Byte(sum.alpha / (grid * grid));
            if (sum.alpha > 0) {
                pixel = {Byte(sum.r / sum.alpha), Byte(sum.g / sum.alpha), Byte(sum.b / sum.alpha), pixel.a};
            } else if (sum.coloured > 0) {
                const float n = static_cast<float>(sum.coloured);
                pixel = {Byte(sum.plainR / n), Byte(sum.plainG / n), Byte(sum.plainB / n), pixel.a};
            } else {
                continue;
            }
            known[static_cast<size_t>(py) * side + px] = true;
        }

    SpreadColour(picture, std::move(known));
    return picture;
}

}  // namespace art
