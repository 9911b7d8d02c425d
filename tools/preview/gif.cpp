#include "preview/gif.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace preview {

namespace {

void Put(std::vector<uint8_t>& out, std::initializer_list<uint8_t> values)
{
    for (uint8_t value : values)
        out.push_back(value);
}

void Word(std::vector<uint8_t>& out, int value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}

// Codes, low bits first, cut into sub-blocks of at most 255 bytes.
class CodeStream {
public:
    explicit CodeStream(std::vector<uint8_t>& target) : out(target) {}
    void Put(int code, int bits)
    {
        pending |= static_cast<uint32_t>(code) << pendingBits;
        pendingBits += bits;
        while (pendingBits >= 8) {
            Byte(static_cast<uint8_t>(pending & 0xFF));
            pending >>= 8;
            pendingBits -= 8;
        }
    }
    void End()
    {
        if (pendingBits > 0)
            Byte(static_cast<uint8_t>(pending & 0xFF));
        Flush();
        out.push_back(0);  // the block terminator
    }

private:
    void Byte(uint8_t value)
    {
        block.push_back(value);
        if (block.size() == 255)
            Flush();
    }
    void Flush()
    {
        if (block.empty())
            return;
        out.push_back(static_cast<uint8_t>(block.size()));
        out.insert(out.end(), block.begin(), block.end());
        block.clear();
    }
    std::vector<uint8_t>& out;
    std::vector<uint8_t> block;
    uint32_t pending = 0;
    int pendingBits = 0;
};

// The dictionary: strings known so far, each a known string (its code) and
// one more value, in an open-addressed table that is cheap to empty.
class Dictionary {
public:
    Dictionary() : keys(Slots), codes(Slots) { Clear(); }
    void Clear() { std::fill(keys.begin(), keys.end(), Empty); }
    // The code of `prefix` + `value`, or -1; `slot` is where it would go.
    int Find(int prefix, int value, size_t& slot) const
    {
        const uint32_t key = static_cast<uint32_t>(prefix) << 8 | static_cast<uint32_t>(value);
        slot = (key * 2654435761u) % Slots;
        while (keys[slot] != Empty) {
            if (keys[slot] == key)
                return codes[slot];
            slot = (slot + 1) % Slots;
        }
        return -1;
    }
    void Insert(size_t slot, int prefix, int value, int code)
    {
        keys[slot] = static_cast<uint32_t>(prefix) << 8 | static_cast<uint32_t>(value);
        codes[slot] = static_cast<int16_t>(code);
    }

private:
    static constexpr size_t Slots = 8191;  // twice the 4096 codes, prime
    static constexpr uint32_t Empty = 0xFFFFFFFF;
    std::vector<uint32_t> keys;
    std::vector<int16_t> codes;
};

}  // namespace

void AppendLzw(std::vector<uint8_t>& out, const std::vector<uint8_t>& indices)
{
    constexpr int MinimumCodeSize = 8;
    constexpr int ClearCode = 1 << MinimumCodeSize, EndCode = ClearCode + 1, MaxCode = 4095;
    out.push_back(MinimumCodeSize);
    CodeStream stream(out);
    Dictionary dictionary;
    int codeSize = MinimumCodeSize + 1;
    int next = EndCode + 1;
    stream.Put(ClearCode, codeSize);
    if (indices.empty()) {
        stream.Put(EndCode, codeSize);
        stream.End();
        return;
    }
    int prefix = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const int value = indices[i];
        size_t slot = 0;
        if (const int code = dictionary.Find(prefix, value, slot); code >= 0) {
            prefix = code;
            continue;
        }
        stream.Put(prefix, codeSize);
        dictionary.Insert(slot, prefix, value, next++);
        // A reader learns each code one code later than it is made here,
        // so the width grows once a code beyond the present width exists.
        if (next > (1 << codeSize) && codeSize < 12)
            ++codeSize;
        if (next > MaxCode) {
            stream.Put(ClearCode, codeSize);
            dictionary.Clear();
            codeSize = MinimumCodeSize + 1;
            next = EndCode + 1;
        }
        prefix = value;
    }
    stream.Put(prefix, codeSize);
    // The reader makes a code on reading that last one, and may widen for
    // the end code.
    if (next == (1 << codeSize) && codeSize < 12)
        ++codeSize;
    stream.Put(EndCode, codeSize);
    stream.End();
}

GifWriter::GifWriter(int w, int h, const std::vector<base::Rgba>& palette) : width(w), height(h)
{
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF || palette.size() > 255)
        throw std::invalid_argument("GIF: a picture of 1 to 65535 pixels a side and at most 255 colours");
    Put(bytes, {'G', 'I', 'F', '8', '9', 'a'});
    Word(bytes, width);
    Word(bytes, height);
    bytes.push_back(0xF7);  // a global table of 256 colours, 8 bits a channel
    bytes.push_back(0);     // background: index 0
    bytes.push_back(0);     // square pixels
    for (int i = 0; i < 256; ++i) {
        const base::Rgba colour =
            i < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(i)] : base::Rgba{0, 0, 0, 255};
        Put(bytes, {colour.r, colour.g, colour.b});
    }
    // Loop for ever.
    Put(bytes, {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
}

void GifWriter::AddFrame(const std::vector<uint8_t>& indices, int delayCentiseconds)
{
    if (indices.size() != static_cast<size_t>(width) * height)
        throw std::invalid_argument("GIF: a frame of the wrong size");
    // The rectangle of pixels that differ from the frame before (all of the
    // first frame); at least one pixel, as every frame needs one.
    int left = 0, top = 0, right = width, bottom = height;
    if (!previous.empty()) {
        left = width, top = height, right = 0, bottom = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t at = static_cast<size_t>(y) * width + x;
                if (indices[at] != previous[at]) {
                    left = std::min(left, x), right = std::max(right, x + 1);
                    top = std::min(top, y), bottom = std::max(bottom, y + 1);
                }
            }
        if (right == 0)
            left = 0, top = 0, right = 1, bottom = 1;
    }
    std::vector<uint8_t> part;
    part.reserve(static_cast<size_t>(right - left) * (bottom - top));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const size_t at = static_cast<size_t>(y) * width + x;
            part.push_back(!previous.empty() && indices[at] == previous[at] ? Unchanged : indices[at]);
        }

    // The frame stays when the next is drawn over it (disposal 1); the
    // unchanged index is transparent, so those pixels show it through.
    const bool transparent = !previous.empty();
    Put(bytes, {0x21, 0xF9, 4, static_cast<uint8_t>(1 << 2 | (transparent ? 1 : 0))});
    Word(bytes, std::clamp(delayCentiseconds, 0, 0xFFFF));
    Put(bytes, {Unchanged, 0});
    bytes.push_back(0x2C);
    Word(bytes, left);
    Word(bytes, top);
    Word(bytes, right - left);
    Word(bytes, bottom - top);
    bytes.push_back(0);  // no local table, not interlaced
    AppendLzw(bytes, part);
    previous = indices;
}

std::vector<uint8_t> GifWriter::Finish()
{
    bytes.push_back(0x3B);
    return bytes;
}

}  // namespace preview
