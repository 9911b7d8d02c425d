#include "base/image/bmp.h"

#include "base/image/image_limits.h"

#include <cstdint>

namespace base {

namespace {

uint32_t Little(const unsigned char* at, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

std::string Bytes(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// Every pixel of a palette picture (`bits` of 1, 4 or 8, its rows of `row`
// bytes from `offset`, all within the file) names a colour of its palette,
// whose size stb reckons from the room between the headers and the pixels.
std::string PaletteProblem(const unsigned char* data, uint32_t offset, uint32_t header, int bits, long long width,
                           long long height, std::size_t row)
{
    const long long entry = header == 12 ? 3 : 4;
    const long long colours = header == 12 ? (static_cast<long long>(offset) - 38) / 3
                                           : (static_cast<long long>(offset) - 14 - header) / 4;
    if (colours < 1 || colours > 256)
        return "its palette has room for " + std::to_string(colours < 0 ? 0 : colours) + " colours of " +
               std::to_string(entry) + " bytes (a picture of " + std::to_string(bits) +
               " bits a pixel needs 1 to 256)";
    for (long long y = 0; y < height; ++y) {
        const unsigned char* line = data + offset + y * row;
        for (long long x = 0; x < width; ++x) {
            const std::size_t bit = static_cast<std::size_t>(x) * bits;
            const int index = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
            if (index >= colours)
                return "a pixel names colour " + std::to_string(index) + " of a palette of " +
                       std::to_string(colours);
        }
    }
    return {};
}

// stb reads zeros past the end of a file, moves its read position by
// whatever the headers claim, and looks colours up in a palette it has
// filled only as far as the file says: everything it will read is held to
// the file first, and every pixel to the palette. What stb checks well
// itself (the planes, the bit masks) is left to it.
std::string BmpProblem(const unsigned char* data, std::size_t size)
{
    if (size < 18)
        return "the file ends at byte " + std::to_string(size) + ", inside its file header (18 bytes)";
    const uint32_t offset = Little(data + 10, 4);
    const uint32_t header = Little(data + 14, 4);
    if (header != 12 && header != 40 && header != 56 && header != 108 && header != 124)
        return "its information header claims " + Bytes(header) +
               ", which is none of the kinds of BMP this program reads (12, 40, 56, 108 or 124 bytes)";
    if (size - 14 < header)
        return "its information header claims " + Bytes(header) + "; the file has " + Bytes(size - 14) + " left";
    const unsigned char* info = data + 14;
    long long width = 0, height = 0;
    int bits = 0;
    uint32_t compression = 0;
    if (header == 12) {
        width = Little(info + 4, 2);
        height = Little(info + 6, 2);
        bits = static_cast<int>(Little(info + 10, 2));
    } else {
        width = static_cast<int32_t>(Little(info + 4, 4));
        height = static_cast<int32_t>(Little(info + 8, 4));
        bits = static_cast<int>(Little(info + 14, 2));
        compression = Little(info + 16, 4);
    }
    if (height < 0)
        height = -height;  // rows top to bottom; INT32_MIN's side is refused as too large below
    if (const std::string refused = RefusedSides(width, height); !refused.empty())
        return refused;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "it has " + std::to_string(bits) + " bits a pixel, which this program does not read (1, 4, 8, 16, "
               "24 or 32)";
    if (compression == 1 || compression == 2)
        return "its pixels are run-length compressed (RLE), which this program does not read: save it "
               "uncompressed or as PNG";
    if (compression == 3 && bits != 16 && bits != 32)
        return "it claims bit fields with " + std::to_string(bits) + " bits a pixel (only 16 or 32 can have them)";
    if (compression != 0 && compression != 3)
        return "its pixels are compressed in a way (" + std::to_string(compression) +
               ") this program does not read: save it uncompressed or as PNG";
    // Where stb's reading of the headers ends: bit masks follow a 40 or 56
    // byte header when the pixels have bit fields.
    const std::size_t headersEnd =
        14 + header + ((header == 40 || header == 56) && compression == 3 ? 12 : 0);
    if (headersEnd > size)
        return "its bit masks end at byte " + std::to_string(headersEnd) + "; the file has " + Bytes(size);
    if (offset < headersEnd)
        return "its pixels are said to start at byte " + std::to_string(offset) + ", inside its headers (which end "
               "at byte " + std::to_string(headersEnd) + ")";
    if (offset > size)
        return "its pixels are said to start at byte " + std::to_string(offset) + "; the file has " + Bytes(size);
    const std::size_t row = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    const std::size_t pixelBytes = row * static_cast<std::size_t>(height);
    if (pixelBytes > size - offset)
        return "its " + std::to_string(width) + " x " + std::to_string(height) + " pixels take " + Bytes(pixelBytes) +
               " from byte " + std::to_string(offset) + "; the file has " + Bytes(size - offset) + " left";
    if (bits >= 16) {
        if (offset != headersEnd)
            return "its pixels are said to start at byte " + std::to_string(offset) +
                   ", not right after its headers (byte " + std::to_string(headersEnd) + ") as this program needs";
        return {};
    }
    return PaletteProblem(data, offset, header, bits, width, height, row);
}

}  // namespace

bool DecodeBmp(std::string_view bytes, Image& image, std::string& error)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 2 || data[0] != 'B' || data[1] != 'M') {
        error = "not a BMP (it does not begin with BM)";
        return false;
    }
    if (error = BmpProblem(data, bytes.size()); !error.empty())
        return false;
    return DecodeWalked(data, bytes.size(), image, error);
}

}  // namespace base
