// The small pixel font of the preview's pictures and the live window's
// lines: every character the programs print (a folder's name or a
// checker's line may hold any printable one) is drawn in a glyph of its
// own, the letters readers mix up at this size differ by more than a
// pixel, and a w's middle stroke is more than a dot.
#include "preview/text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Bitmap = std::vector<std::string>;  // rows from the top, '#' drawn

constexpr int Canvas = 16;

Bitmap Drawn(char c)
{
    base::Image image(Canvas, preview::TextHeight() + 4, {0, 0, 0, 255});
    preview::DrawText(image, 0, 0, std::string(1, c), {255, 255, 255, 255});
    Bitmap bitmap(image.height, std::string(Canvas, '.'));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < Canvas; ++x)
            if (image.At(x, y).r > 128)
                bitmap[y][x] = '#';
    return bitmap;
}

int Differing(const Bitmap& a, const Bitmap& b)
{
    int differing = 0;
    for (std::size_t y = 0; y < a.size(); ++y)
        for (std::size_t x = 0; x < a[y].size(); ++x)
            differing += a[y][x] != b[y][x];
    return differing;
}

std::string Shown(const Bitmap& bitmap)
{
    std::string shown;
    for (const std::string& row : bitmap)
        shown += row + "\n";
    return shown;
}

TEST(PreviewText, EveryPrintableCharacterHasAGlyphOfItsOwnWithinItsWidth)
{
    std::map<Bitmap, std::string> glyphs;
    for (char c = 32; c < 127; ++c) {
        SCOPED_TRACE(std::string("'") + c + "'");
        const Bitmap bitmap = Drawn(c);
        glyphs[bitmap] += c;
        // The ink stays inside the size the text is said to take, so that
        // lines fitted by it are not cut.
        for (int y = 0; y < static_cast<int>(bitmap.size()); ++y)
            for (int x = 0; x < Canvas; ++x)
                if (bitmap[y][x] == '#') {
                    EXPECT_LT(x, preview::TextWidth(std::string(1, c))) << Shown(bitmap);
                    EXPECT_LT(y, preview::TextHeight()) << Shown(bitmap);
                }
    }
    for (const auto& [bitmap, characters] : glyphs)
        EXPECT_EQ(characters.size(), 1u) << "one glyph for \"" << characters << "\":\n" << Shown(bitmap);
    EXPECT_EQ(glyphs.size(), 95u);
}

TEST(PreviewText, TheLettersReadersMixUpDifferByMoreThanAPixel)
{
    const char* pairs[] = {"wu", "wv", "uv", "mn", "nh", "hb", "oa", "ce", "eo", "0O", "0o", "Oo", "Il", "l1",
                           "I1", "l|", "1|", "I|", "i!", "il", "ij", "S5", "B8", "Z2", "g9", "q9", "gq", "pq",
                           "bd", "6b", "G6", "DO", "QO", "CG", "EF", "PR", "UV", "VY", "7T", "MN", "MW", "vy",
                           "gy", "rn", "s5", "z2", "<(", ">)", "{(", "[(", "-_", "-~", ".,", ",;", ":;", "'`"};
    for (const char* pair : pairs) {
        SCOPED_TRACE(pair);
        const Bitmap a = Drawn(pair[0]), b = Drawn(pair[1]);
        EXPECT_GE(Differing(a, b), 2) << Shown(a) << "\n" << Shown(b);
    }
    // A w's middle stroke: one pixel of it reads as a u at this size.
    const Bitmap w = Drawn('w');
    int left = Canvas, right = -1;
    for (const std::string& row : w)
        if (const auto first = row.find('#'); first != std::string::npos) {
            left = std::min(left, static_cast<int>(first));
            right = std::max(right, static_cast<int>(row.rfind('#')));
        }
    int stroke = 0;
    for (const std::string& row : w)
        stroke += row[(left + right) / 2] == '#';
    EXPECT_GE(stroke, 2) << Shown(w);
}

}  // namespace
