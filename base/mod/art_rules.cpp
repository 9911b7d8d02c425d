#include "base/mod/art_rules.h"

#include "base/mod/mod_folder.h"
#include "base/mod/shown_path.h"

#include <algorithm>
#include <cstdlib>

namespace base {
namespace {

// A power of two has a single bit set, so taking one away clears it: 64 & 63 is 0, but 96 & 95 is
// 64. The test for > 0 is needed because 0 would pass the bit test.
bool PowerOfTwo(int side)
{
    return side > 0 && (side & (side - 1)) == 0;
}

std::string Size(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// Whether the bytes at and above 0x80 of `text` are UTF-8, and there are some.
bool HasUtf8Letters(const std::string& text)
{
    // Stays false for plain ASCII, which reads the same in either encoding and so explains no
    // missing file.
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
            continue;
        // How many bytes must follow this one. 0xC3 asks for one, so C3 A9 passes as a letter;
        // bytes from 0x80 to 0xC1 cannot begin a letter and give -1.
        const int more = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
        if (more < 0)
            return false;
        // Each following byte must have 10 as its top two bits. The length is tested first, so a
        // letter cut off at the end of the text returns false without reading past it.
        for (int k = 1; k <= more; ++k)
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        // Skips the bytes just checked; the loop's own step then moves past the leading one.
        i += static_cast<std::size_t>(more);
        any = true;
    }
    return any;
}

}  // namespace

std::string ImportCommand(const std::string& file, const std::string& archive)
{
    return "fliprings-art import " + NativePath(file) + (archive == Archives()[0].name ? "" : " --archive " + archive);
}

std::string StripShape(int width, int height)
{
    const int side = std::min(width, height), longest = std::max(width, height);
    // The test for side <= 0 has to come first, since the remainder would divide by zero. 768 x 64
    // leaves no remainder and gives 12 frames; 100 x 64 leaves 36, and a square gives 1, so both
    // return "".
    if (side <= 0 || longest % side != 0 || longest / side < 2)
        return {};
    return Size(width, height) + " looks like " + std::to_string(longest / side) + " frames of " + Size(side, side) +
           (width > height ? " side by side" : " one above the other");
}

float ClearEdgeError(const Image& image)
{
    float worst = 0;
    // Each pixel is compared with its right and lower neighbour only, which covers every adjoining
    // pair once. Pairs that cross the picture's edge are skipped.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                if (x + dx >= image.width || y + dy >= image.height)
                    continue;
                const Rgba& p = image.At(x, y);
                const Rgba& q = image.At(x + dx, y + dy);
                // Only a pair with one fully clear and one visible pixel counts; colour steps
                // inside the picture or inside the clear part are no fringe.
                if ((p.a == 0) == (q.a == 0))
                    continue;
                // Half way between them the card shows (a1 + a2)/2 of the
                // mean colour, where (a1 c1 + a2 c2)/2 is right.
                const float da = std::abs(p.a - q.a) / 255.0f;
                // The difference of the two expressions above works out to (a1 - a2)(c1 - c2)/4,
                // hence the division. Opaque white beside clear black gives 1 * 255 / 4 = 63.75;
                // against an opaque pixel, a channel must differ by more than 64 to pass
                // FringeShows.
                for (const int dc : {p.r - q.r, p.g - q.g, p.b - q.b})
                    worst = std::max(worst, da * static_cast<float>(std::abs(dc)) / 4);
            }
    return worst;
}

ArtFinding NotPng(FileFormat format, const std::string& frameHasNone, const std::string& importCommand)
{
    // Bytes of no known format get no import command, and wantsImport keeps its default of false.
    if (format == FileFormat::Other)
        return {Severity::Error, "is no picture the loader reads (not a PNG), so " + frameHasNone +
                                     "; save it as PNG with transparency (RGBA)"};
    const std::string what = std::string("is a ") + FormatName(format) +
                             " picture, whatever its name says, and the loader reads PNG files only, so " +
                             frameHasNone;
    // A GIF can go straight to the import, while other formats have to be saved as PNG first.
    if (format == FileFormat::Gif)
        return {Severity::Error, what + "; bring its frames in with " + importCommand, true};
    return {Severity::Error, what + "; save it as PNG with transparency (RGBA), then bring it in with " +
                                 importCommand,
            true};
}

std::vector<ArtFinding> PictureFindings(const Image& image, int channels, bool linear,
                                        const std::string& sprite, int frame, const std::string& importCommand)
{
    std::vector<ArtFinding> findings;
    const int width = image.width, height = image.height;
    const std::string size = Size(width, height);
    if (const std::string strip = StripShape(width, height); !strip.empty()) {
        // The loader takes it whole: every frame squeezed into one.
        findings.push_back({Severity::Warning,
                            strip + ": the loader takes it as one texture, so frame " + std::to_string(frame) +
                                " of the " + sprite + " shows them all squeezed together; bring them in as frames "
                                "with " + importCommand,
                            true});
        // Size and shape findings would only repeat what is wrong with a strip, so it is reported
        // alone.
        return findings;
    }
    // The size tests do not exclude each other: 64 x 48 draws this warning for the 48 and the next
    // one for not being square.
    if (!PowerOfTwo(width) || !PowerOfTwo(height))
        findings.push_back({Severity::Warning, size + ": a side that is not a power of two (16, 32, 64, 128, "
                                                      "256...), which older graphics cards draw badly"});
    // Every frame the mod draws is square (Size by Size).
    if (width != height)
        findings.push_back({Severity::Warning,
                            size + ": not square, so the picture is drawn squeezed into the square frame of the "
                                   "sprite"});
    if (width > 1024 || height > 1024)
        findings.push_back({Severity::Warning,
                            size + ": larger than 1024 on a side, which many graphics cards of the game's time "
                                   "cannot load; 256 is plenty (" + importCommand + " makes it so)"});
    // Grey with alpha (2) or RGBA (4); a palette with transparency is read as 4.
    if (channels != 2 && channels != 4) {
        findings.push_back({Severity::Warning, "no alpha channel (transparency), so the whole square is drawn "
                                               "solid, background and all: save it as RGBA"});
        // Without alpha there are no clear pixels, so the tests below have nothing to look at.
        return findings;
    }
    if (std::all_of(image.pixels.begin(), image.pixels.end(), [](const Rgba& p) { return p.a == 0; })) {
        findings.push_back({Severity::Warning, "fully clear: not one pixel shows, so the " + sprite +
                                                   " vanishes while frame " + std::to_string(frame) + " is shown"});
        return findings;
    }
    // Only linear filtering mixes neighbouring pixels, so without it the pixels are not walked at
    // all.
    if (linear && ClearEdgeError(image) > FringeShows)
        findings.push_back({Severity::Warning,
                            "its clear pixels are far darker than the picture's edge beside them (black, most "
                            "likely) or of another colour, and with filter=1 the card mixes their colour in: a "
                            "fringe around the " + sprite + "; " + importCommand +
                                " gives clear pixels the colour beside them"});
    return findings;
}

std::string NameCause(const std::string& name)
{
    // The first cause that fits is the only one given: a name with blanks at both ends hears about
    // the leading one.
    if (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        return "the blank after the comma is part of the name to the loader: write the name right after the "
               "comma (fliprings-check --fix does)";
    if (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        return "the blank at the end of the line is part of the name to the loader: remove it "
               "(fliprings-check --fix does)";
    // Asked last because it is a guess from the bytes. An ANSI name usually fails it: a lone E9
    // before a full stop is no valid UTF-8.
    if (HasUtf8Letters(name))
        return "the name is written in UTF-8 (index.txt saved as UTF-8), which the loader reads as other "
               "letters: save index.txt as ANSI (fliprings-check --fix does)";
    return {};
}

}  // namespace base
