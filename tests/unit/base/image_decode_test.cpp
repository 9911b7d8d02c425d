// The one guarded way into a picture: hostile PNG and GIF files are refused
// with a reason in words before the decoder sees them, and good ones decode
// as they were written.
#include "base/image/gif.h"
#include "base/image/image_limits.h"
#include "base/image/png.h"
#include "base/image/sniff.h"
#include "tests/support/hostile_png.h"
#include "tests/unit/art/coin_art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Most significant byte first, the order PNG uses for its lengths and sizes: 13 gives 00 00 00 0D.
std::string BigEndian(uint32_t value)
{
    // The braces build the string from four separate chars, so zero bytes stay in and the result
    // is four bytes long for any value.
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// A chunk with its CRC left zero: the decoder does not check it.
std::string Chunk(const char* type, const std::string& data, uint32_t claimed)
{
    // `claimed` goes in as given and is never compared with `data`, which lets a test declare far
    // more bytes than follow. `type` must be four letters, or the fields after it shift.
    return BigEndian(claimed) + type + data + BigEndian(0);
}
// The honest form: the length field is the true size of the data.
std::string Chunk(const char* type, const std::string& data)
{
    return Chunk(type, data, static_cast<uint32_t>(data.size()));
}

// There is no zero byte among these eight, so building from a plain literal keeps them all. Chunks
// therefore start at byte 8.
const std::string Signature = "\x89PNG\r\n\x1A\n";

std::string Header(uint32_t width, uint32_t height)
{
    // The count of 5 keeps the three zeros that would otherwise end the literal. The bytes are 8
    // bits a channel, colour type 6 (RGBA), then compression, filter and interlace, all 0. With 13
    // bytes of data the chunk takes 25, so whatever is appended next starts at byte 33.
    return Chunk("IHDR", BigEndian(width) + BigEndian(height) + std::string("\x08\x06\0\0\0", 5));
}

base::Image Sample()
{
    base::Image image(3, 2);
    // With six pixels no channel overflows: the last one is red 200, blue 250, alpha 250. The
    // first has alpha 0 but still a colour, so a round trip that dropped the colour of clear
    // pixels would be noticed.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = {static_cast<uint8_t>(40 * i), 200, static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 50)};
    return image;
}

// The IDAT chunk of a real 3 x 2 RGBA file.
std::string SampleData()
{
    const std::string file = base::EncodePng(Sample());
    // The walk starts behind the signature and looks for the type four bytes into each chunk. A
    // step is 12 bytes (length, type and CRC) plus the data, so the 13-byte IHDR takes it from 8
    // to 33. It relies on the file having an IDAT chunk.
    std::size_t at = 8;
    while (file.compare(at + 4, 4, "IDAT") != 0)
        at += 12 + (static_cast<uint8_t>(file[at]) << 24 | static_cast<uint8_t>(file[at + 1]) << 16 |
                    static_cast<uint8_t>(file[at + 2]) << 8 | static_cast<uint8_t>(file[at + 3]));
    // The two low bytes of the length are enough, as the data of six pixels come nowhere near 64
    // KB.
    const uint32_t length = static_cast<uint8_t>(file[at + 2]) << 8 | static_cast<uint8_t>(file[at + 3]);
    // Skips the length and the type and leaves the CRC off, since Chunk() adds its own frame
    // around the data.
    return file.substr(at + 8, length);
}

TEST(ImageDecode, APngComesBackAsWritten)
{
    const base::Image image = Sample();
    base::Image back;
    std::string error;
    int channels = 0;
    // The optional last argument receives the number of channels, checked below to be 4 for this
    // RGBA picture.
    ASSERT_TRUE(base::DecodePng(base::EncodePng(image), back, error, &channels)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_EQ(channels, 4);
    EXPECT_TRUE(base::EncodePng(base::Image()).empty());

    // Ancillary chunks of any letters, from A to z, are passed over.
    for (const char* type : {"zTXt", "aZzA"}) {
        SCOPED_TRACE(type);
        std::string file = base::EncodePng(image);
        // Byte 33 is the first place after IHDR, which has to stay the first chunk. A lower-case
        // first letter is what marks a chunk as ancillary in PNG.
        file.insert(8 + 25, Chunk(type, std::string("k\0\0x", 4)));
        ASSERT_TRUE(base::DecodePng(file, back, error)) << error;
        EXPECT_EQ(back.pixels, image.pixels);
    }
}

// Lengths that once moved the decoder's read position out of the file
// (a crash on Linux, a null reason under Wine), each file padded to 200 KB as
// found. Every one is refused with the chunk's place and claim in words.
TEST(ImageDecode, ChunkLengthsBeyondTheFileAreRefusedInWords)
{
    // These 33 bytes are why the first case names byte 33 and 204800 - 33 = 204767 bytes left:
    // what is left is counted from the start of the chunk.
    const std::string header = Signature + Header(3, 2);
    const std::string data = Chunk("IDAT", SampleData());
    // The claims lie on both sides of 2^31 - 1, the longest chunk PNG allows. Read as a signed
    // 32-bit number, 0xFFFFFFF0 is -16, so adding it to a position would step backwards instead of
    // past the end.
    struct Case {
        const char* name;
        std::string file;
        const char* says;
    } cases[] = {
        {"an ancillary chunk of 2^31 - 1", header + Chunk("tEXt", "", 0x7FFFFFFF),
         "a chunk at byte 33 claims 2147483647 bytes; the file has 204767 left"},
        {"an ancillary chunk of 2^28", header + Chunk("tEXt", "", 0x10000000), "claims 268435456 bytes; the file has"},
        {"an ancillary chunk of 2^27", header + Chunk("zTXt", "", 0x08000000), "claims 134217728 bytes"},
        {"CgBI first", Signature + Chunk("CgBI", "", 0x7FFFFFF0) + Header(3, 2), "a chunk at byte 8 claims 2147483632"},
        {"IDAT of 2^31", header + Chunk("IDAT", "", 0x80000000), "more than a PNG chunk can hold"},
        {"IDAT of 2^32 - 1", header + Chunk("IDAT", "", 0xFFFFFFFF), "claims 4294967295 bytes"},
        {"an ancillary chunk after IDAT", header + data + Chunk("tIME", "", 0x7FFFFFFF), "claims 2147483647 bytes"},
        {"a second IDAT that wraps the offset", header + data + Chunk("IDAT", "", 0xFFFFFFF0), "claims 4294967280"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is part of the expected words, so another padding needs another number in the
        // first case. The cases are not const because they are padded here.
        c.file.resize(204800, '\0');
        base::Image image;
        std::string error;
        EXPECT_FALSE(base::DecodePng(c.file, image, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ImageDecode, OtherBadFilesSayWhy)
{
    // The two size cases reach different limits: 16384 breaks the limit on a side, while 8192 x
    // 4097 keeps both sides within it and exceeds only the total of 16777216. The file cut to 20
    // bytes ends inside IHDR, right after the width.
    const std::string header = Signature + Header(3, 2);
    struct Case {
        const char* name;
        std::string file;
        const char* says;
    } cases[] = {
        {"no PNG at all", "GIF89a", "unknown image type"},
        {"empty", "", "unknown image type"},
        {"a side above the cap, the same on every platform", Signature + Header(16384, 16384) + Chunk("IEND", ""),
         "16384 x 16384 pixels: more than the 8192 a side that the tools read"},
        {"more pixels than the cap", Signature + Header(8192, 4097) + Chunk("IEND", ""),
         "8192 x 4097 pixels: more than the 16777216 pixels"},
        {"picture data that do not inflate", header + Chunk("IDAT", std::string(40, '\x55')) + Chunk("IEND", ""), ""},
        {"cut short", header.substr(0, 20), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base::Image image;
        std::string error;
        EXPECT_FALSE(base::DecodePng(c.file, image, error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ImageDecode, APalettePictureTakesOnlyTheColoursOfItsPalette)
{
    // Each row uses the last colour of its palette, such as index 5 of 6 colours, so a bounds
    // check that is one too strict fails here. The depths 8, 4, 2 and 1 cover indices that fill a
    // byte and indices packed into one.
    const struct {
        int depth, colours;
        std::vector<int> indices;
    } sound[] = {{8, 3, {0, 1, 2}}, {4, 6, {5, 0, 3}}, {2, 4, {3, 2, 1, 0}}, {1, 2, {1, 0, 1}}};
    for (const auto& c : sound) {
        SCOPED_TRACE(std::to_string(c.depth) + " bits a pixel");
        base::Image image;
        std::string error;
        ASSERT_TRUE(base::DecodePng(hostile_png::Palette(c.depth, c.colours, c.indices), image, error)) << error;
        // The loop below indexes both lists by the same number, so their sizes must agree first.
        ASSERT_EQ(image.pixels.size(), c.indices.size());
        for (std::size_t x = 0; x < c.indices.size(); ++x)
            EXPECT_EQ(image.pixels[x], (base::Rgba{static_cast<uint8_t>(c.indices[x] * 40), 100, 200, 255}));
    }
    // The opposite half: files of the shared helper that must be refused, each with the words it
    // brings along.
    for (const hostile_png::Misread& misread : hostile_png::PaletteMisreads()) {
        SCOPED_TRACE(misread.name);
        base::Image image;
        std::string error;
        EXPECT_FALSE(base::DecodePng(misread.bytes, image, error));
        EXPECT_NE(error.find(misread.says), std::string::npos) << error;
    }
}

TEST(ImageDecode, TheDecodersReasonsAreWords)
{
    // Known words pass through unchanged, while a null reason or one with unprintable bytes
    // becomes a fixed sentence.
    EXPECT_EQ(base::DecoderReason("unknown image type"), "unknown image type");
    EXPECT_EQ(base::DecoderReason(nullptr), "its picture data do not decode");
    EXPECT_EQ(base::DecoderReason("\x01\xFFIHDR"), "its picture data do not decode") << "made of the file's bytes";
    // `rfind` with position 0 can match only at the start, so this tests how the sentence begins
    // and leaves its end free.
    EXPECT_EQ(base::DecoderReason("outofmem").rfind("it does not fit in the memory left to this 32-bit program", 0), 0u);
}

// Least significant byte first, as GIF stores its 16-bit numbers: 16384 gives 00 40. Values must
// fit in 0 to 65535.
std::string Word(int value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

// A GIF of `frames` frames of one colour each, `width` x `height`, with a
// global table of two colours.
std::string Gif(int width, int height, int frames)
{
    // The 0x80 announces a global table of two colours, index 0 red and index 1 blue. Explicit
    // counts keep the zero bytes. Signature and screen fields take 13 bytes before the table.
    std::string gif = "GIF89a" + Word(width) + Word(height) + std::string("\x80\0\0", 3) +
                      std::string("\xFF\0\0\0\0\xFF", 6);
    // Even frames draw index 0 and odd ones index 1. The data are 3-bit codes read from the lowest
    // bit up: 44 01 gives 4 (clear), 0 (the pixel), 5 (end), and 4C 01 gives 4, 1, 5.
    for (int i = 0; i < frames; ++i) {
        gif += std::string("\x21\xF9\x04\x00", 4) + Word(5) + std::string("\0\0", 2);  // 50 ms
        gif += "\x2C" + Word(0) + Word(0) + Word(width) + Word(height) + std::string("\0", 1);
        // LZW of minimum size 2: clear, one index (i % 2) a pixel... kept to a 1 x 1 picture.
        gif += std::string("\x02\x02", 2) + (i % 2 ? std::string("\x4C\x01", 2) : std::string("\x44\x01", 2)) +
               std::string("\0", 1);
    }
    return gif + "\x3B";
}

TEST(ImageDecode, AGifComesBackFrameByFrameWithItsDelays)
{
    base::GifFrames gif;
    std::string error;
    ASSERT_TRUE(base::DecodeGif(Gif(1, 1, 2), gif, error)) << error;
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_EQ(gif.delaysMs, (std::vector<int>{50, 50}));
    // Red and then blue shows that each frame keeps its own pixels.
    EXPECT_EQ(gif.frames[0].pixels[0], (base::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(gif.frames[1].pixels[0], (base::Rgba{0, 0, 255, 255}));
}

TEST(ImageDecode, AGifsCanvasIsClearWhereNoFrameDraws)
{
    using arttest::CoinGifForm;
    const std::pair<const char*, CoinGifForm> forms[] = {
        {"the first frame whole", CoinGifForm::WholeFirstFrame},
        {"optimised, on white", CoinGifForm::OptimisedOnWhite},
        {"optimised, the background the clear index", CoinGifForm::BackgroundIsTheClearIndex},
    };
    for (const auto& [name, form] : forms) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> file = arttest::CoinGif(10, form);
        base::GifFrames gif;
        std::string error;
        ASSERT_TRUE(base::DecodeGif(std::string(file.begin(), file.end()), gif, error)) << error;
        ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(arttest::CoinFrames));
        for (int frame = 0; frame < arttest::CoinFrames; ++frame) {
            const base::Image coin = arttest::CoinFrame(frame, 64);
            // Mismatches are counted, so a bad frame gives one failure with a total and not one
            // for each pixel.
            int wrong = 0;
            for (std::size_t i = 0; i < coin.pixels.size(); ++i)
                wrong += gif.frames[frame].pixels[i] !=
                         (coin.pixels[i].a >= 128 ? arttest::CoinGold : base::Rgba{0, 0, 0, 0});
            EXPECT_EQ(wrong, 0) << "frame " << frame << ": pixels other than the coin on a clear canvas";
        }
    }
}

TEST(ImageDecode, HostileGifsAreRefusedBeforeAnythingIsReserved)
{
    std::string claims = Gif(1, 1, 1);
    // Counted from the end: trailer, block terminator, two bytes of codes, then the length of the
    // data block. It was 2.
    claims[claims.size() - 5] = '\x7F';  // the picture's data block claims 127 bytes
    // At 4 bytes a pixel a 4096 x 4096 frame takes 64 MiB, so four come to 256 MiB of pixels
    // although each frame is within the limits on sides and pixels.
    struct Case {
        const char* name;
        std::string file;
        const char* says;
    } cases[] = {
        {"a header of 10 bytes", std::string("GIF89a\xFF\x7F\xFF\x7F", 10), "the file ends at byte 10, inside its header"},
        {"a screen above the cap", Gif(16384, 2, 1), "16384 x 2 pixels: more than the 8192 a side"},
        {"frames that need more memory than the cap", Gif(4096, 4096, 4), "more than the 256 MB"},
        {"a block that claims more than the file holds", claims, "claims 127 bytes; the file has"},
        {"no trailer", Gif(1, 1, 1).substr(0, Gif(1, 1, 1).size() - 1), "the file ends at byte"},
        {"no picture", "GIF89a" + Word(1) + Word(1) + std::string("\0\0\0\x3B", 4), "no picture in it"},
        {"no GIF", "\x89PNG\r\n\x1A\n", "not a GIF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base::GifFrames gif;
        std::string error;
        EXPECT_FALSE(base::DecodeGif(c.file, gif, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ImageDecode, AFileIsKnownByItsFirstBytes)
{
    const std::pair<std::string, base::FileFormat> cases[] = {
        {base::EncodePng(Sample()), base::FileFormat::Png}, {Gif(1, 1, 1), base::FileFormat::Gif},
        {"GIF87a" + Gif(1, 1, 1).substr(6), base::FileFormat::Gif},
        {"\xFF\xD8\xFF\xE0", base::FileFormat::Jpeg},       {"BM\x36\0", base::FileFormat::Bmp},
        {"DDS |", base::FileFormat::Dds},                   {"\x89PN", base::FileFormat::Other},
        {"", base::FileFormat::Other},
    };
    for (const auto& [bytes, format] : cases) {
        // The label is cut to four bytes to keep whole files out of the trace; `substr` accepts
        // shorter strings.
        SCOPED_TRACE(bytes.substr(0, 4));
        EXPECT_EQ(base::SniffFormat(bytes), format);
    }
    EXPECT_STREQ(base::FormatName(base::FileFormat::Jpeg), "JPEG");
}

}  // namespace
