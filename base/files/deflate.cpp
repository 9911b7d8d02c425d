#include "base/files/deflate.h"

#include "base/image/stb.h"

#include <climits>
#include <cstdlib>

// stb_image_write.h defines its compressor with the others but declares it
// nowhere; stb.cpp compiles it with C linkage.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace base {

bool DeflateRaw(std::string_view bytes, std::string& packed)
{
    packed.clear();
    if (bytes.size() > INT_MAX / 2)
        return false;
    // stb's PNG writer's own level.
    constexpr int Quality = 8;
    int length = 0;
    // Declared writable, the data are only read.
    auto* data = const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(bytes.data()));
    unsigned char* stream = stbi_zlib_compress(data, static_cast<int>(bytes.size()), &length, Quality);
    if (!stream)
        return false;
    // The zlib head (2 bytes) and the Adler-32 after the data (4 bytes).
    if (length >= 6)
        packed.assign(reinterpret_cast<const char*>(stream) + 2, static_cast<std::size_t>(length) - 6);
    std::free(stream);
    return length >= 6;
}

}  // namespace base
