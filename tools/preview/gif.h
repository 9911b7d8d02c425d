// Animated GIF files, written by hand: one global palette, frames as
// palette indices, each with its own delay, played in a loop for ever.
#pragma once

#include "base/image/image.h"

#include <cstdint>
#include <vector>

namespace preview {

class GifWriter {
public:
    // `palette` holds at most 255 colours: the last index is kept for the
    // pixels a frame leaves as the frame before had them.
    GifWriter(int width, int height, const std::vector<base::Rgba>& palette);

    // One frame: width x height indices into the palette, shown for
    // `delayCentiseconds` (GIF's unit). Only the part that differs from
    // the frame before is stored.
    void AddFrame(const std::vector<uint8_t>& indices, int delayCentiseconds);

    // The whole file.
    std::vector<uint8_t> Finish();

    static constexpr uint8_t Unchanged = 255;

private:
    int width, height;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> previous;
};

// GIF's compression of one frame's indices (codes of 9 to 12 bits,
// starting from 8-bit values), in the file's sub-blocks.
void AppendLzw(std::vector<uint8_t>& out, const std::vector<uint8_t>& indices);

}  // namespace preview
