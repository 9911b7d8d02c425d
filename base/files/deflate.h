// Data deflated as a zip entry holds it, through the stb compile of
// base/image: stb's zlib stream without its 2-byte head and 4-byte
// checksum, which is the raw deflate data.
#pragma once

#include <string>
#include <string_view>

namespace base {

// `bytes` deflated into `packed`; false when they are too large to deflate
// here (2 GB) or there is no memory for it.
bool DeflateRaw(std::string_view bytes, std::string& packed);

}  // namespace base
