#include "base/image/png.h"

#include "base/files/read.h"
#include "base/files/write.h"
#include "base/image/image_limits.h"
#include "base/image/stb.h"

#include <cstring>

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
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 8) {
            const std::string refused = RefusedSize(BigEndian(data + at + 8), BigEndian(data + at + 12));
            if (!refused.empty())
                return refused;
        }
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
        at += 12 + static_cast<std::size_t>(length);
        if (at > size)
            break;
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
    return DecodeWalked(data, bytes.size(), image, error, channels);
}

bool LoadPng(const std::filesystem::path& file, Image& image, std::string& error)
{
    std::string bytes;
    if (!ReadBytes(file, bytes)) {
        error = "cannot open the file";
        return false;
    }
    if (bytes.empty()) {
        error = "the file is empty";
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
