/*
 * Turns a picture into the bytes of a BMP, TGA or JPEG file in memory, and overwrites fields in
 * finished files to make broken ones. The BMP and TGA encoders gather the pixels first, collecting
 * the palette on the way, because the header written next has to state the palette's size; the
 * file is then header, palette, pixels. Their multi-byte header fields go through one
 * little-endian writer. JPEG is left to stb, which hands its output over piece by piece to a
 * callback that appends to a string.
 */
#include "tests/unit/base/picture_files.h"

#include <stb_image_write.h>

#include <map>
#include <vector>

namespace picturetest {

namespace {

// Appends the low `size` bytes of value, lowest first: 2835 (0B13 in hex) in four bytes becomes 13
// 0B 00 00.
void Put(std::string& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>(value >> (8 * i));
}

// Has the signature stb's writer calls back with. It can be called many times for one file, so it
// must add to the string behind context and not replace it.
void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

// The length stays the same, and at + size must not pass the end. The copy lets a test spoil one
// fixture many times.
std::string Patched(std::string bytes, std::size_t at, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string EncodeBmp(const base::Image& image, BmpKind kind)
{
    const int bits = kind == BmpKind::Rgb24 ? 24 : kind == BmpKind::Rgba32 ? 32 : 8;
    // Rounds a row up to whole groups of four bytes, as BMP requires: 5 pixels of 24 bits are 120
    // bits, (120 + 31) / 32 = 4 groups, 16 bytes.
    const std::size_t row = (static_cast<std::size_t>(image.width) * bits + 31) / 32 * 4;
    std::vector<base::Rgba> palette;
    std::map<uint32_t, int> indices;
    std::string pixels;
    for (int line = 0; line < image.height; ++line) {
        const int y = kind == BmpKind::Rgba32 ? line : image.height - 1 - line;
        std::string bytes;
        for (int x = 0; x < image.width; ++x) {
            const base::Rgba p = image.At(x, y);
            if (kind == BmpKind::Palette8) {
                // Alpha is left out, so pixels that differ only in alpha share a palette entry.
                const uint32_t key = p.r << 16 | p.g << 8 | p.b;
                // emplace keeps an existing entry, so a colour seen before gives its old index and
                // a new one gets the next. Indices are one byte, which limits a picture to 256
                // colours.
                auto [at, added] = indices.emplace(key, static_cast<int>(palette.size()));
                if (added)
                    palette.push_back(p);
                bytes += static_cast<char>(at->second);
            } else {
                bytes += {static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r)};
                if (bits == 32)
                    bytes += static_cast<char>(p.a);
            }
        }
        bytes.resize(row, '\0');
        pixels += bytes;
    }
    const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(palette.size());
    std::string file = "BM";
    Put(file, offset + static_cast<uint32_t>(pixels.size()), 4);
    Put(file, 0, 4);
    Put(file, offset, 4);
    Put(file, 40, 4);
    Put(file, static_cast<uint32_t>(image.width), 4);
    // A negative height marks rows stored top down: -3 is written as FFFFFFFD.
    Put(file, static_cast<uint32_t>(kind == BmpKind::Rgba32 ? -image.height : image.height), 4);
    Put(file, 1, 2);
    Put(file, static_cast<uint32_t>(bits), 2);
    Put(file, 0, 4);  // uncompressed
    Put(file, static_cast<uint32_t>(pixels.size()), 4);
    Put(file, 2835, 4);
    Put(file, 2835, 4);
    Put(file, static_cast<uint32_t>(palette.size()), 4);
    Put(file, 0, 4);
    for (const base::Rgba& p : palette)
        file += {static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r), '\0'};
    return file + pixels;
}

std::string EncodeTga(const base::Image& image, TgaKind kind)
{
    std::vector<base::Rgba> palette;
    std::map<uint32_t, int> indices;
    std::string pixels;
    const bool topDown = kind == TgaKind::Rle32;
    std::vector<uint32_t> order;  // the pixels as the file holds them
    for (int line = 0; line < image.height; ++line)
        for (int x = 0; x < image.width; ++x) {
            const base::Rgba p = image.At(x, topDown ? line : image.height - 1 - line);
            // Blue sits in the lowest byte, so Put writes blue, green, red, alpha, the order TGA
            // uses. Alpha is cast before the shift because 128 or more shifted by 24 does not fit
            // a signed int.
            order.push_back(static_cast<uint32_t>(p.b) | p.g << 8 | p.r << 16 | static_cast<uint32_t>(p.a) << 24);
        }
    if (kind == TgaKind::Rgba32) {
        for (const uint32_t p : order)
            Put(pixels, p, 4);
    } else if (kind == TgaKind::Mapped8) {
        for (const uint32_t p : order) {
            auto [at, added] = indices.emplace(p & 0xFFFFFF, static_cast<int>(palette.size()));
            if (added)
                palette.push_back({static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                   static_cast<uint8_t>(p), 255});
            pixels += static_cast<char>(at->second);
        }
    } else {
        // Runs of equal pixels as repeat packets, the rest one raw packet each.
        for (std::size_t i = 0; i < order.size();) {
            // A packet's count has seven bits and holds the run less one, hence the limit of 128.
            // Five equal pixels give 0x84 and one pixel value.
            std::size_t run = 1;
            while (i + run < order.size() && run < 128 && order[i + run] == order[i])
                ++run;
            if (run > 1) {
                pixels += static_cast<char>(0x80 | (run - 1));
                Put(pixels, order[i], 4);
            } else {
                pixels += '\0';
                Put(pixels, order[i], 4);
            }
            i += run;
        }
    }
    std::string file;
    file += static_cast<char>(0);  // no identification field
    file += static_cast<char>(kind == TgaKind::Mapped8 ? 1 : 0);
    // TGA's image types: 1 is colour-mapped, 10 run-length true colour, 2 plain true colour.
    file += static_cast<char>(kind == TgaKind::Mapped8 ? 1 : kind == TgaKind::Rle32 ? 10 : 2);
    Put(file, 0, 2);
    Put(file, static_cast<uint32_t>(palette.size()), 2);
    file += static_cast<char>(kind == TgaKind::Mapped8 ? 24 : 0);
    Put(file, 0, 2);
    Put(file, 0, 2);
    Put(file, static_cast<uint32_t>(image.width), 2);
    Put(file, static_cast<uint32_t>(image.height), 2);
    file += static_cast<char>(kind == TgaKind::Mapped8 ? 8 : 32);
    // The low four bits give the number of alpha bits, 8 for the 32-bit kinds; 0x20 says the first
    // row is the top one.
    file += static_cast<char>((kind == TgaKind::Mapped8 ? 0 : 8) | (topDown ? 0x20 : 0));
    for (const base::Rgba& p : palette)
        file += {static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r)};
    return file + pixels;
}

std::string EncodeJpeg(const base::Image& image, int quality)
{
    std::string bytes;
    // The 4 is the number of channels in the pixel data; stb skips the fourth, as JPEG has no
    // alpha.
    stbi_write_jpg_to_func(Append, &bytes, image.width, image.height, 4, image.pixels.data(), quality);
    return bytes;
}

}  // namespace picturetest
