// The one picture type of the tools: RGBA, eight bits a channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace base {

// Alpha is straight (not multiplied into the colour), as the game's
// textures are.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // rows top to bottom

    Image() = default;
    Image(int w, int h, Rgba fill = {0, 0, 0, 0}) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgba& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgba& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The most pixels a side, and in all, that a decode of outside bytes
// accepts, the same on every platform: far above any texture a card of the
// game's time draws (2048 a side), and small enough that a 32-bit program
// has the memory to decode it.
inline constexpr int MostImageSide = 8192;
inline constexpr long long MostImagePixels = 4096LL * 4096;

}  // namespace base
