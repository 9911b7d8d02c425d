// PNG files through Debian's stb writer, compiled here with internal linkage
// so that it cannot clash with the copy another tool's library compiles.
// It is someone else's code: its warnings are not ours to fix.
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include "art/picture.h"

namespace art {

namespace {

void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

std::string EncodePng(const Picture& picture)
{
    std::string bytes;
    stbi_write_png_to_func(Append, &bytes, picture.side, picture.side, 4, picture.pixels.data(),
                           picture.side * 4);
    return bytes;
}

}  // namespace art
