// A 12-frame spinning coin in the three forms modders bring: a strip of
// frames side by side, an animated GIF whose frames are only the part that
// changes (so they rely on the GIF's disposal), and a folder of numbered
// pictures, some with black fully clear backgrounds. Drawn here.
#pragma once

#include "base/image/png.h"

#include <filesystem>
#include <string>
#include <vector>

namespace arttest {

inline constexpr int CoinFrames = 12;
inline constexpr base::Rgba CoinGold{172, 172, 98, 255};

// The coin turned by `frame` twelfths of a half turn, centred on a square
// of `side`, on `background` (clear). Its edge pixels are half covered.
base::Image CoinFrame(int frame, int side, base::Rgba background = {255, 255, 255, 0});

// 768x64: twelve 64x64 frames side by side.
base::Image CoinStrip();

// How the coin's GIF is laid out. Image viewers show each form as the coin
// on a clear canvas.
enum class CoinGifForm {
    // The first frame whole, each later one only the coin's box, the frame
    // before it cleared to the background (disposal 2), so a reader that
    // ignores disposal keeps the wider coins behind.
    WholeFirstFrame,
    // As an image editor's optimiser writes it: every frame only the coin's
    // box inside the larger canvas, the first restored to what stood before
    // it (disposal 3), the later ones cleared, the background colour white.
    OptimisedOnWhite,
    // The same, with the background colour index that of the clear colour
    // (an opaque black in the table).
    BackgroundIsTheClearIndex,
    // A strip saved as GIF: one picture of 768x64, the frames side by side.
    StillStrip,
};

// A GIF of one picture: the coin's colour where `picture` is half visible
// or more, clear elsewhere.
std::vector<uint8_t> StillGif(const base::Image& picture);

// 64x64 frames, each 1/10 s, laid out as `form` says.
std::vector<uint8_t> CoinGif(int delayCentiseconds = 10, CoinGifForm form = CoinGifForm::WholeFirstFrame);

// coin_01.png .. coin_12.png at 100x100 in `folder`; the even frames on black
// clear pixels.
void WriteCoinFolder(const std::filesystem::path& folder);

// How many of the picture's columns hold a visible pixel.
int VisibleColumns(const base::Image& image);

}  // namespace arttest
