// Frames made into textures as the game needs them: square, a power of two
// on a side, all of one size, and clear pixels that carry the colour of the
// visible ones next to them, so that linear filtering draws no dark fringe.
#pragma once

#include "base/image/image.h"
#include "art/picture.h"

#include <string>
#include <vector>

namespace art {

inline constexpr int DefaultTextureLimit = 256;
// The smallest texture made without --size: older graphics cards draw
// smaller ones badly, and README.txt promises 16 to 256.
inline constexpr int SmallestTexture = 16;

struct Preparation {
    // 0: frames larger than DefaultTextureLimit are scaled down to it and
    // smaller ones keep their size (on a texture of SmallestTexture at least). A power of two: every texture is this
    // big, and frames are scaled to fill it, up or down (asked for).
    int size = 0;
};

struct Prepared {
    std::vector<base::Image> textures;  // one a frame, all of one side
    int scaledWidth = 0, scaledHeight = 0;  // the largest frame as it stands in its texture
    std::vector<std::string> warnings;      // "frame 3 is fully clear: ..."
};

// The texture sides --size takes: a power of two from the one to the
// other. The help text, README.txt and the check all give this range.
inline constexpr int SmallestSizeOption = 8;
inline constexpr int LargestSizeOption = 1024;

// Whether `side` is a texture side the option takes.
bool ValidTextureSide(int side);

// Each frame centred on a square canvas of one power-of-two side, aspect
// kept; scaled with alpha weighting (premultiplied), so clear pixels lend no
// colour to their neighbours.
Prepared PrepareFrames(const std::vector<base::Image>& frames, const Preparation& preparation);

// `frame` scaled to `width` x `height`, each channel weighted by alpha.
base::Image Scale(const base::Image& frame, int width, int height);

}  // namespace art
