// The animation's file format, read back with stb's GIF reader: the
// compressed frames decode to the indices written (through every code width
// and dictionary reset), frames keep what they leave unchanged, and each
// frame's delay is the one asked for; the palette keeps a few colours exact
// and many colours near.
#include "base/image/gif.h"
#include "base/image/png.h"
#include "preview/gif.h"
#include "preview/palette.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using base::Image;
using base::Rgba;

// 255 colours that differ in every channel's top six bits.
std::vector<Rgba> TestPalette()
{
    std::vector<Rgba> palette;
    // Red equals the index, so no two entries are alike and a wrongly decoded index shows up as a
    // wrong colour. Blue wraps at 256: entry 37 has 37 * 7 = 259, stored as 3.
    for (int i = 0; i < 255; ++i)
        palette.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), 255});
    return palette;
}

// Indices from a small generator: `kinds` different values, in runs of up
// to `run`.
std::vector<uint8_t> Pattern(size_t count, int kinds, int run, uint32_t seed)
{
    std::vector<uint8_t> indices;
    while (indices.size() < count) {
        // Unsigned arithmetic wraps by definition, so a seed gives the same indices on every
        // platform and a failing case can be repeated.
        seed = seed * 1103515245u + 12345u;
        // Value and length are taken from above the lowest bits, which repeat after very few steps
        // in a generator of this kind. Values lie in 0 to kinds - 1, lengths in 1 to run.
        const uint8_t value = static_cast<uint8_t>((seed >> 16) % static_cast<uint32_t>(kinds));
        const int length = 1 + static_cast<int>((seed >> 8) % static_cast<uint32_t>(run));
        // The second condition cuts the last run short, so the result has exactly `count` entries,
        // as many as the picture has pixels.
        for (int i = 0; i < length && indices.size() < count; ++i)
            indices.push_back(value);
    }
    return indices;
}

// Needs no more indices than width * height, each below the palette's size; neither is checked
// here.
Image Expected(const std::vector<uint8_t>& indices, int width, int height, const std::vector<Rgba>& palette)
{
    Image image(width, height);
    for (size_t i = 0; i < indices.size(); ++i)
        image.pixels[i] = palette[indices[i]];
    return image;
}

struct Decoded {
    std::vector<Image> frames;
    std::vector<int> delays;
};
Decoded Decode(const std::vector<uint8_t>& file)
{
    Decoded decoded;
    std::string error;
    base::GifFrames gif;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed decode is only
    // recorded and the function goes on. Callers therefore assert the number of frames before they
    // index into them.
    EXPECT_TRUE(base::DecodeGif(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), gif, error))
        << error;
    decoded.frames = gif.frames;
    decoded.delays = gif.delaysMs;
    return decoded;
}

TEST(PreviewGif, OneFrameDecodesToTheIndicesWritten)
{
    const std::vector<Rgba> palette = TestPalette();
    struct Case {
        const char* name;
        int width, height, kinds, run;
    } cases[] = {
        {"one pixel", 1, 1, 255, 1},
        {"one colour", 300, 200, 1, 1},
        {"noise: every code width and many dictionary resets", 211, 157, 255, 1},
        {"runs of a few colours", 640, 90, 5, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> indices = Pattern(static_cast<size_t>(c.width) * c.height, c.kinds, c.run, 7);
        preview::GifWriter writer(c.width, c.height, palette);
        writer.AddFrame(indices, 7);
        const Decoded decoded = Decode(writer.Finish());
        ASSERT_EQ(decoded.frames.size(), 1u);
        EXPECT_EQ(decoded.frames[0].width, c.width);
        EXPECT_EQ(decoded.frames[0].pixels, Expected(indices, c.width, c.height, palette).pixels);
        // Delays are written in hundredths of a second and read back in milliseconds, so 7 becomes
        // 70.
        EXPECT_EQ(decoded.delays, std::vector<int>{70});
    }
}

// The code width grows at 512, 1024 and 2048 codes, and the dictionary
// starts again at 4096: one row of every length around those points.
TEST(PreviewGif, EveryLengthAroundTheCodeWidthStepsDecodes)
{
    const std::vector<Rgba> palette = TestPalette();
    // The dictionary starts with about 256 codes and noise adds nearly one per pixel, so lengths
    // near 256 reach 512 codes and lengths near 3840 reach 4096. "Near" is within 39 of such a
    // point.
    auto near = [](int length) {
        for (int step : {256, 512, 1024, 2048, 3840})
            if (std::abs(length - step) < 40)
                return true;
        return false;
    };
    // The long stride of 29 is shorter than the 39 lengths before each point, so it cannot jump
    // over one: from 204 it lands on 233, and single steps then lead past 256.
    for (int length = 1; length < 3900; length += near(length) ? 1 : 29) {
        SCOPED_TRACE(length);
        // Runs of one keep repeats rare, so the number of codes follows the length; the length as
        // seed gives each row its own noise.
        const std::vector<uint8_t> indices = Pattern(static_cast<size_t>(length), 255, 1, static_cast<uint32_t>(length));
        preview::GifWriter writer(length, 1, palette);
        writer.AddFrame(indices, 2);
        const Decoded decoded = Decode(writer.Finish());
        ASSERT_EQ(decoded.frames.size(), 1u);
        ASSERT_EQ(decoded.frames[0].pixels, Expected(indices, length, 1, palette).pixels);
    }
}

TEST(PreviewGif, LaterFramesKeepWhatTheyLeaveUnchanged)
{
    const std::vector<Rgba> palette = TestPalette();
    constexpr int W = 40, H = 30;
    std::vector<uint8_t> first = Pattern(W * H, 255, 3, 1);
    std::vector<uint8_t> second = first;
    // Only a block of 11 by 4 pixels inside the picture is rewritten, so the rest has to come from
    // the frame before.
    for (int y = 10; y < 14; ++y)
        for (int x = 20; x < 31; ++x)
            second[static_cast<size_t>(y) * W + x] = static_cast<uint8_t>((x + y) % 255);
    std::vector<uint8_t> third = second;
    // The first and last pixels are opposite corners, so a box round the changes spans the whole
    // picture although only two pixels differ. Adding 1 modulo 255 guarantees a new value that is
    // still in the palette.
    third[0] = static_cast<uint8_t>((third[0] + 1) % 255);
    third[W * H - 1] = static_cast<uint8_t>((third[W * H - 1] + 1) % 255);
    // The second frame is given twice, so a frame that changes nothing must still be stored and
    // keep its own delay.
    const std::vector<std::vector<uint8_t>> frames = {first, second, second, third};
    // 65535 is the most that the format's 16-bit delay field can hold; it reads back as 655350 ms.
    const std::vector<int> delays = {2, 3, 250, 65535};

    preview::GifWriter writer(W, H, palette);
    for (size_t i = 0; i < frames.size(); ++i)
        writer.AddFrame(frames[i], delays[i]);
    const std::vector<uint8_t> file = writer.Finish();
    const Decoded decoded = Decode(file);
    ASSERT_EQ(decoded.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(decoded.frames[i].pixels, Expected(frames[i], W, H, palette).pixels);
        EXPECT_EQ(decoded.delays[i], delays[i] * 10);
    }
    // It plays in a loop, for ever.
    const std::string loop = std::string("NETSCAPE2.0") + '\3' + '\1' + '\0' + '\0';
    // Both sides are std::string objects with a known length, so the two zero bytes of the endless
    // loop count are compared too instead of ending the text.
    EXPECT_NE(std::string(file.begin(), file.end()).find(loop), std::string::npos);
}

TEST(PreviewPalette, AFewColoursStayExactAndManyStayNear)
{
    Image few(20, 10);
    // 7 and 5 share no factor, so the 200 pixels run through all 35 pairs of red and green, well
    // within the 255 entries.
    for (size_t i = 0; i < few.pixels.size(); ++i)
        few.pixels[i] = {static_cast<uint8_t>(i % 7 * 40), static_cast<uint8_t>(i % 5 * 60), 200, 255};
    // Every 6-bit bin of a gradient over two channels: far more than 255.
    Image many(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            many.At(x, y) = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90, 255};

    struct Case {
        const char* name;
        const Image* image;
        int worst;  // the largest error of one channel
    } cases[] = {{"a few colours", &few, 0}, {"a gradient", &many, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two palettes are built from the same picture to show that the result is repeatable. Each
        // takes its pictures through Add before Build, and is asked for colours only after that.
        preview::Palette palette(255), again(255);
        palette.Add(*c.image);
        palette.Build();
        again.Add(*c.image);
        again.Build();
        ASSERT_LE(palette.Colours().size(), 255u);
        EXPECT_EQ(palette.Colours(), again.Colours());
        const std::vector<uint8_t> indices = palette.Map(*c.image);
        int worst = 0;
        for (size_t i = 0; i < indices.size(); ++i) {
            const Rgba p = c.image->pixels[i], q = palette.Colours()[indices[i]];
            // The channels are promoted to int before the subtraction, so a negative difference
            // does not wrap. Alpha is left out of the comparison.
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
        EXPECT_LE(worst, c.worst);
    }
}

}  // namespace
