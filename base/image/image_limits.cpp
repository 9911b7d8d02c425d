/*
 * Holds a picture's claimed size to the limits and hands bytes that a caller has already walked to
 * stb. A format's walk asks RefusedSides or RefusedSize about its header's size, and an empty
 * string lets it go on. DecodeWalked then decodes, and on failure turns stb's stored reason into
 * words through DecoderReason.
 */
#include "base/image/image_limits.h"

#include "base/image/image.h"
#include "base/image/stb.h"

#include <cstring>
#include <string>

namespace base {

std::string RefusedSize(long long width, long long height)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width > MostImageSide || height > MostImageSide)
        return size + ": more than the " + std::to_string(MostImageSide) + " a side that the tools read";
    // Both sides are at most 8192 here, so the product cannot overflow. 8192 x 2048 is exactly
    // 16777216 and passes; 8192 x 2049 is refused.
    if (width * height > MostImagePixels)
        return size + ": more than the " + std::to_string(MostImagePixels) +
               " pixels (4096 x 4096) that the tools read";
    return {};
}

std::string RefusedSides(long long width, long long height)
{
    if (width <= 0 || height <= 0)
        return std::to_string(width) + " x " + std::to_string(height) + " pixels: a picture with no pixels";
    return RefusedSize(width, height);
}

bool DecodeWalked(const unsigned char* data, std::size_t size, Image& image, std::string& error, int* channels)
{
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (size > 0x7FFFFFFF) {
        error = "the file is larger than 2 GB";
        return false;
    }
    ForgetDecoderReason();
    int width = 0, height = 0, inFile = 0;
    unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &inFile, 4);
    if (pixels == nullptr) {
        error = DecoderReason(stbi_failure_reason());
        return false;
    }
    image = Image(width, height);
    // Four channels were asked for, which match Rgba's four bytes, so all rows copy as one block.
    std::memcpy(image.pixels.data(), pixels, image.pixels.size() * sizeof(Rgba));
    stbi_image_free(pixels);
    if (channels)
        *channels = inFile;
    return true;
}

std::string DecoderReason(const char* reason)
{
    // stb builds some reasons from the file's own bytes.
    bool words = reason != nullptr && *reason != '\0';
    // One byte outside printable ASCII drops the whole reason for the general words.
    for (const char* c = reason; words && *c; ++c)
        words = static_cast<unsigned char>(*c) >= 0x20 && static_cast<unsigned char>(*c) < 0x7F;
    if (!words)
        return "its picture data do not decode";
    // Many large pictures read together can fill a 32-bit program.
    if (std::string(reason) == "outofmem")
        return "it does not fit in the memory left to this 32-bit program (with the pictures read before it); "
               "256 a side is plenty for a sprite";
    return reason;
}

}  // namespace base
