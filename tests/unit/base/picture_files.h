// Picture files of the kinds modders bring besides PNG, written here from a
// picture so the guarded decodes have small fixtures of known content: BMP
// and TGA by encoders of the tests' own, JPEG by stb's writer.
#pragma once

#include "base/image/image.h"

#include <string>

namespace picturetest {

enum class BmpKind {
    Rgb24,       // 40-byte header, rows bottom to top
    Rgba32,      // 40-byte header, rows top to bottom (a negative height)
    Palette8,    // 40-byte header, 256-colour palette, the picture's colours in order of first use
};

enum class TgaKind {
    Rgba32,      // uncompressed true colour, rows bottom to top
    Rle32,       // run-length compressed true colour, rows top to bottom
    Mapped8,     // a colour map of 24-bit colours, 8-bit indices
};

std::string EncodeBmp(const base::Image& image, BmpKind kind);
std::string EncodeTga(const base::Image& image, TgaKind kind);
// Opaque: a JPEG holds no alpha.
std::string EncodeJpeg(const base::Image& image, int quality = 95);

// The byte `at` of `bytes` set to the little-endian `value` of `size` bytes.
std::string Patched(std::string bytes, std::size_t at, uint32_t value, int size = 4);

}  // namespace picturetest
