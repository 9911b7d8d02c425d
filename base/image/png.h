// PNG files in and out. Every decode of outside bytes goes through
// DecodePng: it walks the file's chunks with bounds and caps the picture's
// size before the decoder sees a byte, and says in words why a file does
// not decode.
#pragma once

#include "base/image/image.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace base {

// Decodes `bytes` as a PNG, as RGBA. `channels`, when given, gets what the
// file itself holds: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA (a palette
// with transparency counts as 4). False, with the reason in words in
// `error` (never empty), when they are no PNG that decodes in full, or a
// larger picture than MostImageSide and MostImagePixels allow.
bool DecodePng(std::string_view bytes, Image& image, std::string& error, int* channels = nullptr);

// Reads a PNG file. False, with a reason ("cannot open the file", "not a
// readable PNG (...)"), when it cannot.
bool LoadPng(const std::filesystem::path& file, Image& image, std::string& error);

// The picture as a PNG file's bytes: RGBA, 8 bits a channel. The same
// picture always gives the same bytes. Empty for an empty picture.
std::string EncodePng(const Image& image);

// Writes `image` as an RGBA PNG file. False, with a reason, on failure.
bool SavePng(const std::filesystem::path& file, const Image& image, std::string& error);

}  // namespace base
