/*
 * Draws labels by having stb_easy_font turn the text into quads and filling each as a scaled
 * rectangle in the image. Drawing and width measuring both pass the text through Printable first,
 * so they agree on the characters. No state is kept between calls.
 */
#include "preview/text.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <vector>

namespace preview {

namespace {

// The font's glyphs stand 7 pixels tall above the base line and reach 2
// below it.
constexpr int GlyphHeight = 9;

std::string Printable(const std::string& text)
{
    std::string clean = text;
    // Works byte by byte: a two-byte UTF-8 character becomes two '?', and a newline becomes one,
    // so text stays on one line.
    for (char& c : clean)
        if (c < 32 || c > 126)
            c = '?';
    return clean;
}

// Must match the 16-byte vertex stb_easy_font writes: three floats, then four colour bytes.
struct FontVertex {
    float x, y, z;
    unsigned char colour[4];
};

}  // namespace

void DrawText(base::Image& image, int x, int y, const std::string& text, base::Rgba colour, int scale)
{
    std::string clean = Printable(text);
    // About 270 bytes a character, by the font's own account.
    std::vector<FontVertex> vertices(clean.size() * 80 + 4);
    const int quads = stb_easy_font_print(0, 0, clean.data(), nullptr, vertices.data(),
                                          static_cast<int>(vertices.size() * sizeof(FontVertex)));
    for (int q = 0; q < quads; ++q) {
        const FontVertex* corner = &vertices[static_cast<size_t>(q) * 4];
        // Corners 0 and 2 are opposite, so they alone give the rectangle.
        const float left = std::min(corner[0].x, corner[2].x), right = std::max(corner[0].x, corner[2].x);
        const float top = std::min(corner[0].y, corner[2].y), bottom = std::max(corner[0].y, corner[2].y);
        // Edges are rounded rather than sizes, so quads that share an edge still meet.
        const int x0 = x + static_cast<int>(std::lround(left * scale));
        const int x1 = x + static_cast<int>(std::lround(right * scale));
        const int y0 = y + static_cast<int>(std::lround(top * scale));
        const int y1 = y + static_cast<int>(std::lround(bottom * scale));
        for (int py = std::max(y0, 0); py < std::min(y1, image.height); ++py)
            for (int px = std::max(x0, 0); px < std::min(x1, image.width); ++px) {
                base::Rgba& pixel = image.At(px, py);
                const int a = colour.a;
                // Blends by alpha: 200 over 100 at alpha 128 gives (25600 + 12700) / 255 = 150.
                pixel.r = static_cast<uint8_t>((colour.r * a + pixel.r * (255 - a)) / 255);
                pixel.g = static_cast<uint8_t>((colour.g * a + pixel.g * (255 - a)) / 255);
                pixel.b = static_cast<uint8_t>((colour.b * a + pixel.b * (255 - a)) / 255);
                pixel.a = static_cast<uint8_t>(std::max<int>(pixel.a, a));
            }
    }
}

int TextWidth(const std::string& text, int scale)
{
    std::string clean = Printable(text);
    return stb_easy_font_width(clean.data()) * scale;
}

int TextHeight(int scale)
{
    return GlyphHeight * scale;
}

}  // namespace preview
