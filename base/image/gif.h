// Animated GIF files in, for pictures that are meant to be GIFs. Like
// DecodePng, it walks the file's blocks with bounds and caps the picture's
// size and the memory of all its frames before the decoder sees a byte.
#pragma once

#include "base/image/image.h"

#include <string>
#include <string_view>
#include <vector>

namespace base {

// The most bytes that all frames of one GIF may take decoded, RGBA: a
// header that claims many large frames reserves nothing beyond it.
inline constexpr long long MostGifBytes = 256LL << 20;

struct GifFrames {
    std::vector<Image> frames;  // as the viewer shows each: composed over the ones before, as its disposal says
    std::vector<int> delaysMs;  // how long each is shown, in milliseconds
};

// False, with the reason in words in `error` (never empty), when `bytes`
// are no GIF that decodes in full, or too large a one.
bool DecodeGif(std::string_view bytes, GifFrames& gif, std::string& error);

}  // namespace base
