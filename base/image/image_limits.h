// What the guarded decoders share: the size check and the decoder's reason.
#pragma once

#include "base/image/image.h"

#include <cstddef>
#include <string>

namespace base {

// Why a picture of `width` x `height` is refused; empty when it may be
// decoded.
std::string RefusedSize(long long width, long long height);

// "N x M pixels: a picture with no pixels" when a side is zero or less,
// else RefusedSize's reason; empty when it may be decoded.
std::string RefusedSides(long long width, long long height);

// The picture of `size` bytes at `data`, already walked by a guarded decode,
// from stb as RGBA; `channels`, when given, gets how many the file holds.
// False, with the reason in words, when stb refuses it.
bool DecodeWalked(const unsigned char* data, std::size_t size, Image& image, std::string& error,
                  int* channels = nullptr);

// stb's reason for its last failure, or words of our own when it gave none.
std::string DecoderReason(const char* reason);

}  // namespace base
