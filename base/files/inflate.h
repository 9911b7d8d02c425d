// Deflated data (a zip entry's) unpacked, through the stb compile of
// base/image.
#pragma once

#include <string>

namespace base {

// Inflates raw deflate data (no zlib header) that unpack to exactly
// `unpackedSize` bytes into `out`. False when they do not.
bool InflateRaw(const std::string& packed, std::size_t unpackedSize, std::string& out);

}  // namespace base
