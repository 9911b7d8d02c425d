// PNG files made to mislead a decoder: a sound 1 x 1 picture with a chunk
// whose length claims far more bytes than the file holds (0x08000000 to
// 0xFFFFFFFF), as an ancillary chunk, as Apple's CgBI chunk before the
// header, as the picture data, as an ancillary chunk after the data, and as
// a second data chunk whose length would carry a decoder's running offset
// past 2^31. Each is made here rather than kept as a file: 57 to 217 bytes,
// and padded with zeros to 200 KB the way the files that crashed the tools
// were, so that a length a little larger than the file is not the only test.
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

// One RGBA pixel, unfiltered, in one zlib stream of one stored block.
inline std::string PictureData()
{
    const std::string rows("\0\xC8\x96\x28\xFF", 5);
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

// `bytes` with zeros after them, to 200 KB.
inline std::string Padded(const std::string& bytes)
{
    return bytes + std::string(200 * 1024 - bytes.size(), '\0');
}

}  // namespace hostile_png
