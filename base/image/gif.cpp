#include "base/image/gif.h"

#include "base/image/image_limits.h"
#include "base/image/stb.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace base {

namespace {

// Where one picture of the file stands: its own bytes, and the graphic
// control block in force for it (the last one before it, as stb keeps it).
struct FramePlace {
    std::size_t begin = 0, end = 0;            // the picture's header to its last data block
    std::size_t controlBegin = 0, controlEnd = 0;  // empty when none came before it
    int x = 0, y = 0, width = 0, height = 0;
    int disposal = 0;                          // how it is put away before the next: 2 cleared, 3 restored
};

struct Walk {
    const unsigned char* data;
    std::size_t size;
    std::size_t at = 0;
    std::string error;
    std::vector<FramePlace> places;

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
    FramePlace control;  // the graphic control block in force
    for (;;) {
        if (!walk.Need(1, "the block"))
            return 0;
        const unsigned char block = walk.data[walk.at];
        if (block == 0x3B)
            break;
        if (block == 0x21) {
            if (!walk.Need(2, "an extension"))
                return 0;
            if (walk.data[walk.at + 1] == 0xF9) {
                // A graphic control block, walked as stb walks it: four
                // bytes of its own (the flags, which say how the picture is
                // put away before the next one, first), then data blocks; one
                // of another length is skipped without its data blocks.
                if (!walk.Need(3, "a graphic control block"))
                    return 0;
                const std::size_t length = walk.data[walk.at + 2];
                if (!walk.Need(3 + length, "a graphic control block"))
                    return 0;
                const std::size_t begin = walk.at;
                if (length == 4)
                    control.disposal = (walk.data[walk.at + 3] >> 2) & 7;
                walk.at += 3 + length;
                if (length == 4 && !walk.SubBlocks())
                    return 0;
                if (length == 4) {
                    control.controlBegin = begin;
                    control.controlEnd = walk.at;
                }
                continue;
            }
            if (walk.at += 2, !walk.SubBlocks())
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
        FramePlace place = control;
        place.begin = walk.at;
        place.x = walk.Word(walk.at + 1);
        place.y = walk.Word(walk.at + 3);
        place.width = walk.Word(walk.at + 5);
        place.height = walk.Word(walk.at + 7);
        const int flags = walk.data[walk.at + 9];
        walk.at += 10;
        if (!walk.ColourTable(flags) || !walk.Need(1, "a picture") || (++walk.at, !walk.SubBlocks()))
            return 0;
        place.end = walk.at;
        walk.places.push_back(place);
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
    Walk walk{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0, {}, {}};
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
    // Each picture is decoded by itself, on a clear screen, and the frames
    // are composed here: stb puts a picture away with disposal 2 ("restore
    // to background") by putting back what stood there before it, so a
    // frame kept under it showed through where the picture was to be
    // cleared, and Debian's stb restores a disposal 3 frame from memory
    // before its own buffer.
    const std::size_t screenBytes = 13 + ((walk.data[10] & 0x80) ? 3u << ((walk.data[10] & 7) + 1) : 0u);
    Image canvas(width, height);
    gif.frames.clear();
    gif.delaysMs.clear();
    for (const FramePlace& place : walk.places) {
        std::string one(bytes.substr(0, screenBytes));
        // stb gives the pixels a first picture leaves the background's
        // colour, made opaque; viewers start on a clear canvas, whatever
        // the background colour is, so no picture is given one.
        one[11] = 0;
        one.append(bytes.substr(place.controlBegin, place.controlEnd - place.controlBegin));
        one.append(bytes.substr(place.begin, place.end - place.begin));
        one.push_back('\x3B');
        int* delays = nullptr;
        int decodedWidth = 0, decodedHeight = 0, count = 0, channels = 0;
        unsigned char* data = stbi_load_gif_from_memory(reinterpret_cast<const unsigned char*>(one.data()),
                                                        static_cast<int>(one.size()), &delays, &decodedWidth,
                                                        &decodedHeight, &count, &channels, 4);
        if (data == nullptr || count < 1 || decodedWidth != width || decodedHeight != height) {
            error = DecoderReason(data == nullptr ? stbi_failure_reason() : nullptr);
            stbi_image_free(data);
            stbi_image_free(delays);
            return false;
        }
        const Image before = place.disposal == 3 ? canvas : Image();
        // A GIF's pixel is drawn or left: stb leaves the ones not drawn clear.
        for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
            const unsigned char* p = data + 4 * i;
            if (p[3] != 0)
                canvas.pixels[i] = {p[0], p[1], p[2], p[3]};
        }
        gif.frames.push_back(canvas);
        gif.delaysMs.push_back(delays ? delays[0] : 0);
        stbi_image_free(data);
        stbi_image_free(delays);
        if (place.disposal == 2 || place.disposal == 3) {
            for (int y = place.y; y < std::min(height, place.y + place.height); ++y)
                for (int x = place.x; x < std::min(width, place.x + place.width); ++x)
                    canvas.At(x, y) = place.disposal == 2 ? Rgba{0, 0, 0, 0} : before.At(x, y);
        }
    }
    return true;
}

}  // namespace base
