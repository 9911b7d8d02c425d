/*
 * Makes the art tests' sample input: a gold disc turning through half a turn, as a strip, a GIF or
 * a folder of PNG files. CoinFrame draws each picture with soft edges, and the other makers build
 * on it. The GIF makers write the format's blocks by hand, in the order it demands, and leave the
 * compression of the colour indices to preview::AppendLzw. As a GIF pixel is either clear or
 * solid, they count alpha of 128 and more as coin, the same limit VisibleColumns uses.
 */
#include "tests/unit/art/coin_art.h"

#include "preview/gif.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace arttest {
namespace {

// Half the coin's width at `frame`: a disc seen at an angle.
double HalfWidth(int frame, double radius)
{
    // Twelve frames step by 15 degrees, so frame 6 is edge-on with a cosine of about 0. The floor
    // of 1.5 keeps a sliver about 3 pixels wide visible and CoinFrame's division by the half width
    // away from zero.
    const double angle = frame * 3.14159265358979 / CoinFrames;
    return std::max(1.5, radius * std::fabs(std::cos(angle)));
}

// GIF stores its 16-bit numbers low byte first: 768, the width of a 12-frame strip, becomes 0x00
// 0x03. The value must lie between 0 and 65535.
void Put16(std::vector<uint8_t>& out, int value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

base::Image CoinFrame(int frame, int side, base::Rgba background)
{
    base::Image image(side, side, background);
    const double radius = side * 0.42, half = HalfWidth(frame, radius), centre = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // 4 x 4 samples: the share of the pixel inside the ellipse.
            int inside = 0;
            // s % 4 picks the sample's column and s / 4 its row, at 0.125, 0.375, 0.625 and 0.875
            // of the pixel.
            for (int s = 0; s < 16; ++s) {
                const double dx = (x + (s % 4 + 0.5) / 4 - centre) / half;
                const double dy = (y + (s / 4 + 0.5) / 4 - centre) / radius;
                inside += dx * dx + dy * dy <= 1;
            }
            // Edge pixels keep the full gold and vary only in alpha; pixels wholly outside keep
            // the background. 8 samples of 16 give alpha 127, so a GIF needs 9 (143) to count the
            // pixel as coin.
            if (inside)
                image.At(x, y) = {CoinGold.r, CoinGold.g, CoinGold.b, static_cast<uint8_t>(inside * 255 / 16)};
        }
    return image;
}

base::Image CoinStrip()
{
    base::Image strip(64 * CoinFrames, 64);
    for (int frame = 0; frame < CoinFrames; ++frame) {
        const base::Image one = CoinFrame(frame, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                strip.At(frame * 64 + x, y) = one.At(x, y);
    }
    return strip;
}

std::vector<uint8_t> StillGif(const base::Image& picture)
{
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, picture.width);
    Put16(out, picture.height);
    out.insert(out.end(), {0xF0, 0, 0});  // a global table of 2 colours
    out.insert(out.end(), {0, 0, 0, CoinGold.r, CoinGold.g, CoinGold.b});
    out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, 0, 0});  // index 0 clear, no delay
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, picture.width);
    Put16(out, picture.height);
    out.push_back(0);
    std::vector<uint8_t> indices;
    for (const base::Rgba& pixel : picture.pixels)
        indices.push_back(pixel.a >= 128 ? 1 : 0);
    // The indices go row by row, one for each pixel of the size written above.
    preview::AppendLzw(out, indices);
    out.push_back(0x3B);
    return out;
}

std::vector<uint8_t> CoinGif(int delayCentiseconds, CoinGifForm form)
{
    constexpr int Side = 64;
    if (form == CoinGifForm::StillStrip)
        return StillGif(CoinStrip());
    // Index 1 is the coin, 2 white, and the clear one 0 or 3 (both black in
    // the table); a GIF has no partial alpha.
    const bool optimised = form != CoinGifForm::WholeFirstFrame;
    const uint8_t clear = form == CoinGifForm::BackgroundIsTheClearIndex ? 3 : 0;
    // The background index equals the clear one except for OptimisedOnWhite, where it names the
    // solid white entry.
    const uint8_t background = form == CoinGifForm::OptimisedOnWhite ? 2 : clear;
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, Side);
    Put16(out, Side);
    out.insert(out.end(), {0xF7, background, 0});  // a global table of 256 colours
    for (int i = 0; i < 256; ++i) {
        const base::Rgba colour = i == 1 ? CoinGold : i == 2 ? base::Rgba{255, 255, 255, 255} : base::Rgba{0, 0, 0, 255};
        out.insert(out.end(), {colour.r, colour.g, colour.b});
    }
    for (int frame = 0; frame < CoinFrames; ++frame) {
        // The box starts inside out, so the first visible pixel sets all four sides. HalfWidth's
        // floor makes sure each frame has one.
        const base::Image coin = CoinFrame(frame, Side);
        // The box of the visible pixels.
        int left = Side, right = -1, top = Side, bottom = -1;
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                if (coin.At(x, y).a >= 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (frame == 0 && !optimised)
            left = top = 0, right = bottom = Side - 1;
        // Graphic control: disposal 2 (restore to background) or 3 (restore
        // to previous), and the clear index.
        const int disposal = frame == 0 && optimised ? 3 : 2;
        // Disposal sits above the low bit, which says that a clear index follows: 2 gives 9 and 3
        // gives 13.
        out.insert(out.end(), {0x21, 0xF9, 4, static_cast<uint8_t>(disposal << 2 | 1)});
        Put16(out, delayCentiseconds);
        out.insert(out.end(), {clear, 0});
        out.push_back(0x2C);
        Put16(out, left);
        Put16(out, top);
        // Both edges belong to the box, hence the + 1. The index loop below must cover exactly
        // this box, or the data would not fit the size declared here.
        Put16(out, right - left + 1);
        Put16(out, bottom - top + 1);
        out.push_back(0);
        std::vector<uint8_t> indices;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                indices.push_back(coin.At(x, y).a >= 128 ? 1 : clear);
        preview::AppendLzw(out, indices);
    }
    out.push_back(0x3B);
    return out;
}

void WriteCoinFolder(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    for (int frame = 0; frame < CoinFrames; ++frame) {
        // Both backgrounds are fully clear but hide a different colour, white in odd frames and
        // black in even ones, so code that lets the colour of clear pixels through shows a
        // difference.
        const base::Rgba background = frame % 2 ? base::Rgba{255, 255, 255, 0} : base::Rgba{0, 0, 0, 0};
        char name[32];
        // Two digits, counted from 1, make name order the same as frame order: coin_02 sorts
        // before coin_10.
        std::snprintf(name, sizeof name, "coin_%02d.png", frame + 1);
        std::string error;
        if (!base::SavePng(folder / name, CoinFrame(frame, 100, background), error))
            throw std::runtime_error(error);
    }
}

int VisibleColumns(const base::Image& image)
{
    int columns = 0;
    for (int x = 0; x < image.width; ++x) {
        bool visible = false;
        // Stops at the column's first visible pixel. Unlike a width from edge to edge, clear
        // columns in between are not counted.
        for (int y = 0; y < image.height && !visible; ++y)
            visible = image.At(x, y).a >= 128;
        columns += visible;
    }
    return columns;
}

}  // namespace arttest
