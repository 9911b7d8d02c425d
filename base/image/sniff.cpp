/*
 * Tells a picture's format by comparing its first bytes with known signatures, and turns each
 * format into its name.
 */
#include "base/image/sniff.h"

namespace base {

FileFormat SniffFormat(std::string_view bytes)
{
    // substr stops at the end of short input, so bytes shorter than a signature, even none at all,
    // simply do not match.
    const auto begins = [&](std::string_view start) { return bytes.substr(0, start.size()) == start; };
    if (begins("\x89PNG\r\n\x1A\n"))
        return FileFormat::Png;
    if (begins("GIF87a") || begins("GIF89a"))
        return FileFormat::Gif;
    if (begins("\xFF\xD8\xFF"))
        return FileFormat::Jpeg;
    if (begins("BM"))
        return FileFormat::Bmp;
    if (begins("DDS "))
        return FileFormat::Dds;
    return FileFormat::Other;
}

const char* FormatName(FileFormat format)
{
    switch (format) {
    case FileFormat::Png: return "PNG";
    case FileFormat::Gif: return "GIF";
    case FileFormat::Jpeg: return "JPEG";
    case FileFormat::Bmp: return "BMP";
    case FileFormat::Dds: return "DDS";
    case FileFormat::Other: break;
    }
    return "no picture format";
}

}  // namespace base
