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
    if (reason == nullptr || *reason == '\0')
        return "its picture data do not decode";
    return reason;
}

}  // namespace base
