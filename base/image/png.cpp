#include "base/image/png.h"

#include "base/files/read.h"
#include "base/files/write.h"
#include "base/image/image_limits.h"
#include "base/image/stb.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace base {

namespace {

const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian(const unsigned char* at)
{
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | at[3];
}

// Debian's stb moves its read position by whatever length a chunk claims,
// unchecked, and a claim near 2^31 takes it past the end of the address
// space: each length is held to the bytes that are there, and the picture's
// size to the limits, first. What stb checks well itself (the order of
// the chunks, the CRCs it ignores, a file cut short) is left to it.
std::string HexBytes(const unsigned char* bytes, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%s%02X", i ? " " : "", bytes[i]);
        text += hex;
    }
    return text;
}

std::string UnsafeChunk(const unsigned char* data, std::size_t size)
{
    std::size_t at = sizeof Signature;
    while (size - at >= 8) {
        const uint32_t length = BigEndian(data + at);
        const std::size_t left = size - at - 8;
        if (length > 0x7FFFFFFFu)
            return "a chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                   " bytes, more than a PNG chunk can hold (2147483647)";
        if (length > left)
            return "a chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                   " bytes; the file has " + std::to_string(size - at) + " left";
        const unsigned char* type = data + at + 4;
        // stb names a chunk it does not know by its type's bytes, whatever
        // they are; a type is four letters.
        for (int i = 0; i < 4; ++i)
            if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z')))
                return "a chunk at byte " + std::to_string(at) + " has a type that is not four letters (" +
                       HexBytes(type, 4) + ")";
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 8) {
            const std::string refused = RefusedSize(BigEndian(data + at + 8), BigEndian(data + at + 12));
            if (!refused.empty())
                return refused;
        }
        if (std::memcmp(type, "IEND", 4) == 0)
            return {};
        at += 12 + static_cast<std::size_t>(length);
        if (at > size)
            break;
    }
    // stb reads on past the end as zeros, and names what it finds there
    // by those bytes.
    return "the file ends at byte " + std::to_string(size) + ", before its last chunk (IEND)";
}

// One row of a filtered scanline turned back into its bytes (a filter
// unit of one byte: palette pictures); false for an unknown filter.
bool Unfilter(unsigned char filter, unsigned char* row, const unsigned char* above, std::size_t bytes)
{
    for (std::size_t x = 0; x < bytes; ++x) {
        const int a = x ? row[x - 1] : 0, b = above[x], c = x ? above[x - 1] : 0;
        int add = 0;
        switch (filter) {
        case 0: break;
        case 1: add = a; break;
        case 2: add = b; break;
        case 3: add = (a + b) / 2; break;
        case 4: {
            const int p = a + b - c, pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
            add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            break;
        }
        default: return false;
        }
        row[x] = static_cast<unsigned char>(row[x] + add);
    }
    return true;
}

struct Pass {
    uint32_t width, height;
};

std::string PaletteIndexProblem(unsigned char* rows, const std::vector<Pass>& passes, int depth, uint32_t colours);

// A palette picture whose pixels name colours beyond its palette: stb
// looks those up in memory it never filled, so the same file would give
// another picture each time. Files that stb refuses for other reasons are
// left to it. Called once the chunks are known to be within the file.
std::string PaletteProblem(const unsigned char* data, std::size_t size)
{
    uint32_t width = 0, height = 0, colours = 0;
    int depth = 0, type = 0, interlace = 0;
    bool appleChunk = false;  // CgBI: the data are raw deflate, without zlib's header
    std::string packed;
    for (std::size_t at = sizeof Signature; size - at >= 12;) {
        const uint32_t length = BigEndian(data + at);
        const unsigned char* body = data + at + 8;
        if (std::memcmp(data + at + 4, "IHDR", 4) == 0 && length >= 13) {
            width = BigEndian(body);
            height = BigEndian(body + 4);
            depth = body[8];
            type = body[9];
            interlace = body[12];
        } else if (std::memcmp(data + at + 4, "CgBI", 4) == 0) {
            appleChunk = true;
        } else if (std::memcmp(data + at + 4, "PLTE", 4) == 0) {
            colours = length / 3;
        } else if (std::memcmp(data + at + 4, "IDAT", 4) == 0) {
            packed.append(reinterpret_cast<const char*>(body), length);
        } else if (std::memcmp(data + at + 4, "IEND", 4) == 0) {
            break;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    if (type != 3)
        return {};
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8)
        return "bit depth " + std::to_string(depth) + ", which a palette picture cannot have (1, 2, 4 or 8)";
    // An empty picture stb refuses itself (and its inflater would grow an
    // empty buffer for ever).
    if (colours == 0 || colours >= (1u << depth) || interlace > 1 || width == 0 || height == 0)
        return {};
    // The sizes are within the limits, so this stays small.
    std::vector<Pass> passes;
    if (interlace == 0) {
        passes.push_back({width, height});
    } else {
        const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
        const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
        for (int p = 0; p < 7; ++p)
            passes.push_back({(width - x0[p] + dx[p] - 1) / dx[p], (height - y0[p] + dy[p] - 1) / dy[p]});
    }
    std::size_t raw = 0;
    for (const Pass& pass : passes)
        if (pass.width && pass.height)
            raw += pass.height * (1 + (static_cast<std::size_t>(pass.width) * depth + 7) / 8);
    // Inflated as stb inflates them (which keeps what follows the rows).
    int inflated = 0;
    char* rows = stbi_zlib_decode_malloc_guesssize_headerflag(packed.data(), static_cast<int>(packed.size()),
                                                             static_cast<int>(raw), &inflated, !appleChunk);
    if (rows == nullptr || static_cast<std::size_t>(inflated) < raw) {
        stbi_image_free(rows);
        return {};
    }
    const std::string problem = PaletteIndexProblem(reinterpret_cast<unsigned char*>(rows), passes, depth, colours);
    stbi_image_free(rows);
    return problem;
}

std::string PaletteIndexProblem(unsigned char* at, const std::vector<Pass>& passes, int depth, uint32_t colours)
{
    for (const Pass& pass : passes) {
        if (!pass.width || !pass.height)
            continue;
        const std::size_t bytes = (static_cast<std::size_t>(pass.width) * depth + 7) / 8;
        std::vector<unsigned char> above(bytes, 0);
        for (uint32_t y = 0; y < pass.height; ++y, at += 1 + bytes) {
            if (!Unfilter(at[0], at + 1, above.data(), bytes))
                return {};
            std::memcpy(above.data(), at + 1, bytes);
            for (uint32_t x = 0; x < pass.width; ++x) {
                const std::size_t bit = static_cast<std::size_t>(x) * depth;
                const int index = (at[1 + bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
                if (static_cast<uint32_t>(index) >= colours)
                    return "a pixel names colour " + std::to_string(index) + " of a palette of " +
                           std::to_string(colours);
            }
        }
    }
    return {};
}

}  // namespace

bool DecodePng(std::string_view bytes, Image& image, std::string& error, int* channels)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < sizeof Signature || std::memcmp(data, Signature, sizeof Signature) != 0) {
        error = "unknown image type";  // stb's own words, which the checker has always shown
        return false;
    }
    if (error = UnsafeChunk(data, bytes.size()); !error.empty())
        return false;
    if (error = PaletteProblem(data, bytes.size()); !error.empty())
        return false;
    return DecodeWalked(data, bytes.size(), image, error, channels);
}

bool LoadPng(const std::filesystem::path& file, Image& image, std::string& error)
{
    std::string bytes;
    if (const FileRead read = ReadBytes(file, FileKind::Picture, bytes); !read) {
        const std::string size = SizeWords(read, FileKind::Picture);
        error = size.empty() ? "cannot open the file" : "the file " + size;
        return false;
    }
    if (bytes.empty()) {
        error = "an empty file (0 bytes)";
        return false;
    }
    std::string reason;
    if (!DecodePng(bytes, image, reason)) {
        error = "not a readable PNG (" + reason + ")";
        return false;
    }
    return true;
}

namespace {

void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

std::string EncodePng(const Image& image)
{
    static_assert(sizeof(Rgba) == 4);
    std::string bytes;
    if (image.width <= 0 || image.height <= 0)
        return bytes;
    if (!stbi_write_png_to_func(Append, &bytes, image.width, image.height, 4, image.pixels.data(), image.width * 4))
        bytes.clear();
    return bytes;
}

bool SavePng(const std::filesystem::path& file, const Image& image, std::string& error)
{
    if (image.width <= 0 || image.height <= 0) {
        error = "the picture is empty";
        return false;
    }
    const std::string bytes = EncodePng(image);
    if (bytes.empty()) {
        error = "cannot encode the picture";
        return false;
    }
    return WriteWholeFile(file, bytes, error);
}

}  // namespace base
