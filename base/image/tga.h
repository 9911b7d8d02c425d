// Targa pictures in, for the art import's frames. A TGA has no mark of its
// own at its start: DecodeTga says whether bytes are one, walking the
// header, the colour map and the pixel data with bounds and capping the
// picture's size before the decoder sees a byte.
#pragma once

#include "base/image/image.h"

#include <string>
#include <string_view>

namespace base {

// True when the first 18 bytes of `bytes` read as a TGA header of a kind
// this program decodes (true colour, grey or colour-mapped, plain or
// run-length compressed).
bool LooksLikeTga(std::string_view bytes);

// Decodes `bytes` as a TGA, as RGBA. False, with the reason in words in
// `error` (never empty), when they are no TGA that decodes in full, or a
// larger picture than MostImageSide and MostImagePixels allow.
bool DecodeTga(std::string_view bytes, Image& image, std::string& error);

}  // namespace base
