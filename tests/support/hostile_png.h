// PNG files made to mislead a decoder: a sound 1 x 1 picture with a chunk
// whose length claims far more bytes than the file holds (0x08000000 to
// 0xFFFFFFFF), as an ancillary chunk, as Apple's CgBI chunk before the
// header, as the picture data, as an ancillary chunk after the data, and as
// a second data chunk whose length would carry a decoder's running offset
// past 2^31. Each is made here rather than kept as a file: 57 to 217 bytes,
// and padded with zeros to 200 KB the way the files that crashed the tools
// were, so that a length a little larger than the file is not the only test.
// Besides them, palette pictures that would have a decoder read past what
// they define: a bit depth no palette picture has, a pixel past the palette.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace hostile_png {

struct Crafted {
    std::string name;   // "idat-7fffffff"
    std::string bytes;  // unpadded
};

inline std::string BigEndian(uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

inline uint32_t Crc(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// A chunk whose length field says `claimed` while `data` follows it.
inline std::string Chunk(const char* type, const std::string& data, uint32_t claimed)
{
    const std::string typed = std::string(type, 4) + data;
    return BigEndian(claimed) + typed + BigEndian(Crc(typed));
}

inline std::string Chunk(const char* type, const std::string& data)
{
    return Chunk(type, data, static_cast<uint32_t>(data.size()));
}

inline const std::string& Signature()
{
    static const std::string signature("\x89PNG\r\n\x1A\n", 8);
    return signature;
}

// `rows` (each with its filter byte) in one zlib stream of one stored block.
inline std::string Stored(const std::string& rows)
{
    uint32_t a = 1, b = 0;
    for (const char c : rows) {
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    const uint16_t length = static_cast<uint16_t>(rows.size());
    std::string stream = "\x78\x01";
    stream += '\x01';  // the last block, stored
    stream += static_cast<char>(length & 0xFF);
    stream += static_cast<char>(length >> 8);
    stream += static_cast<char>(~length & 0xFF);
    stream += static_cast<char>((~length >> 8) & 0xFF);
    return stream + rows + BigEndian(b << 16 | a);
}

// One RGBA pixel, unfiltered.
inline std::string PictureData()
{
    return Stored(std::string("\0\xC8\x96\x28\xFF", 5));
}

inline std::string Header()
{
    return Chunk("IHDR", BigEndian(1) + BigEndian(1) + std::string("\x08\x06\x00\x00\x00", 5));
}

// The sound file every crafted one is made from.
inline std::string Sound()
{
    return Signature() + Header() + Chunk("IDAT", PictureData()) + Chunk("IEND", "");
}

inline std::vector<Crafted> All()
{
    const uint32_t lengths[] = {0x08000000u, 0x10000000u, 0x20000000u, 0x40000000u,
                                0x7FFFFFFFu, 0x80000000u, 0xC0000000u, 0xFFFFFFFFu};
    // Short data of each crafted chunk: what a file cut down to its
    // claims looks like.
    const std::string note("Comment\0bad", 11);
    // The real data chunk split in two, so that the second carries the claim.
    const std::string data = PictureData();
    std::vector<Crafted> all;
    for (const uint32_t length : lengths) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08x", length);
        const std::string end = Chunk("IEND", "");
        all.push_back({std::string("ancillary-") + hex,
                       Signature() + Header() + Chunk("tEXt", note, length) + Chunk("IDAT", data) + end});
        all.push_back({std::string("cgbi-") + hex,
                       Signature() + Chunk("CgBI", std::string("\x50\x00\x20\x06", 4), length) + Header() +
                           Chunk("IDAT", data) + end});
        all.push_back({std::string("idat-") + hex, Signature() + Header() + Chunk("IDAT", data, length) + end});
        all.push_back({std::string("after-idat-") + hex,
                       Signature() + Header() + Chunk("IDAT", data) + Chunk("tEXt", note, length) + end});
        all.push_back({std::string("second-idat-") + hex, Signature() + Header() + Chunk("IDAT", data.substr(0, 8)) +
                                                             Chunk("IDAT", data.substr(8), length) + end});
    }
    return all;
}

// A palette picture one row high of `depth` bits a pixel, `colours`
// colours (colour i is i * 40, 100, 200) and a pixel of each of `indices`.
inline std::string Palette(int depth, int colours, const std::vector<int>& indices)
{
    const uint32_t width = static_cast<uint32_t>(indices.size());
    std::string header = BigEndian(width) + BigEndian(1);
    header += static_cast<char>(depth);
    header += std::string("\x03\0\0\0", 4);
    std::string palette;
    for (int i = 0; i < colours; ++i)
        palette += {static_cast<char>(i * 40), 100, static_cast<char>(200)};
    std::string row((width * depth + 7) / 8, '\0');
    for (uint32_t x = 0; x < width; ++x)
        for (int bit = 0; bit < depth; ++bit)
            if (indices[x] >> (depth - 1 - bit) & 1) {
                const uint32_t at = x * depth + bit;
                row[at / 8] = static_cast<char>(row[at / 8] | 0x80 >> (at % 8));
            }
    return Signature() + Chunk("IHDR", header) + Chunk("PLTE", palette) + Chunk("IDAT", Stored('\0' + row)) +
           Chunk("IEND", "");
}

struct Misread {
    std::string name;
    std::string bytes;
    std::string says;  // what the tools say of it, in part
};

// Palette pictures a decoder would read beyond what the file defines: the
// tools refuse each in words.
inline std::vector<Misread> PaletteMisreads()
{
    return {
        {"palette-depth-7", Palette(7, 3, {0, 1, 2}),
         "bit depth 7, which a palette picture cannot have (1, 2, 4 or 8)"},
        {"palette-index-past-8-bit", Palette(8, 3, {0, 1, 2, 3}), "a pixel names colour 3 of a palette of 3"},
        {"palette-index-past-4-bit", Palette(4, 5, {4, 5}), "a pixel names colour 5 of a palette of 5"},
    };
}

// `bytes` with zeros after them, to 200 KB.
inline std::string Padded(const std::string& bytes)
{
    return bytes + std::string(200 * 1024 - bytes.size(), '\0');
}

}  // namespace hostile_png
