// One palette for a set of pictures, by median cut, and the pictures in it.
// An animated GIF holds at most 256 colours a frame; one palette for every
// frame keeps a colour the same from frame to frame.
#pragma once

#include "base/image/image.h"

#include <cstdint>
#include <vector>

namespace preview {

class Palette {
public:
    // Up to `size` colours for what `add` was given. Colours are first
    // gathered to 6 bits a channel; alpha is ignored (the pictures are
    // opaque scenes).
    explicit Palette(int size) : size(size) {}
    void Add(const base::Image& image);
    void Build();

    const std::vector<base::Rgba>& Colours() const { return colours; }
    // The index of the colour nearest to each pixel of `image` (built
    // first when Build was not called).
    std::vector<uint8_t> Map(const base::Image& image);

private:
    struct Bin {
        uint32_t key = 0;  // r << 12 | g << 6 | b, 6 bits each
        uint64_t count = 0;
        uint64_t sum[3] = {0, 0, 0};
    };
    static uint32_t KeyOf(base::Rgba colour) { return (colour.r >> 2) << 12 | (colour.g >> 2) << 6 | (colour.b >> 2); }

    int size;
    std::vector<uint64_t> counts, sums;  // per key: pixels, and their r, g, b added up
    std::vector<base::Rgba> colours;
    std::vector<int16_t> nearest;  // per key, once looked up
};

}  // namespace preview
