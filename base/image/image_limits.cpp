#include "base/image/image_limits.h"

#include "base/image/image.h"

namespace base {

std::string RefusedSize(long long width, long long height)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width > MostImageSide || height > MostImageSide)
        return size + ": more than the " + std::to_string(MostImageSide) + " a side that the tools read";
    if (width * height > MostImagePixels)
        return size + ": more than the " + std::to_string(MostImagePixels) +
               " pixels (4096 x 4096) that the tools read";
    return {};
}

std::string DecoderReason(const char* reason)
{
    // stb builds some reasons from the file's own bytes.
    bool words = reason != nullptr && *reason != '\0';
    for (const char* c = reason; words && *c; ++c)
        words = static_cast<unsigned char>(*c) >= 0x20 && static_cast<unsigned char>(*c) < 0x7F;
    if (!words)
        return "its picture data do not decode";
    return reason;
}

}  // namespace base
