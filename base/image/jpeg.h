// JPEG files in, for the art import's frames. Like DecodePng, it walks the
// file's segments with bounds and caps the picture's size before the decoder
// sees a byte.
#pragma once

#include "base/image/image.h"

#include <string>
#include <string_view>

namespace base {

// Decodes `bytes` as a JPEG, as RGBA (a JPEG has no transparency: every
// pixel opaque). Baseline and progressive files decode; arithmetic-coded,
// lossless and hierarchical ones, and samples of more than 8 bits, are
// refused in words, as are files cut short. False, with the reason in words
// in `error` (never empty), when they do not decode in full, or hold a
// larger picture than MostImageSide and MostImagePixels allow.
bool DecodeJpeg(std::string_view bytes, Image& image, std::string& error);

}  // namespace base
