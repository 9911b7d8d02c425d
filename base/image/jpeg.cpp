#include "base/image/jpeg.h"

#include "base/image/image_limits.h"

#include <cstdint>
#include <cstdio>

namespace base {

namespace {

std::string Hex(int byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", byte & 0xFF);
    return text;
}

// Frame headers of the kinds stb does not decode, by what they are.
const char* Unread(int marker)
{
    switch (marker) {
    case 0xC3: case 0xC7: case 0xCB: case 0xCF: return "lossless";
    case 0xC5: case 0xC6: case 0xCD: case 0xCE: return "hierarchical";
    case 0xC9: case 0xCA: return "arithmetic-coded";
    default: return nullptr;
    }
}

// The tables of a DQT (quantisation) or DHT (Huffman) segment, which stb
// reads without looking at the segment's end: they must fill it exactly,
// and a Huffman table may hold at most 256 codes (stb's tables have room
// for no more).
// Which tables a file has defined so far, as bits: stb leaves the others
// as whatever memory held.
struct Defined {
    unsigned quantisation = 0;  // bit n: table n
    unsigned huffman = 0;       // bit 4 * class + n: table n of class 0 (DC) or 1 (AC)
};

std::string TablesProblem(int marker, const unsigned char* body, std::size_t length, std::size_t segment,
                          Defined& defined)
{
    const std::string where = std::string(marker == 0xDB ? "the quantisation" : "the Huffman") +
                              " tables at byte " + std::to_string(segment);
    std::size_t at = 0;
    while (at < length) {
        const int kind = body[at] >> 4, slot = body[at] & 15;
        std::size_t table = 0;
        if (marker == 0xDB) {
            if (kind > 1 || slot > 3)
                return where + " name table " + std::to_string(slot) + " of precision " + std::to_string(kind) +
                       " (0 or 1, tables 0 to 3)";
            table = 1 + (kind ? 128 : 64);
            defined.quantisation |= 1u << slot;
        } else {
            if (kind > 1 || slot > 3)
                return where + " name table " + std::to_string(slot) + " of class " + std::to_string(kind) +
                       " (0 or 1, tables 0 to 3)";
            if (length - at < 17)
                return where + " end inside a table's code counts";
            std::size_t codes = 0;
            for (int i = 1; i <= 16; ++i)
                codes += body[at + i];
            if (codes > 256)
                return where + " claim " + std::to_string(codes) + " codes in one table (at most 256)";
            table = 17 + codes;
            defined.huffman |= 1u << (4 * kind + slot);
        }
        if (table > length - at)
            return where + " hold a table of " + std::to_string(table) + " bytes with " +
                   std::to_string(length - at) + " left in the segment";
        at += table;
    }
    return {};
}

// stb skips a segment by whatever length it claims and reads zeros past the
// end of a file: each segment is held to the bytes that are there, the
// frame header (SOF) must come before the first scan, and the picture's
// size is held to the limits. What stb checks well itself (the tables'
// contents, the scan's components) is left to it.
// A scan's header (SOS) against the frame's components and the tables
// defined before it.
std::string ScanProblem(const unsigned char* body, std::size_t length, std::size_t segment,
                        const unsigned char* frame, bool progressive, const Defined& defined)
{
    const std::string where = "the scan at byte " + std::to_string(segment);
    const std::size_t count = length ? body[0] : 0;
    if (count < 1 || count > 4 || length != 4 + 2 * count)
        return where + " has a header of " + std::to_string(length + 2) + " bytes for " + std::to_string(count) +
               " components";
    const int start = body[1 + 2 * count], refining = body[3 + 2 * count] >> 4;
    for (std::size_t i = 0; i < count; ++i) {
        const int id = body[1 + 2 * i], dc = body[2 + 2 * i] >> 4, ac = body[2 + 2 * i] & 15;
        int quantisation = -1;
        for (int c = 0; c < frame[5]; ++c)
            if (frame[6 + 3 * c] == id)
                quantisation = frame[8 + 3 * c];
        if (quantisation < 0)
            return where + " names component " + std::to_string(id) + ", which its frame header does not have";
        if (quantisation > 3 || !(defined.quantisation >> quantisation & 1))
            return where + " uses quantisation table " + std::to_string(quantisation) + ", which is not defined "
                   "before it";
        const bool usesDc = !progressive || (start == 0 && refining == 0);
        const bool usesAc = !progressive || start > 0;
        if (usesDc && (dc > 3 || !(defined.huffman >> dc & 1)))
            return where + " uses DC Huffman table " + std::to_string(dc) + ", which is not defined before it";
        if (usesAc && (ac > 3 || !(defined.huffman >> (4 + ac) & 1)))
            return where + " uses AC Huffman table " + std::to_string(ac) + ", which is not defined before it";
    }
    return {};
}

// The frame header (SOF) at byte `segment`, `length` bytes from its length
// on: 8-bit samples, a size within the limits, and a component list that
// fills it.
std::string FrameHeaderProblem(const unsigned char* body, std::size_t length, std::size_t segment)
{
    if (length < 8)
        return "its frame header (SOF) at byte " + std::to_string(segment) + " is " + std::to_string(length) +
               " bytes, too short to hold the picture's size";
    if (body[0] != 8)
        return "its samples have " + std::to_string(body[0]) + " bits, and this program reads 8";
    const int height = body[1] << 8 | body[2], width = body[3] << 8 | body[4];
    if (height == 0)
        return "its frame header gives the height as 0 (to follow after the scan), which this program "
               "does not read";
    if (const std::string refused = RefusedSides(width, height); !refused.empty())
        return refused;
    if (length != 8 + 3 * static_cast<std::size_t>(body[5]))
        return "its frame header (SOF) at byte " + std::to_string(segment) + " is " + std::to_string(length) +
               " bytes for " + std::to_string(body[5]) + " components";
    return {};
}

// Where a scan's coded bytes, from `at` on, end: at the next mark that is
// not a stuffed FF 00 or a restart (FF D0..D7).
std::size_t ScanDataEnd(const unsigned char* data, std::size_t size, std::size_t at)
{
    while (at < size) {
        if (data[at] != 0xFF) {
            ++at;
            continue;
        }
        std::size_t next = at;
        while (next < size && data[next] == 0xFF)
            ++next;
        if (next < size && (data[next] == 0x00 || (data[next] >= 0xD0 && data[next] <= 0xD7))) {
            at = next + 1;
            continue;
        }
        break;
    }
    return at;
}

std::string JpegProblem(const unsigned char* data, std::size_t size)
{
    bool frame = false;
    const unsigned char* frameHeader = nullptr;
    bool progressive = false;
    Defined defined;
    std::size_t at = 2;
    for (;;) {
        if (at >= size)
            return "the file ends at byte " + std::to_string(size) + ", before its end mark (FF D9)";
        if (data[at] != 0xFF)
            return "byte " + std::to_string(at) + " should begin a segment (FF) but is " + Hex(data[at]);
        while (at < size && data[at] == 0xFF)
            ++at;  // fill bytes
        if (at >= size)
            return "the file ends at byte " + std::to_string(size) + ", before its end mark (FF D9)";
        const int marker = data[at];
        const std::size_t segment = at - 1;
        ++at;
        if (marker == 0xD9) {
            if (!frame)
                return "it ends (FF D9) before any frame header (SOF)";
            return {};
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // marks without a length
        if (marker == 0x00)
            return "byte " + std::to_string(segment) + " holds FF 00, which begins no segment";
        if (size - at < 2)
            return "the file ends at byte " + std::to_string(size) + ", inside the length of the segment at byte " +
                   std::to_string(segment);
        const std::size_t length = static_cast<std::size_t>(data[at]) << 8 | data[at + 1];
        if (length < 2)
            return "the segment at byte " + std::to_string(segment) + " claims " + std::to_string(length) +
                   " bytes, fewer than its own length takes (2)";
        if (length > size - at)
            return "the JPEG's segment at byte " + std::to_string(segment) + " claims " + std::to_string(length) +
                   " bytes; the file has " + std::to_string(size - at) + " left";
        const unsigned char* body = data + at + 2;
        if (const char* kind = Unread(marker))
            return std::string("it is a ") + kind + " JPEG, which this program does not read: save it as a "
                   "baseline JPEG or as PNG";
        if (marker == 0xDB || marker == 0xC4) {
            if (std::string problem = TablesProblem(marker, body, length - 2, segment, defined);
                !problem.empty())
                return problem;
        }
        if (marker >= 0xC0 && marker <= 0xC2) {
            if (frame)
                return "a second frame header (SOF) at byte " + std::to_string(segment);
            if (std::string problem = FrameHeaderProblem(body, length, segment); !problem.empty())
                return problem;
            frame = true;
            frameHeader = body;
            progressive = marker == 0xC2;
        }
        at += length;
        if (marker != 0xDA)
            continue;
        if (!frame)
            return "its picture data (a scan at byte " + std::to_string(segment) +
                   ") come before any frame header (SOF)";
        if (std::string problem = ScanProblem(body, length - 2, segment, frameHeader, progressive, defined);
            !problem.empty())
            return problem;
        at = ScanDataEnd(data, size, at);
    }
}

}  // namespace

bool DecodeJpeg(std::string_view bytes, Image& image, std::string& error)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) {
        error = "not a JPEG (it does not begin with FF D8 FF)";
        return false;
    }
    if (error = JpegProblem(data, bytes.size()); !error.empty())
        return false;
    return DecodeWalked(data, bytes.size(), image, error);
}

}  // namespace base
