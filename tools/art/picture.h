// Square RGBA pictures drawn from a shading routine with several samples a
// pixel.
#pragma once

#include "base/image/image.h"

#include <functional>
#include <optional>
#include <vector>

namespace art {

// What a shading routine sees at one point: a colour (0 to 1 a channel) and
// how much of the point it covers. No colour at all where there is nothing.
struct Sample {
    float r = 0, g = 0, b = 0;
    float alpha = 0;
};
// x and y in pixels from the picture's centre, y up.
using Shader = std::function<std::optional<Sample>(float x, float y)>;

// Shades `grid` x `grid` points in every pixel. A pixel's alpha is the mean
// coverage, its colour the coverage-weighted mean colour. A pixel with no
// colour at all takes its neighbours' (spread outwards, pass by pass), so
// that linear filtering between a visible pixel and a clear one mixes in the
// picture's own colour, never black.
base::Image Draw(int side, int grid, const Shader& shader);

// Gives every pixel not `known` (indexed as the pixels) the mean colour of
// its known neighbours, spread outwards pass by pass from the known ones, and
// leaves its alpha as it is: a clear pixel then carries the colour of the
// nearest visible ones, and filtering mixes no foreign colour in.
void SpreadColour(base::Image& picture, std::vector<bool> known);

}  // namespace art
