#include "base/image/gif.h"

#include "base/image/image_limits.h"
#include "base/image/stb.h"

#include <cstring>

namespace base {

namespace {

struct Walk {
    const unsigned char* data;
    std::size_t size;
    std::size_t at = 0;
    std::string error;

    std::size_t Left() const { return size - at; }
    int Word(std::size_t offset) const { return data[offset] | data[offset + 1] << 8; }

    bool Need(std::size_t bytes, const char* what)
    {
        if (Left() >= bytes)
            return true;
        error = std::string("the file ends at byte ") + std::to_string(size) + ", inside " + what + " at byte " +
                std::to_string(at);
        return false;
    }
    bool ColourTable(int flags)
    {
        if (!(flags & 0x80))
            return true;
        const std::size_t bytes = 3u << ((flags & 7) + 1);
        if (!Need(bytes, "a colour table"))
            return false;
        at += bytes;
        return true;
    }
    // Data blocks up to the empty one that ends them.
    bool SubBlocks()
    {
        for (;;) {
            if (!Need(1, "a block of data"))
                return false;
            const std::size_t length = data[at];
            if (length == 0) {
                ++at;
                return true;
            }
            if (Left() - 1 < length) {
                error = "a block of data at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                        " bytes; the file has " + std::to_string(Left() - 1) + " left";
                return false;
            }
            at += 1 + length;
        }
    }
};

// The frames the file holds, counted by walking its blocks; 0, with the
// reason in `error`, when a block reaches beyond the file or none is a
// picture.
int CountFrames(Walk& walk, int width, int height)
{
    int frames = 0;
    for (;;) {
        if (!walk.Need(1, "the block"))
            return 0;
        const unsigned char block = walk.data[walk.at];
        if (block == 0x3B)
            break;
        if (block == 0x21) {
            if (!walk.Need(2, "an extension") || (walk.at += 2, !walk.SubBlocks()))
                return 0;
            continue;
        }
        if (block != 0x2C) {
            walk.error = "a block at byte " + std::to_string(walk.at) + " begins with byte " +
                         std::to_string(block) + ", which begins no GIF block";
            return 0;
        }
        if (!walk.Need(11, "a picture's header"))
            return 0;
        const int flags = walk.data[walk.at + 9];
        walk.at += 10;
        if (!walk.ColourTable(flags) || !walk.Need(1, "a picture") || (++walk.at, !walk.SubBlocks()))
            return 0;
        ++frames;
        const long long frameBytes = 4LL * width * height;
        // stb keeps two whole pictures and a byte a pixel besides the frames.
        if (frames * frameBytes + frameBytes * 2 + 1LL * width * height > MostGifBytes) {
            walk.error = std::to_string(frames) + " or more frames of " + std::to_string(width) + " x " +
                         std::to_string(height) + " pixels: more than the " + std::to_string(MostGifBytes >> 20) +
                         " MB that the tools decode at once";
            return 0;
        }
    }
    if (frames == 0)
        walk.error = "no picture in it";
    return frames;
}

}  // namespace

bool DecodeGif(std::string_view bytes, GifFrames& gif, std::string& error)
{
    Walk walk{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0, {}};
    if (bytes.size() < 6 || (std::memcmp(bytes.data(), "GIF87a", 6) != 0 && std::memcmp(bytes.data(), "GIF89a", 6) != 0)) {
        error = "not a GIF (it does not begin with GIF87a or GIF89a)";
        return false;
    }
    if (bytes.size() > 0x7FFFFFFF) {
        error = "the file is larger than 2 GB";
        return false;
    }
    if (!walk.Need(13, "its header")) {
        error = walk.error;
        return false;
    }
    const int width = walk.Word(6), height = walk.Word(8);
    if (width == 0 || height == 0) {
        error = std::to_string(width) + " x " + std::to_string(height) + " pixels: an empty picture";
        return false;
    }
    if (error = RefusedSize(width, height); !error.empty())
        return false;
    walk.at = 13;
    if (!walk.ColourTable(walk.data[10]) || CountFrames(walk, width, height) == 0) {
        error = walk.error;
        return false;
    }
    int* delays = nullptr;
    int decodedWidth = 0, decodedHeight = 0, count = 0, channels = 0;
    unsigned char* data = stbi_load_gif_from_memory(walk.data, static_cast<int>(bytes.size()), &delays,
                                                    &decodedWidth, &decodedHeight, &count, &channels, 4);
    if (data == nullptr) {
        error = DecoderReason(stbi_failure_reason());
        return false;
    }
    gif.frames.clear();
    gif.delaysMs.clear();
    const size_t frameBytes = static_cast<size_t>(decodedWidth) * decodedHeight * sizeof(Rgba);
    for (int i = 0; i < count; ++i) {
        Image frame(decodedWidth, decodedHeight);
        std::memcpy(frame.pixels.data(), data + frameBytes * static_cast<size_t>(i), frameBytes);
        gif.frames.push_back(std::move(frame));
        gif.delaysMs.push_back(delays ? delays[i] : 0);
    }
    stbi_image_free(data);
    stbi_image_free(delays);
    return true;
}

}  // namespace base
