#include "base/files/inflate.h"

#include "base/image/stb.h"

#include <climits>

namespace base {

bool InflateRaw(const std::string& packed, std::size_t unpackedSize, std::string& out)
{
    if (packed.size() > INT_MAX - 8 || unpackedSize > INT_MAX)
        return false;
    // The inflater reads a few bytes past the stream, as a PNG's zlib
    // stream always has its checksum after it; a zip entry's data may end
    // the file.
    std::string input = packed;
    input.append(8, '\0');
    out.assign(unpackedSize, '\0');
    const int got = stbi_zlib_decode_noheader_buffer(out.data(), static_cast<int>(unpackedSize), input.data(),
                                                     static_cast<int>(input.size()));
    if (got != static_cast<int>(unpackedSize)) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace base
