// The guarded decodes of the formats the art import reads besides PNG and
// GIF: JPEG, BMP and TGA files written here decode as they were written, and
// hostile ones (cut short, lengths and offsets past the end, sizes beyond
// the limits or of no pixels) are refused with a reason in words.
#include "base/image/bmp.h"
#include "base/image/jpeg.h"
#include "base/image/tga.h"
#include "tests/unit/base/picture_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using picturetest::BmpKind;
using picturetest::Patched;
using picturetest::TgaKind;

using Decode = bool (*)(std::string_view, base::Image&, std::string&);

// 5 x 3 (odd, so that BMP rows are padded), every pixel its own colour and
// alpha, and one run of equal pixels for the compressed TGA.
base::Image Sample()
{
    // Five pixels of three bytes make 15, which BMP pads to 16, so the three rows take the 48
    // bytes that the refusal test names.
    base::Image image(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.At(x, y) = {static_cast<uint8_t>(50 * x), static_cast<uint8_t>(100 * y), 77,
                              static_cast<uint8_t>(y == 1 ? 255 : 40 * x + 20)};
    // The last row becomes copies of its first pixel. That leaves 5 + 5 + 1 = 11 different
    // colours, the palette size that the refusal cases below count on.
    for (int x = 1; x < 5; ++x)
        image.At(x, 2) = image.At(0, 2);
    return image;
}

// What a format without alpha can give back. The image is taken by value, so the caller's picture
// keeps its alpha.
base::Image Opaque(base::Image image)
{
    for (base::Rgba& p : image.pixels)
        p.a = 255;
    return image;
}

// Blocks of flat colour, 16 pixels a side, which a JPEG keeps nearly exact.
base::Image Blocks()
{
    // The colours meet at x = 16, on a border of both 8 and 16 pixel blocks, so no JPEG block
    // mixes the two even when colour is stored at half size.
    base::Image image(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            image.At(x, y) = x < 16 ? base::Rgba{200, 40, 40, 255} : base::Rgba{30, 60, 220, 255};
    return image;
}

// An 8 x 8 grey progressive JPEG of one flat block: its DC coefficient in a
// first scan of one bit less, then the bit in a refinement scan, which
// codes no Huffman symbols and so names a DC table (3) never defined.
std::string ProgressiveJpeg()
{
    // Lengths are given throughout because the segments contain zero bytes, which would end a
    // plain literal.
    std::string jpeg("\xFF\xD8", 2);
    // The segment length 0x43 is 67: two bytes for itself, one for the table number and 64 steps,
    // all 1.
    jpeg += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    jpeg += std::string("\xFF\xC2\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00", 13);
    // DC table 0 with a single code: one code of one bit, standing for a difference of zero. Its
    // length 0x14 is 2 + 1 + 16 + 1 bytes.
    jpeg += std::string("\xFF\xC4\x00\x14\x00\x01", 6) + std::string(15, '\0') + std::string(1, '\0');
    // The 01 before the data says that the lowest bit is held back. The data byte 7F is the
    // one-bit code 0 followed by ones as padding, so the coefficient is 0.
    jpeg += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x01\x7F", 11);
    // The 0x30 names DC table 3, and 0x10 asks for the bit held back. That bit is the leading 0 of
    // 7F, so the coefficient stays 0 and the block decodes to the middle grey 128.
    jpeg += std::string("\xFF\xDA\x00\x08\x01\x01\x30\x00\x00\x10\x7F", 11);
    return jpeg + "\xFF\xD9";
}

// Walks the pixels of `a` and reads the same places in `b`, so both must have the same size; the
// test asserts width and height before it calls this.
int WorstDifference(const base::Image& a, const base::Image& b)
{
    int worst = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const base::Rgba p = a.pixels[i], q = b.pixels[i];
        // The channels are promoted to int before subtracting, so 40 - 200 is -160 and counts as
        // 160 and does not wrap.
        for (const int d : {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a})
            worst = std::max(worst, std::abs(d));
    }
    return worst;
}

TEST(ImageFormats, EachKindComesBackAsWritten)
{
    // The expected picture is what the format can hold: forms without alpha are compared with the
    // opaque sample. Tolerance is 0 where storage is exact, 8 for the lossy JPEG and 1 for the
    // flat grey one.
    const struct {
        const char* name;
        Decode decode;
        std::string bytes;
        base::Image expected;
        int tolerance;
    } cases[] = {
        {"BMP 24 bits", base::DecodeBmp, EncodeBmp(Sample(), BmpKind::Rgb24), Opaque(Sample()), 0},
        {"BMP 32 bits, top down", base::DecodeBmp, EncodeBmp(Sample(), BmpKind::Rgba32), Sample(), 0},
        {"BMP palette", base::DecodeBmp, EncodeBmp(Sample(), BmpKind::Palette8), Opaque(Sample()), 0},
        {"TGA 32 bits", base::DecodeTga, EncodeTga(Sample(), TgaKind::Rgba32), Sample(), 0},
        {"TGA compressed, top down", base::DecodeTga, EncodeTga(Sample(), TgaKind::Rle32), Sample(), 0},
        {"TGA colour map", base::DecodeTga, EncodeTga(Sample(), TgaKind::Mapped8), Opaque(Sample()), 0},
        {"JPEG", base::DecodeJpeg, picturetest::EncodeJpeg(Blocks()), Blocks(), 8},
        {"JPEG progressive, with a refinement scan", base::DecodeJpeg, ProgressiveJpeg(),
         base::Image(8, 8, {128, 128, 128, 255}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        base::Image image;
        std::string error;
        ASSERT_TRUE(c.decode(c.bytes, image, error)) << error;
        ASSERT_EQ(image.width, c.expected.width);
        ASSERT_EQ(image.height, c.expected.height);
        EXPECT_LE(WorstDifference(image, c.expected), c.tolerance);
    }
    // TGA has no signature at its start, so the guess must accept a real one and also turn down
    // other formats.
    EXPECT_TRUE(base::LooksLikeTga(EncodeTga(Sample(), TgaKind::Rle32)));
    EXPECT_FALSE(base::LooksLikeTga(EncodeBmp(Sample(), BmpKind::Rgb24)));
    EXPECT_FALSE(base::LooksLikeTga(picturetest::EncodeJpeg(Blocks())));
}

// Where the first segment of `kind` (FF and the kind) starts in a JPEG.
std::size_t Segment(const std::string& jpeg, unsigned char kind)
{
    // Starts behind the two-byte start mark and compares byte pairs, without following segment
    // lengths. The result is npos when the kind is absent; the callers here add to it directly, so
    // the JPEG must contain the segment.
    for (std::size_t at = 2; at + 1 < jpeg.size(); ++at)
        if (static_cast<unsigned char>(jpeg[at]) == 0xFF && static_cast<unsigned char>(jpeg[at + 1]) == kind)
            return at;
    return std::string::npos;
}

// Overwrites two bytes, high byte first as in JPEG: 65000 becomes FD E8. It works on its own copy,
// so one good file serves many cases.
std::string BigEndianAt(std::string bytes, std::size_t at, int value)
{
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value);
    return bytes;
}

// The frame header moved to just before the end mark, after the scan.
std::string FrameHeaderLast(const std::string& jpeg)
{
    const std::size_t sof = Segment(jpeg, 0xC0);
    // The length field counts itself but not the FF C0 in front, hence the 2 added.
    const std::size_t length = 2 + (static_cast<unsigned char>(jpeg[sof + 2]) << 8 |
                                    static_cast<unsigned char>(jpeg[sof + 3]));
    std::string moved = jpeg;
    const std::string header = moved.substr(sof, length);
    moved.erase(sof, length);
    // The size is read after the erase, so two bytes from the end is again the place right before
    // FF D9.
    moved.insert(moved.size() - 2, header);
    return moved;
}

// A 2 x 1 TGA of a colour map of two 15-bit colours, cut off after its map.
std::string MappedTga15WithoutPixels()
{
    // The header takes 18 bytes, and a 15-bit colour is stored in two, so the map ends at byte 22.
    // The refusal expects the two missing pixels there; rounding 15 bits down to one byte would
    // give another position.
    return std::string("\0\x01\x01\0\0\x02\0\x0F\0\0\0\0\x02\0\x01\0\x08\0", 18) +
           std::string("\x00\x7C\xE0\x03", 4);
}

// The 24-bit BMP with four bytes between its headers and its pixels.
std::string BmpWithAGap(const std::string& bmp)
{
    // The headers take 14 + 40 = 54 bytes. The pixel offset stored at byte 10 is raised to 58 to
    // match the four bytes put in, so the file agrees with itself and the gap is the one oddity.
    return Patched(bmp.substr(0, 54) + std::string(4, '\0') + bmp.substr(54), 10, 58);
}

TEST(ImageFormats, HostileFilesAreRefusedInWords)
{
    // Good files to start from; most cases below damage one field or cut the end, so that the
    // reason given can be tied to that change. This BMP has 54 + 48 = 102 bytes.
    const std::string bmp = EncodeBmp(Sample(), BmpKind::Rgb24);
    const std::string palette = EncodeBmp(Sample(), BmpKind::Palette8);
    const std::string tga = EncodeTga(Sample(), TgaKind::Rgba32);
    const std::string rle = EncodeTga(Sample(), TgaKind::Rle32);
    const std::string mapped = EncodeTga(Sample(), TgaKind::Mapped8);
    const std::string jpeg = picturetest::EncodeJpeg(Blocks());
    // From the start of a frame header, the height is at +5, the width at +7 and the first
    // component's quantisation table at +12. In a Huffman table segment, +5 + 15 is the count of
    // 16-bit codes; in a scan header, +6 holds the first component's table numbers.
    const std::size_t dqt = Segment(jpeg, 0xDB), sof = Segment(jpeg, 0xC0), dht = Segment(jpeg, 0xC4),
                      sos = Segment(jpeg, 0xDA);
    // Moving the palette BMP's pixels to 54 + 4 * 3 leaves room for 3 colours. Writing 11 at 54 +
    // 4 * 11, its first pixel, names the colour just after 0 to 10. A quantisation segment of
    // length 40 has 38 bytes after its length field, too few for 1 + 64.
    const struct {
        const char* name;
        Decode decode;
        std::string bytes;
        // A string and not a pointer, because one expected text is put together at run time from
        // the segment's offset.
        std::string says;
    } cases[] = {
        {"BMP cut in its header", base::DecodeBmp, bmp.substr(0, 30), "has 16 bytes left"},
        {"BMP cut in its pixels", base::DecodeBmp, bmp.substr(0, bmp.size() - 1),
         "5 x 3 pixels take 48 bytes from byte 54; the file has 47 bytes left"},
        {"BMP pixels outside", base::DecodeBmp, Patched(bmp, 10, 70000),
         "its pixels are said to start at byte 70000; the file has 102 bytes"},
        {"BMP pixels inside the headers", base::DecodeBmp, Patched(bmp, 10, 20), "inside its headers"},
        {"BMP of 24 bits, its pixels after a gap", base::DecodeBmp, BmpWithAGap(bmp),
         "its pixels are said to start at byte 58, not right after its headers (byte 54)"},
        {"BMP unknown header", base::DecodeBmp, Patched(bmp, 14, 64), "information header claims 64 bytes"},
        {"BMP huge", base::DecodeBmp, Patched(bmp, 18, 100000), "more than the 8192 a side"},
        {"BMP most negative height", base::DecodeBmp, Patched(bmp, 22, 0x80000000u), "more than the 8192 a side"},
        {"BMP huge in all", base::DecodeBmp, Patched(Patched(bmp, 18, 8000), 22, 8000), "pixels (4096 x 4096)"},
        {"BMP no width", base::DecodeBmp, Patched(bmp, 18, 0), "0 x 3 pixels: a picture with no pixels"},
        {"BMP 2 bits", base::DecodeBmp, Patched(bmp, 28, 2, 2), "2 bits a pixel"},
        {"BMP RLE", base::DecodeBmp, Patched(palette, 30, 1), "run-length compressed (RLE)"},
        {"BMP PNG inside", base::DecodeBmp, Patched(bmp, 30, 5), "compressed in a way (5)"},
        {"BMP colour beyond its palette", base::DecodeBmp, Patched(palette, 10, 54 + 4 * 3),
         "of a palette of 3"},
        {"BMP colour one past its palette", base::DecodeBmp, Patched(palette, 54 + 4 * 11, 11, 1),
         "a pixel names colour 11 of a palette of 11"},
        {"TGA cut in its header", base::DecodeTga, tga.substr(0, 10), "inside its header (18 bytes)"},
        {"TGA cut in its pixels", base::DecodeTga, tga.substr(0, tga.size() - 2),
         "5 x 3 pixels take 60 bytes from byte 18; the file has 58 bytes left"},
        {"TGA identification past the end", base::DecodeTga, Patched(tga, 0, 200, 1), "identification field ends"},
        {"TGA colour map past the end", base::DecodeTga, Patched(mapped, 5, 60000, 2),
         "colour map takes 180000 bytes"},
        {"TGA empty colour map", base::DecodeTga, Patched(mapped, 5, 0, 2), "no colours"},
        {"TGA 15-bit colour map, its pixels missing", base::DecodeTga, MappedTga15WithoutPixels(),
         "pixels take 2 bytes from byte 22; the file has 0 bytes left"},
        {"TGA compressed run past the end", base::DecodeTga, rle.substr(0, rle.size() - 3),
         "a run of pixels at byte"},
        {"TGA compressed pixels missing", base::DecodeTga, Patched(rle, 12, 50, 2), "still to come"},
        {"TGA no height", base::DecodeTga, Patched(tga, 14, 0, 2), "5 x 0 pixels: a picture with no pixels"},
        {"TGA huge", base::DecodeTga, Patched(tga, 12, 60000, 2), "more than the 8192 a side"},
        {"TGA unknown type", base::DecodeTga, Patched(tga, 2, 4, 1), "image type is 4"},
        {"not a TGA", base::DecodeTga, std::string("nope"), "inside its header"},
        {"JPEG cut in its scan", base::DecodeJpeg, jpeg.substr(0, jpeg.size() - 2), "before its end mark (FF D9)"},
        {"JPEG cut in a segment", base::DecodeJpeg, jpeg.substr(0, sof + 6), "the file has 4 left"},
        {"JPEG segment past the end", base::DecodeJpeg, BigEndianAt(jpeg, dqt + 2, 65000),
         "the JPEG's segment at byte " + std::to_string(dqt) + " claims 65000 bytes; the file has " +
             std::to_string(jpeg.size() - dqt - 2) + " left"},
        {"JPEG segment shorter than its length", base::DecodeJpeg, BigEndianAt(jpeg, dqt + 2, 1),
         "fewer than its own length takes"},
        {"JPEG huge", base::DecodeJpeg, BigEndianAt(jpeg, sof + 7, 30000), "more than the 8192 a side"},
        {"JPEG no width", base::DecodeJpeg, BigEndianAt(jpeg, sof + 7, 0), "0 x 16 pixels: a picture with no pixels"},
        {"JPEG height to follow", base::DecodeJpeg, BigEndianAt(jpeg, sof + 5, 0), "height as 0"},
        {"JPEG 12 bits", base::DecodeJpeg, Patched(jpeg, sof + 4, 12, 1), "12 bits, and this program reads 8"},
        {"JPEG arithmetic", base::DecodeJpeg, Patched(jpeg, sof + 1, 0xC9, 1), "arithmetic-coded JPEG"},
        {"JPEG lossless", base::DecodeJpeg, Patched(jpeg, sof + 1, 0xC3, 1), "lossless JPEG"},
        {"JPEG scan before its frame", base::DecodeJpeg, FrameHeaderLast(jpeg),
         "come before any frame header (SOF)"},
        {"JPEG junk between segments", base::DecodeJpeg, Patched(jpeg, dqt, 0x41, 1),
         "should begin a segment (FF) but is 41"},
        {"JPEG Huffman table of too many codes", base::DecodeJpeg, Patched(jpeg, dht + 5 + 15, 255, 1),
         "codes in one table (at most 256)"},
        {"JPEG scan with a table never defined", base::DecodeJpeg, Patched(jpeg, sos + 6, 0x33, 1),
         "uses DC Huffman table 3, which is not defined before it"},
        {"JPEG component with a quantisation table never defined", base::DecodeJpeg, Patched(jpeg, sof + 12, 2, 1),
         "uses quantisation table 2, which is not defined before it"},
        {"JPEG quantisation table past its segment", base::DecodeJpeg, BigEndianAt(jpeg, dqt + 2, 40),
         "hold a table of 65 bytes with 38 left in the segment"},
        {"JPEG only its start", base::DecodeJpeg, jpeg.substr(0, 3), "before its end mark"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        base::Image image;
        std::string error;
        EXPECT_FALSE(c.decode(c.bytes, image, error));
        // A part of the sentence is enough, so the wording around it may change.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
