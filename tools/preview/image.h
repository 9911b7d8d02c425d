// Pictures in memory, PNG files in and out, and animated GIF files in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace preview {

// Eight bits a channel; alpha is straight (not multiplied into the colour).
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // rows top to bottom

    Image() = default;
    Image(int w, int h, Rgba fill = {0, 0, 0, 0}) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgba& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Rgba& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads a PNG file as RGBA. False, with a reason in `error`, when the file
// cannot be read or is no PNG this reader understands.
bool LoadPng(const std::string& path, Image& image, std::string& error);

// Reads an animated GIF from memory: every frame as the viewer shows it
// (each drawn over the ones before), and how long each is shown, in
// milliseconds. False, with a reason, when it is no GIF this reader
// understands.
bool DecodeGif(const std::vector<uint8_t>& bytes, std::vector<Image>& frames, std::vector<int>& delaysMs,
               std::string& error);

// Writes `image` as an RGBA PNG file. False, with a reason, on failure.
bool SavePng(const std::string& path, const Image& image, std::string& error);

}  // namespace preview
