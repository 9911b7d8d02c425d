/*
 * Checks a TGA's bytes in file order (header, identification field, colour map, pixels) before stb
 * decodes them. HeaderProblem judges the 18 header bytes alone, which is all LooksLikeTga asks.
 * DecodeTga goes through TgaProblem, which also follows the sizes through the data, and only then
 * calls DecodeWalked. Both checks return their reason in words; an empty string means they found
 * nothing to refuse.
 */
#include "base/image/tga.h"

#include "base/image/image_limits.h"

#include <cstdint>

namespace base {

namespace {

// Low byte first: 0x00 0x02 gives 512, and 65535 is the most.
int Word(const unsigned char* at)
{
    return at[0] | at[1] << 8;
}

std::string Bytes(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

bool PixelBits(int bits)
{
    return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// The header as stb tells a TGA from other bytes: the colour map type, the
// image type and the bits that go with them.
std::string HeaderProblem(const unsigned char* data, std::size_t size)
{
    if (size < 18)
        return "the file ends at byte " + std::to_string(size) + ", inside its header (18 bytes)";
    const int mapType = data[1], imageType = data[2], mapBits = data[7], bits = data[16];
    if (mapType > 1)
        return "its colour map type is " + std::to_string(mapType) + " (a TGA has 0 or 1)";
    if (mapType == 1) {
        if (imageType != 1 && imageType != 9)
            return "it has a colour map but its image type is " + std::to_string(imageType) +
                   " (a colour-mapped TGA is of type 1 or 9)";
        if (!PixelBits(mapBits))
            return "its colour map has " + std::to_string(mapBits) + " bits a colour (8, 15, 16, 24 or 32)";
        // With a colour map these bits are the width of an index, not of a colour, so a narrower
        // set applies.
        if (bits != 8 && bits != 16)
            return "its pixels name colours with " + std::to_string(bits) + " bits (8 or 16)";
    } else {
        if (imageType != 2 && imageType != 3 && imageType != 10 && imageType != 11)
            return "its image type is " + std::to_string(imageType) +
                   ", which this program does not read (2, 3, 10 or 11 without a colour map)";
        if (!PixelBits(bits))
            return "it has " + std::to_string(bits) + " bits a pixel (8, 15, 16, 24 or 32)";
    }
    return {};
}

// stb reads zeros past the end of a file and leaves the rows it could not
// read as whatever memory held: the colour map and every pixel are held to
// the file first.
std::string TgaProblem(const unsigned char* data, std::size_t size)
{
    if (std::string problem = HeaderProblem(data, size); !problem.empty())
        return problem;
    // HeaderProblem let through only types 1, 2, 3, 9, 10 and 11, so 8 or more means run-length
    // packets.
    const bool mapped = data[1] == 1, packed = data[2] >= 8;
    const int width = Word(data + 12), height = Word(data + 14), bits = data[16];
    if (const std::string refused = RefusedSides(width, height); !refused.empty())
        return refused;
    std::size_t at = 18 + static_cast<std::size_t>(data[0]);
    // Keeps at within size, so that size - at below cannot wrap round.
    if (at > size)
        return "its identification field ends at byte " + std::to_string(at) + "; the file has " + Bytes(size);
    if (mapped) {
        // stb skips the first entry's index in bytes before the colour map.
        const std::size_t first = static_cast<std::size_t>(Word(data + 3)), count = Word(data + 5);
        if (count == 0)
            return "its colour map has no colours";
        const std::size_t mapBytes = first + count * ((data[7] + 7) / 8);
        if (mapBytes > size - at)
            return "its colour map takes " + Bytes(mapBytes) + " from byte " + std::to_string(at) +
                   "; the file has " + Bytes(size - at) + " left";
        at += mapBytes;
    }
    // Rounds up to whole bytes: 15 bits take 2. In a mapped picture this is the size of an index.
    const std::size_t pixelBytes = (bits + 7) / 8;
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    if (!packed) {
        if (pixels * pixelBytes > size - at)
            return "its " + std::to_string(width) + " x " + std::to_string(height) + " pixels take " +
                   Bytes(pixels * pixelBytes) + " from byte " + std::to_string(at) + "; the file has " +
                   Bytes(size - at) + " left";
        return {};
    }
    for (std::size_t done = 0; done < pixels;) {
        if (at >= size)
            return "its compressed pixels end at byte " + std::to_string(size) + ", with " +
                   std::to_string(pixels - done) + " of its " + std::to_string(pixels) + " pixels still to come";
        // The low seven bits hold the run's length less one; the top bit says that one stored
        // pixel serves the whole run. At 3 bytes a pixel, 0x83 is 4 pixels in 1 + 3 bytes, and
        // 0x03 is 4 pixels in 1 + 12.
        const std::size_t run = 1 + (data[at] & 127);
        // A run may claim more than the picture still needs. Only the needed pixels count, so done
        // ends exactly at pixels and the subtraction never wraps.
        const std::size_t used = run < pixels - done ? run : pixels - done;
        const std::size_t need = 1 + (data[at] & 128 ? 1 : used) * pixelBytes;
        if (need > size - at)
            return "a run of pixels at byte " + std::to_string(at) + " takes " + Bytes(need) + "; the file has " +
                   Bytes(size - at) + " left";
        at += need;
        done += used;
    }
    return {};
}

}  // namespace

// A TGA has no signature at its start, so true means only that the header's fields agree;
// DecodeTga may still refuse the bytes.
bool LooksLikeTga(std::string_view bytes)
{
    return HeaderProblem(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).empty();
}

bool DecodeTga(std::string_view bytes, Image& image, std::string& error)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (error = TgaProblem(data, bytes.size()); !error.empty())
        return false;
    return DecodeWalked(data, bytes.size(), image, error);
}

}  // namespace base
