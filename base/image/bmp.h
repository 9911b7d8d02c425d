// Windows bitmaps in, for the art import's frames. Like DecodePng, it walks
// the file's headers with bounds and caps the picture's size before the
// decoder sees a byte.
#pragma once

#include "base/image/image.h"

#include <string>
#include <string_view>

namespace base {

// Decodes `bytes` as a BMP, as RGBA. False, with the reason in words in
// `error` (never empty), when they are no BMP that decodes in full (stb
// reads 1, 4, 8, 16, 24 and 32 bits a pixel, uncompressed or with bit
// fields), or a larger picture than MostImageSide and MostImagePixels allow.
bool DecodeBmp(std::string_view bytes, Image& image, std::string& error);

}  // namespace base
