// The checker and the preview on the same broken art: the built programs,
// run as a modder runs them in the package's folder with its art spoilt in
// the ways modders spoil it, name the same problems in the same words, and
// the preview says by its exit status that it could not draw it all.
#include "tests/e2e/run_program.h"
#include "tests/unit/art/coin_art.h"

#include "base/files/narrow_path.h"
#include "base/image/png.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path BuiltPackageFolder = FLIPRINGS_PACKAGE_FOLDER;

// The problem lines about the art, as printed (blanks at the start aside).
std::vector<std::string> ArtProblems(const std::string& output)
{
    // The unescaped dot after "system" accepts either slash. A line such as
    // "textures/OBJ_RING/index.txt:2: warning: ..." matches, with or without the line number.
    static const std::regex Problem(R"(^(textures\S*|system.sprite\.ini)(:\d+)?: (warning|error): .*)");
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        // getline strips only the newline. A carriage return left at the end would fail the match,
        // since "." does not match one in this regex grammar.
        std::erase(line, '\r');
        // On a line of blanks alone the search gives npos, so the whole line is erased and then
        // fails the match.
        line.erase(0, line.find_first_not_of(' '));
        // Lines about system/sprite.ini count only when they concern TextureCount; problems with
        // its other settings are not about art.
        if (std::regex_match(line, Problem) &&
            (line.rfind("textures", 0) == 0 || line.find(": TextureCount: ") != std::string::npos))
            lines.push_back(line);
    }
    return lines;
}

// A failed ASSERT here leaves only this helper: the failure is recorded, but the calling lambda
// carries on.
void SavePicture(const testbed::ModFolder& folder, const std::string& relative, const base::Image& image)
{
    std::string error;
    ASSERT_TRUE(base::SavePng(folder.Path() / relative, image, error)) << error;
}

struct Spoilt {
    const char* name;
    std::function<void(const testbed::ModFolder&)> spoil;
    // Cases that leave this out expect 1; only the last one in the table sets 0.
    int previewExit = 1;  // 1: a placeholder drawn, or a texture it could not use
};

// Each case spoils its own copy of the built package, runs the checker and then the preview there,
// and compares the art problems filtered from their outputs.
TEST(ArtAgreement, CheckerAndPreviewNameTheSameProblems)
{
    const Spoilt cases[] = {
        {"a strip dropped in whole",
         [](const testbed::ModFolder& f) {
             // The index lists a single picture while TextureCount asks for 12.
             SavePicture(f, "textures/OBJ_RING/coin.png", arttest::CoinStrip());
             f.Write("textures/OBJ_RING/index.txt", "2622600,coin.png\r\n");
             f.Write("system/sprite.ini", "[Object]\r\nTextureCount=12\r\n");
         }},
        {"a GIF renamed .png, and one listed as it is",
         [](const testbed::ModFolder& f) {
             // The same GIF bytes go under a .png name, where name and content disagree, and under
             // their own extension.
             const std::vector<uint8_t> gif = arttest::CoinGif();
             f.Write("textures/OBJ_RING/ring3.png", std::string(gif.begin(), gif.end()));
             f.Write("textures/OBJ_RING/coin.gif", std::string(gif.begin(), gif.end()));
             f.Write("textures/EFF_RING/index.txt", "2622700,coin.gif\r\n2622701,eff_ring1.png\r\n");
         }},
        {"index.txt in UTF-16", [](const testbed::ModFolder& f) {
             // FF FE is the little-endian byte order mark, and each ASCII character then gets a
             // zero byte, so "2" becomes 32 00. The braces below matter: they build a
             // two-character string, where parentheses would mean a repeat count and a fill
             // character.
             std::string bytes = "\xFF\xFE";
             for (const char c : std::string("2622600,ring0.png\r\n"))
                 bytes += std::string{c, '\0'};
             f.Write("textures/OBJ_RING/index.txt", bytes);
         }},
        {"a missing file, a path, a blank after the comma",
         [](const testbed::ModFolder& f) {
             // One fault per row: ring0.png is given with a folder, ring1.png follows a blank, and
             // ring2.png is listed but deleted. TextureCount=3 agrees with the three rows, so the
             // count adds no fault of its own.
             fs::remove(f.Path() / "textures/OBJ_RING/ring2.png");
             f.Write("textures/OBJ_RING/index.txt",
                     "2622600,frames\\ring0.png\r\n2622601, ring1.png\r\n2622602,ring2.png\r\n");
             f.Write("system/sprite.ini", "[Object]\r\nTextureCount=3\r\n");
         }},
        {"black clear pixels with linear filtering, frames of several sizes",
         [](const testbed::ModFolder& f) {
             // The checker must still report something here, yet the preview is expected to exit
             // with 0: a problem worth naming need not stop the drawing.
             f.Write("config.ini", "[Sprite Options]\r\nfilter=1\r\n");
             SavePicture(f, "textures/OBJ_RING/ring0.png", arttest::CoinFrame(0, 100, {0, 0, 0, 0}));
         },
         0},
    };
    for (const Spoilt& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fs::is_directory(BuiltPackageFolder))
            << BuiltPackageFolder.string() << " is missing: run bash scripts/package.sh to make the package";
        testbed::ModFolder folder;
        // A fresh copy keeps one case's damage out of the next and out of the built package;
        // overwriting lets the package's files replace any the folder already has.
        fs::copy(BuiltPackageFolder, folder.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        c.spoil(folder);
        // The output and the picture go beside the package folder, not in it, so neither program
        // finds extra files among the art.
        const fs::path output = folder.Path().parent_path() / "output.txt";
        const run_program::Result checked =
            run_program::Run(run_program::BuiltProgram("fliprings-check"), {}, folder.Path(), output);
        const std::string picture = base::NarrowName(folder.Path().parent_path() / "preview.png");
        const run_program::Result previewed = run_program::Run(run_program::BuiltProgram("fliprings-preview"),
                                                               {"-o", picture, "--no-open"}, folder.Path(), output);
        const std::vector<std::string> problems = ArtProblems(checked.output);
        // Without this, two empty lists would compare equal and the case would pass with nothing
        // reported.
        EXPECT_FALSE(problems.empty()) << checked.output;
        // Comparing the vectors checks the order and number of the lines as well as their words.
        EXPECT_EQ(ArtProblems(previewed.output), problems) << previewed.output;
        EXPECT_EQ(previewed.exitStatus, c.previewExit) << previewed.output;
    }
}

}  // namespace
