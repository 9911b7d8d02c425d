/*
 * Turns frames of mixed sizes into square textures that share one side. PrepareFrames takes a
 * single scale and side from the longest edge in the whole set, then scales each frame, centres it
 * and lets SpreadColour fill in the colour of its clear pixels. Scale chooses between averaging
 * areas (Shrink) and blending neighbours (Grow), and both add up their pixels through Weighted, so
 * a clear pixel's colour never leaks into a visible one.
 */
#include "art/prepare.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// Sums colours multiplied by their alpha. An opaque red and a clear green pixel at weight 0.5 each
// give a = 127.5, so red comes out as 255, green as 0 and alpha, over an area of 1, as 128.
struct Weighted {
    double r = 0, g = 0, b = 0, a = 0;

    void Add(const base::Rgba& p, double weight)
    {
        const double alpha = p.a * weight;
        r += p.r * alpha;
        g += p.g * alpha;
        b += p.b * alpha;
        a += alpha;
    }
    // `area`: the sum of the weights.
    base::Rgba Result(double area) const
    {
        // lround returns a long, so the bounds are long as well: std::clamp takes a single type.
        const auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
        // Without any alpha the divisions below would be by zero.
        if (a <= 0)
            return {0, 0, 0, 0};
        // Colour is divided by the summed alpha, but alpha by the whole area, so a half covered
        // pixel keeps its full colour at half the alpha.
        return {byte(r / a), byte(g / a), byte(b / a), byte(a / area)};
    }
};

// How much of source pixel `i` lies in [begin, end).
double Overlap(int i, double begin, double end)
{
    // Pixel 1 against [1.5, 3) gives 0.5; the outer max turns a pixel wholly outside into 0
    // instead of a negative weight.
    return std::max(0.0, std::min<double>(i + 1, end) - std::max<double>(i, begin));
}

// Every source pixel in the destination pixel's area, by how much of it lies
// there: exact for scaling down.
base::Image Shrink(const base::Image& frame, int width, int height)
{
    base::Image out(width, height);
    // Source pixels per destination pixel. From 6 wide to 4 it is 1.5, so destination pixel 1
    // covers 1.5 to 3: half of source pixel 1 and all of pixel 2.
    const double sx = static_cast<double>(frame.width) / width, sy = static_cast<double>(frame.height) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double x0 = x * sx, x1 = x0 + sx, y0 = y * sy, y1 = y0 + sy;
            Weighted sum;
            // ceil takes in the last, partly covered pixel, and min keeps a rounding error in y1
            // or x1 from reading past the frame's edge.
            for (int v = static_cast<int>(y0); v < std::min<int>(frame.height, static_cast<int>(std::ceil(y1))); ++v)
                for (int u = static_cast<int>(x0); u < std::min<int>(frame.width, static_cast<int>(std::ceil(x1)));
                     ++u)
                    sum.Add(frame.At(u, v), Overlap(u, x0, x1) * Overlap(v, y0, y1));
            out.At(x, y) = sum.Result(sx * sy);
        }
    return out;
}

// Bilinear between the four nearest source pixels: for scaling up.
base::Image Grow(const base::Image& frame, int width, int height)
{
    base::Image out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The halves line up pixel centres rather than corners, and the clamp repeats the
            // edge. From 2 wide to 4, x = 0 to 3 gives u = 0, 0.25, 0.75 and 1.
            const double u = std::clamp((x + 0.5) * frame.width / width - 0.5, 0.0, frame.width - 1.0);
            const double v = std::clamp((y + 0.5) * frame.height / height - 0.5, 0.0, frame.height - 1.0);
            const int u0 = static_cast<int>(u), v0 = static_cast<int>(v);
            // On the last column or row the second pixel would lie outside; its weight is 0 there,
            // but it is read all the same.
            const int u1 = std::min(u0 + 1, frame.width - 1), v1 = std::min(v0 + 1, frame.height - 1);
            const double fu = u - u0, fv = v - v0;
            Weighted sum;
            sum.Add(frame.At(u0, v0), (1 - fu) * (1 - fv));
            sum.Add(frame.At(u1, v0), fu * (1 - fv));
            sum.Add(frame.At(u0, v1), (1 - fu) * fv);
            sum.Add(frame.At(u1, v1), fu * fv);
            out.At(x, y) = sum.Result(1);
        }
    return out;
}

int PowerOfTwoAtLeast(int n)
{
    // 100 gives 128, 16 stays 16, and anything up to 1 gives 1.
    int side = 1;
    while (side < n)
        side *= 2;
    return side;
}

}  // namespace

bool ValidTextureSide(int side)
{
    // A power of two has one bit set: 64 & 63 is 0, but 96 & 95 is 64. The bit test alone would
    // let 0 through, which the range rules out.
    return side >= SmallestSizeOption && side <= LargestSizeOption && (side & (side - 1)) == 0;
}

base::Image Scale(const base::Image& frame, int width, int height)
{
    if (width == frame.width && height == frame.height)
        return frame;
    // A frame that shrinks one way and grows the other goes to Grow.
    if (width <= frame.width && height <= frame.height)
        return Shrink(frame, width, height);
    return Grow(frame, width, height);
}

Prepared PrepareFrames(const std::vector<base::Image>& frames, const Preparation& preparation)
{
    Prepared prepared;
    // Starts at 1 so that the scale below never divides by zero, even with no frames.
    int longest = 1;
    for (const base::Image& frame : frames)
        longest = std::max({longest, frame.width, frame.height});
    // One scale for every frame, so that they stay in step with each other.
    const int target = preparation.size ? preparation.size : std::min(longest, DefaultTextureLimit);
    // Without a size, a longest edge of 512 gives scale 0.5 and side 256, while 20 keeps scale 1
    // on a side of 32. With size 64, 20 is scaled by 3.2.
    const double scale = preparation.size || longest > DefaultTextureLimit ? static_cast<double>(target) / longest : 1.0;
    const int side = preparation.size ? preparation.size : std::max(SmallestTexture, PowerOfTwoAtLeast(target));

    for (std::size_t index = 0; index < frames.size(); ++index) {
        const base::Image& frame = frames[index];
        // A very thin frame may round to nothing: 1000x1 at 0.256 would be 0 high, so at least one
        // pixel is kept.
        const int width = std::clamp(static_cast<int>(std::lround(frame.width * scale)), 1, side);
        const int height = std::clamp(static_cast<int>(std::lround(frame.height * scale)), 1, side);
        prepared.scaledWidth = std::max(prepared.scaledWidth, width);
        prepared.scaledHeight = std::max(prepared.scaledHeight, height);
        const base::Image scaled = Scale(frame, width, height);

        base::Image texture(side, side);
        std::vector<bool> visible(texture.pixels.size(), false);
        // Whole division puts an odd spare pixel on the right or bottom: 13 wide on 16 leaves 1
        // and 2.
        const int left = (side - width) / 2, top = (side - height) / 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const base::Rgba& p = scaled.At(x, y);
                if (p.a == 0)
                    continue;
                texture.At(left + x, top + y) = {p.r, p.g, p.b, p.a};
                visible[static_cast<std::size_t>(top + y) * side + left + x] = true;
            }
        // Only a warning: the texture is still added, so the frames keep their count and order.
        if (std::find(visible.begin(), visible.end(), true) == visible.end())
            prepared.warnings.push_back("frame " + std::to_string(index) +
                                        " is fully clear: the sprite vanishes while it is shown");
        SpreadColour(texture, std::move(visible));
        prepared.textures.push_back(std::move(texture));
    }
    return prepared;
}

}  // namespace art
