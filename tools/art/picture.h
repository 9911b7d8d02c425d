// Square RGBA pictures drawn from a shading routine with several samples a
// pixel, and their PNG files.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace art {

// Eight bits a channel; alpha is straight, as the game's textures are.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

struct Picture {
    int side = 0;
    std::vector<Pixel> pixels;  // rows top to bottom

    Pixel& At(int x, int y) { return pixels[static_cast<size_t>(y) * side + x]; }
    const Pixel& At(int x, int y) const { return pixels[static_cast<size_t>(y) * side + x]; }
};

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
Picture Draw(int side, int grid, const Shader& shader);

// Gives every pixel not `known` (indexed as the pixels) the mean colour of
// its known neighbours, spread outwards pass by pass from the known ones, and
// leaves its alpha as it is: a clear pixel then carries the colour of the
// nearest visible ones, and filtering mixes no foreign colour in.
void SpreadColour(Picture& picture, std::vector<bool> known);

// The picture as a PNG file's bytes: RGBA, 8 bits a channel. The same
// picture always gives the same bytes.
std::string EncodePng(const Picture& picture);

}  // namespace art
