// fliprings-art import: each form of art a modder has becomes an archive the
// checker passes, frames in the order the names count, clean edges under
// linear filtering, settings written as --fix writes them, earlier textures
// kept, and a failure at any step losing nothing.
#include "art/backups.h"
#include "art/frame_sources.h"
#include "art/frame_timing.h"
#include "art/import.h"
#include "art/prepare.h"
#include "art/usage.h"
#include "base/files/file_services.h"
#include "base/image/png.h"
#include "check/checker.h"
#include "preview/gif.h"
#include "tests/unit/art/coin_art.h"
#include "tests/testbed/any_name.h"
#include "tests/unit/art/filtering_error.h"
#include "tests/unit/art/folder_snapshot.h"
#include "tests/unit/base/picture_files.h"
#include "tests/unit/check/check_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;
using checktest::Printed;

using arttest::Differences;
using arttest::Snapshot;

// A file that cannot be opened reads as an empty string, with no error of its own. A test that
// looks for text in it, or compares it with text, then fails at that comparison.
std::string Read(const fs::path& path)
{
    return arttest::ReadFile(path);
}

// Binary mode keeps the bytes as given; text mode on Windows would turn each \n into \r\n and
// spoil pictures and settings alike. The parent folder has to exist already, since a stream
// creates none.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    WriteBytes(path, std::string(bytes.begin(), bytes.end()));
}

// A mod folder as the package leaves it, with a sprite.ini of the player's own.
const std::string SpriteIni =
    "; my rings\r\n[Object]\r\nSize=20\r\nTextureCount=4 ; four frames\r\nFrameIncrement=2\r\n\r\n[Effect]\r\n"
    "TextureCount=4\r\n";

// The stage of nearly each test here: a sample mod with settings of known bytes and a separate
// place for the art. Tests that run several cases make a new one for each, so no case sees what an
// earlier one imported. The sprite.ini written here holds TextureCount=4 and FrameIncrement=2 for
// [Object], the numbers that later checks on settings and labels start from.
struct Mod {
    checktest::TempModFolder folder;
    fs::path sources;
    std::string refused;  // why the last import did nothing

    Mod()
    {
        checktest::WriteSampleMod(folder.Path());
        folder.Write("config.ini", "[Sprite Options]\r\nfilter=1\r\n");
        folder.Write("system/sprite.ini", SpriteIni);
        sources = folder.GameFolder() / "art";
        fs::create_directories(sources);
    }

    // The import as the program runs it: what it prints on standard
    // output, why it refused (in `refused`), and its exit status (0 when the
    // art is in and the checker finds no error).
    int Import(art::ImportOptions options, std::string& printed,
               const base::FileServices& services = base::SystemFileServices())
    {
        // The options came by value, so setting the folder here leaves the caller's copy alone,
        // and a test can change the source and import again with the same options.
        options.modFolder = folder.ToolPath();
        const art::ImportResult result = art::Import(options, services);
        printed = Printed([&](std::FILE* out) { art::PrintImport(out, result); });
        refused = result.refused;
        // The result is 1 in two cases: a refusal, or an import that went through but left the
        // checker with exit code 2. A test that has to tell them apart looks at `refused`, which
        // is empty in the second case.
        return result.refused.empty() && check::ExitCode(result.report) != 2 ? 0 : 1;
    }

    // Follows the archive's own index.txt, not the names in the folder, so element i is the
    // texture listed i-th, which is frame i. A missing index gives no textures, and the callers'
    // checks on the count then fail.
    std::vector<base::Image> Textures(const std::string& archive = "OBJ_RING") const
    {
        std::vector<base::Image> textures;
        const fs::path directory = folder.Path() / "textures" / archive;
        const std::string index = Read(directory / "index.txt");
        // Each line ends in \r\n, the last one too, and the next line starts two bytes after the
        // end that was found. The file name is what stands after the first comma: "2622600,b.png"
        // gives b.png.
        for (std::size_t begin = 0; begin < index.size();) {
            const std::size_t end = index.find("\r\n", begin);
            const std::string line = index.substr(begin, end - begin);
            begin = end + 2;
            base::Image image;
            std::string error;
            EXPECT_TRUE(base::LoadPng(directory / line.substr(line.find(',') + 1), image, error))
                << error;
            // A picture that failed to load is added as well, so the later ones keep their frame
            // numbers and the count still matches the index.
            textures.push_back(image);
        }
        return textures;
    }
};

// One form of art for the parameterised test below. `make` writes it into the sources folder and
// returns the path to import, so nothing is on disk until the test has its own mod.
struct SourceCase {
    const char* name;
    std::function<fs::path(const fs::path& sources)> make;
    // A 64x64 frame fills a texture of 64. The folder's 100x100 frames stand on the next power of
    // two, 128, unscaled.
    int side;  // of each texture
    // A GIF's frames last 10 hundredths of a second, which is 6 host frames at 60 a second. Null
    // means that the source carries no timing, and the test then leaves FrameIncrement unchecked.
    const char* frameIncrement;  // what the import sets, or null
};

// The names become parts of test names, so each has to be unique and made of letters and digits,
// without spaces. Whatever the form, the art has to be the 12 frames of the same coin, because the
// test compares each texture with that coin drawn anew.
const SourceCase Sources[] = {
    {"Strip",
     [](const fs::path& sources) {
         std::string error;
         EXPECT_TRUE(base::SavePng(sources / "coin strip.png", arttest::CoinStrip(), error));
         return sources / "coin strip.png";
     },
     64, nullptr},
    {"GifWithPartialFrames",
     [](const fs::path& sources) {
         WriteBytes(sources / "coin.gif", arttest::CoinGif());
         return sources / "coin.gif";
     },
     64, "6"},
    {"GifOptimisedOnWhite",
     [](const fs::path& sources) {
         WriteBytes(sources / "coin.gif", arttest::CoinGif(10, arttest::CoinGifForm::OptimisedOnWhite));
         return sources / "coin.gif";
     },
     64, "6"},
    {"GifWhoseBackgroundIsTheClearIndex",
     [](const fs::path& sources) {
         WriteBytes(sources / "coin.gif", arttest::CoinGif(10, arttest::CoinGifForm::BackgroundIsTheClearIndex));
         return sources / "coin.gif";
     },
     64, "6"},
    {"StillGifStrip",
     [](const fs::path& sources) {
         // The file is a GIF, yet it holds one picture of 768x64, so it is cut like the PNG strip
         // and brings no FrameIncrement, unlike the animated forms above.
         WriteBytes(sources / "coin strip.gif", arttest::CoinGif(10, arttest::CoinGifForm::StillStrip));
         return sources / "coin strip.gif";
     },
     64, nullptr},
    {"BmpStrip",
     [](const fs::path& sources) {
         WriteBytes(sources / "coin strip.bmp", EncodeBmp(arttest::CoinStrip(), picturetest::BmpKind::Rgba32));
         return sources / "coin strip.bmp";
     },
     64, nullptr},
    {"TgaStrip",
     [](const fs::path& sources) {
         WriteBytes(sources / "coin strip.tga", EncodeTga(arttest::CoinStrip(), picturetest::TgaKind::Rle32));
         return sources / "coin strip.tga";
     },
     64, nullptr},
    {"FolderOfNumberedFrames",
     [](const fs::path& sources) {
         arttest::WriteCoinFolder(sources / "coin");
         return sources / "coin";
     },
     128, nullptr},
};

class ImportSource : public testing::TestWithParam<SourceCase> {};

// Runs once for each entry of Sources. It checks the result from three sides: the checker's
// report, the textures read back from disk, and the settings file. The two ASSERTs on the exit
// status and the count come first because the loop below indexes the textures by frame number.
TEST_P(ImportSource, BecomesAnArchiveTheCheckerPasses)
{
    Mod mod;
    art::ImportOptions options;
    options.source = GetParam().make(mod.sources);
    std::string printed;
    ASSERT_EQ(mod.Import(options, printed), 0) << printed;

    // The checker is run again on the folder as it now lies on disk, apart from the report the
    // import carried. An empty list of diagnostics asks for more than Mod::Import does, which
    // accepts a report with any exit code but 2.
    const check::Report report = check::CheckModFolder(mod.folder.ToolPath());
    EXPECT_EQ(checktest::DiagnosticLines(report), std::vector<std::string>{}) << printed;

    const std::vector<base::Image> textures = mod.Textures();
    ASSERT_EQ(textures.size(), static_cast<std::size_t>(arttest::CoinFrames));
    for (int frame = 0; frame < arttest::CoinFrames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const base::Image& texture = textures[frame];
        ASSERT_EQ(texture.width, GetParam().side);
        ASSERT_EQ(texture.height, GetParam().side);
        // The coin as drawn, at its own width: no frame keeps an earlier,
        // wider coin behind it, none is cut or stretched.
        const int drawn = arttest::VisibleColumns(arttest::CoinFrame(frame, GetParam().side == 128 ? 100 : 64));
        // The reference is the coin drawn at its source size: 100 for the folder, though its
        // texture is 128 wide, because the frame is padded and not scaled. One column of slack
        // allows for the half covered edge, which a GIF must make either clear or solid.
        EXPECT_NEAR(arttest::VisibleColumns(texture), drawn, 1);
        // The folder's even frames come with black clear pixels. If those stayed beside an opaque
        // pixel of CoinGold, the error would be 172 / 4 = 43, far over the limit of 16, so this
        // holds only when the clear pixels take on the colour of their neighbours.
        EXPECT_LT(arttest::WorstFilteringError(texture), arttest::CleanEdges);
        EXPECT_EQ(texture.At(0, 0).a, 0) << "the corner, outside the coin, is clear";
        EXPECT_EQ(texture.At(texture.width - 1, texture.height - 1).a, 0) << "the corner, outside the coin, is clear";
    }

    const std::string sprite = Read(mod.folder.Path() / "system/sprite.ini");
    // The search text begins and ends with a line end, so it matches one whole line. The number
    // has become 12 while the player's own words after it stay, even though they now speak of
    // four.
    EXPECT_NE(sprite.find("\r\nTextureCount=12 ; four frames\r\n"), std::string::npos) << sprite;
    if (GetParam().frameIncrement) {
        EXPECT_NE(sprite.find(std::string("\r\nFrameIncrement=") + GetParam().frameIncrement + "\r\n"),
                  std::string::npos)
            << sprite;
    }
    EXPECT_NE(printed.find("The checker on the mod folder now:"), std::string::npos) << printed;
}

// The name generator makes each case show up under its own name, so that a single form of art can
// be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(Coin, ImportSource, testing::ValuesIn(Sources),
                         [](const testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

// First the comparison by itself, then the list of a folder's files that rests on it.
TEST(ImportFrames, NumberedNamesInTheOrderTheyCount)
{
    const struct {
        const char* a;
        const char* b;
    } before[] = {
        {"coin_2.png", "coin_10.png"}, {"coin_01.png", "coin_2.png"},  {"coin_9.png", "coin_10.png"},
        {"Coin_3.png", "coin_4.png"},  {"a1b2.png", "a1b10.png"},     {"coin.png", "coin_1.png"},
        {"frame 99", "frame 100"},     {"x007", "x8"},
    };
    // Each pair is tried both ways round: a comparison that called either order true would break a
    // sort. Runs of digits count as numbers, so 2 comes before 10, and leading zeros do not make a
    // number larger: x007 comes before x8. Text order would put coin_10 before coin_2.
    for (const auto& c : before) {
        EXPECT_TRUE(art::NaturalLess(c.a, c.b)) << c.a << " before " << c.b;
        EXPECT_FALSE(art::NaturalLess(c.b, c.a)) << c.b << " after " << c.a;
    }

    checktest::TempModFolder folder;
    // Each file holds the one letter x, which is no picture, so the list has to be made from the
    // names without reading the files. The text file is left out by its extension, and .PNG counts
    // like .png.
    for (const char* name : {"coin_10.png", "coin_2.png", "coin_1.png", "notes.txt", "coin_11.PNG"})
        folder.Write(std::string("frames/") + name, "x");
    std::vector<std::string> names;
    for (const fs::path& file : art::FrameFiles(folder.Path() / "frames").files)
        names.push_back(file.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"coin_1.png", "coin_2.png", "coin_10.png", "coin_11.PNG"}));
}

// An archive folder given as a source has its own order, which may differ from that of the names.
// Two pictures told apart by their red value show which order was used, and the printed text has
// to say whether the index was followed.
TEST(ImportFrames, AnArchiveFolderInTheOrderOfItsIndexAsTheLoaderTakesIt)
{
    const struct {
        const char* index;
        // In the first case b.png is listed twice, so two files make three frames: red 0, 255, 0.
        // By name the folder would give a.png, then b.png: 255, 0. The listed two-frame case under
        // INDEX.TXT expects the reverse, so the two orders cannot be confused.
        std::vector<uint8_t> reds;  // of the textures, in frame order: 255 for a.png, 0 for b.png
        bool listed;
        const char* indexName = "index.txt";
    } cases[] = {
        {"2622600,b.png\r\n2622601,a.png\r\n2622602,b.png\r\n", {0, 255, 0}, true},
        {"2622600,A.PNG\r\n\r\n2622601,b.png\r\n", {255, 0}, true},  // found as Windows finds it
        {"2622600,b.png\r\n2622601,a.png\r\n", {0, 255}, true, "INDEX.TXT"},
        {"2622600,b.png\r\n2622601,gone.png\r\n", {255, 0}, false},    // not all there: by name
        {"", {255, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Mod mod;
        const fs::path folder = mod.sources / "OBJ_RING";
        fs::create_directories(folder);
        std::string error;
        // 16x16 is the smallest texture an import makes by itself, so these frames are neither
        // scaled nor padded, and the pixel at (8, 8) read below is the picture's own.
        ASSERT_TRUE(base::SavePng(folder / "a.png", base::Image(16, 16, {255, 0, 0, 255}), error));
        ASSERT_TRUE(base::SavePng(folder / "b.png", base::Image(16, 16, {0, 0, 255, 255}), error));
        WriteBytes(folder / c.indexName, std::string(c.index));
        art::ImportOptions options;
        options.source = folder;
        std::string printed;
        ASSERT_EQ(mod.Import(options, printed), 0) << printed;
        std::vector<uint8_t> reds;
        for (const base::Image& texture : mod.Textures())
            reds.push_back(texture.At(8, 8).r);
        EXPECT_EQ(reds, c.reds) << printed;
        // Both directions matter: the sentence has to be there when the index was followed, and it
        // must not be there when the names decided, or the modder would be told of an order that
        // was not used.
        EXPECT_EQ(printed.find("in the order of its index.txt") != std::string::npos, c.listed) << printed;
    }
}

// A 16 x 16 GIF of filled boxes, one a picture, each put away as its
// disposal says; colour 0 is clear, 1 gold, 2 red, 3 blue.
struct GifBox {
    // Each number goes into one byte of the GIF, and the box has to lie inside the 16x16 screen: x
    // + side and y + side are at most 16.
    int x, y, side, colour, disposal;
};
// Writes the file byte by byte, so that the test chooses each picture's box and disposal itself
// and does not lean on what the project's own GIF writer would choose.
std::string BoxGif(const std::vector<GifBox>& boxes)
{
    // Width and height are 16 in two bytes each, low byte first. The bits of 0xF1 say that a
    // colour table follows and that it has 4 entries (2 to the power 1 + 1), so exactly 12 bytes
    // of colours have to come next. The last two bytes are background colour 0 and no pixel
    // aspect.
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a', 16, 0, 16, 0, 0xF1, 0, 0};
    out.insert(out.end(), {0, 0, 0, 172, 172, 98, 255, 0, 0, 0, 0, 255});
    for (const GifBox& box : boxes) {
        // The block that goes before a picture: the disposal sits from bit 2 up, and bit 0 says
        // that there is a clear colour. Disposal 2 gives 2 << 2 | 1 = 9. Then come the delay of 10
        // hundredths, the clear colour's index 0 and the block's end.
        out.insert(out.end(), {0x21, 0xF9, 4, static_cast<uint8_t>(box.disposal << 2 | 1), 10, 0, 0, 0});
        // The picture's place and size, two bytes each, low byte first. The closing 0 means no
        // colour table of its own and rows in plain order, so the pixels use the four colours
        // above.
        out.insert(out.end(), {0x2C, static_cast<uint8_t>(box.x), 0, static_cast<uint8_t>(box.y), 0,
                               static_cast<uint8_t>(box.side), 0, static_cast<uint8_t>(box.side), 0, 0});
        // One colour index for each pixel of the box, side * side in number, all the same.
        preview::AppendLzw(out, std::vector<uint8_t>(static_cast<std::size_t>(box.side) * box.side,
                                                     static_cast<uint8_t>(box.colour)));
    }
    // The byte that ends a GIF; it comes once, after the last picture.
    out.push_back(0x3B);
    return std::string(out.begin(), out.end());
}

TEST(ImportFrames, AGifsPicturesPutAwayAsItsDisposalSays)
{
    // Gold kept over the whole screen, a red box at the top right put away
    // as the case says, then a blue one at the bottom left: what the third
    // frame shows where the red box was.
    const struct {
        int disposal;
        base::Rgba after;
    } cases[] = {
        {1, {255, 0, 0, 255}},     // left as it is
        {2, {0, 0, 0, 0}},         // cleared to the background, clear as viewers show it
        {3, {172, 172, 98, 255}},  // restored to the gold before it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("disposal " + std::to_string(c.disposal));
        Mod mod;
        // The red box covers columns 8 to 15 of rows 0 to 7, the blue one columns 0 to 3 of rows
        // 12 to 15. They do not touch, so (12, 4) shows what became of the red box alone, (1, 13)
        // is blue, and (2, 2) lies in neither box.
        WriteBytes(mod.sources / "boxes.gif", BoxGif({{0, 0, 16, 1, 1}, {8, 0, 8, 2, c.disposal}, {0, 12, 4, 3, 1}}));
        art::ImportOptions options;
        options.source = mod.sources / "boxes.gif";
        art::SourceFrames source;
        std::string error;
        // The source is read without importing it, so these are the GIF's frames as put together
        // on its whole 16x16 screen, before any change to the colours of clear pixels or to the
        // size.
        ASSERT_TRUE(art::ReadSource(options.source, options.frame, source, error)) << error;
        ASSERT_EQ(source.frames.size(), 3u);
        // The second frame shows red in each case: a disposal takes effect when the next picture
        // is drawn, not while its own is shown.
        EXPECT_EQ(source.frames[1].At(12, 4), (base::Rgba{255, 0, 0, 255}));
        EXPECT_EQ(source.frames[2].At(12, 4), c.after);
        EXPECT_EQ(source.frames[2].At(2, 2), (base::Rgba{172, 172, 98, 255})) << "the gold outside the box";
        EXPECT_EQ(source.frames[2].At(1, 13), (base::Rgba{0, 0, 255, 255}));
    }
}

// How many of the picture's columns hold a pixel far from opaque white.
int ColumnsUnlikeWhite(const base::Image& image)
{
    // The counterpart of VisibleColumns for a JPEG, which has no alpha: its coin stands on opaque
    // white, so visible pixels would fill the whole width of the picture.
    int columns = 0;
    for (int x = 0; x < image.width; ++x) {
        bool unlike = false;
        for (int y = 0; y < image.height && !unlike; ++y) {
            const base::Rgba p = image.At(x, y);
            // 765 is three times 255, so the sum is the distance from white over the three
            // colours. CoinGold is off by 765 - 172 - 172 - 98 = 323, and half gold on white by
            // about 161, so edge pixels count; the small errors JPEG leaves in the white stay
            // under 120. The alpha test leaves out the clear border around the picture.
            unlike = p.a >= 128 && 765 - p.r - p.g - p.b > 120;
        }
        columns += unlike;
    }
    return columns;
}

// One folder holds four file formats at once, so frames have to be ordered by number across
// extensions. The names have no leading zeros, which puts coin_10 to coin_12 to the test as well.
TEST(ImportFrames, AFolderOfPngJpegBmpAndTgaFramesInTheOrderTheyCount)
{
    Mod mod;
    const fs::path folder = mod.sources / "coin";
    fs::create_directories(folder);
    for (int frame = 0; frame < arttest::CoinFrames; ++frame) {
        const base::Image picture = arttest::CoinFrame(frame, 100);
        const fs::path name = folder / ("coin_" + std::to_string(frame + 1));
        std::string error;
        // The formats take turns: frame 0 is coin_1.png, frame 1 coin_2.bmp, frame 2 coin_3.tga,
        // frame 3 coin_4.jpg, and so on. Frame 11 has remainder 3, hence the coin_12.jpg in the
        // message checked below.
        switch (frame % 4) {
        case 0: ASSERT_TRUE(base::SavePng(fs::path(name).concat(".png"), picture, error)) << error; break;
        case 1: WriteBytes(fs::path(name).concat(".bmp"), EncodeBmp(picture, picturetest::BmpKind::Rgba32)); break;
        case 2: WriteBytes(fs::path(name).concat(".tga"), EncodeTga(picture, picturetest::TgaKind::Rgba32)); break;
        default: {
            // JPEG keeps no alpha, so the coin is drawn on opaque white; the comparison below has
            // to treat these frames differently for the same reason.
            base::Image onWhite = arttest::CoinFrame(frame, 100, {255, 255, 255, 255});
            WriteBytes(fs::path(name).concat(".jpg"), picturetest::EncodeJpeg(onWhite));
        }
        }
    }
    art::ImportOptions options;
    // The last part of such a path is empty, so a name taken straight from it would be empty too.
    // The message below still has to call the folder coin.
    options.source = folder / "";  // as typed with a separator at its end
    std::string printed;
    ASSERT_EQ(mod.Import(options, printed), 0) << printed;
    EXPECT_NE(printed.find("Read the 12 pictures of coin, coin_1.png to coin_12.jpg."), std::string::npos) << printed;
    EXPECT_EQ(checktest::DiagnosticLines(check::CheckModFolder(mod.folder.ToolPath())), std::vector<std::string>{});

    const std::vector<base::Image> textures = mod.Textures();
    ASSERT_EQ(textures.size(), static_cast<std::size_t>(arttest::CoinFrames));
    for (int frame = 0; frame < arttest::CoinFrames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_EQ(textures[frame].width, 128);
        const int drawn = arttest::VisibleColumns(arttest::CoinFrame(frame, 100));
        // JPEG smears the coin's edge over neighbouring pixels, so these frames get three columns
        // of slack where the others get one.
        if (frame % 4 == 3)
            EXPECT_NEAR(ColumnsUnlikeWhite(textures[frame]), drawn, 3);
        else
            EXPECT_NEAR(arttest::VisibleColumns(textures[frame]), drawn, 1);
    }
}

// Calls the cutting by itself on pictures in memory. An empty size asks for squares of the shorter
// side: 768x64 and 64x768 both give 12 frames of 64, while 100 is 64 and a rest of 36 and is
// refused in either direction.
TEST(ImportFrames, StripOrColumnCutAsSquaresOfItsShorterSideOrAsToldAndRefusedWhenUneven)
{
    std::vector<base::Image> frames;
    std::string error;
    ASSERT_TRUE(art::CutFrames(arttest::CoinStrip(), {}, frames, error)) << error;
    EXPECT_EQ(frames.size(), 12u);
    // A grid of 3 by 2, each frame's top left pixel its number: row by row.
    base::Image grid(96, 64);
    // Frame 4, for example, is marked at (4 % 3 * 32, 4 / 3 * 32) = (32, 32), the middle of the
    // second row. Cutting column by column would find another number there.
    for (int frame = 0; frame < 6; ++frame)
        grid.At(frame % 3 * 32, frame / 3 * 32) = {static_cast<uint8_t>(frame), 0, 0, 255};
    ASSERT_TRUE(art::CutFrames(grid, {32, 32}, frames, error)) << error;
    ASSERT_EQ(frames.size(), 6u) << "a grid of 3 by 2";
    for (int frame = 0; frame < 6; ++frame)
        EXPECT_EQ(frames[frame].At(0, 0).r, frame) << "left to right, then top to bottom";
    EXPECT_FALSE(art::CutFrames(base::Image(100, 64), {}, frames, error));
    // The whole message is compared, since it is what tells the modder the way out: which size was
    // tried and which option sets another.
    EXPECT_EQ(error, "100x64 is no whole number of frames of 64x64: give the size of one frame with --frame WxH");
    ASSERT_TRUE(art::CutFrames(base::Image(64, 768), {}, frames, error)) << error;
    EXPECT_EQ(frames.size(), 12u) << "a column, as the checker sees one";
    EXPECT_FALSE(art::CutFrames(base::Image(64, 100), {}, frames, error));
    EXPECT_EQ(error, "64x100 is no whole number of frames of 64x64: give the size of one frame with --frame WxH");
}

// A GIF of one frame is a picture like any other: a sheet of frames cut as
// --frame says (a strip saved as GIF is among the sources above).
TEST(ImportFrames, AStillGifIsASheetCutAsTold)
{
    // The twelve frames are laid in two rows of six, a picture of 384x128. Squares of the shorter
    // side would make three frames of 128 of it, so the size has to be given.
    Mod mod;
    const base::Image strip = arttest::CoinStrip();
    base::Image sheet(strip.width / 2, strip.height * 2);
    // Each strip column beyond 383 wraps to the second row. The pixel at column 400, row 5 goes to
    // column 400 % 384 = 16 and row 5 + 1 * 64 = 69.
    for (int y = 0; y < strip.height; ++y)
        for (int x = 0; x < strip.width; ++x)
            sheet.At(x % sheet.width, y + x / sheet.width * strip.height) = strip.At(x, y);
    WriteBytes(mod.sources / "sheet.gif", arttest::StillGif(sheet));
    art::ImportOptions options;
    options.source = mod.sources / "sheet.gif";
    options.frame = {64, 64};
    std::string printed;
    ASSERT_EQ(mod.Import(options, printed), 0) << mod.refused;
    // Searching backwards from position 0 can match nowhere but at the start, so this asks that
    // the output begins with the sentence.
    EXPECT_EQ(printed.rfind("Read a picture of 384x128 cut into 12 frames of 64x64.\n", 0), 0u) << printed;
    const std::vector<base::Image> textures = mod.Textures();
    ASSERT_EQ(textures.size(), 12u);
    // Comparing each texture with its own frame also proves the order across the two rows: the
    // coin's width changes as it turns, so a wrong cut or order shows in the counts.
    for (int frame = 0; frame < 12; ++frame)
        EXPECT_NEAR(arttest::VisibleColumns(textures[frame]), arttest::VisibleColumns(arttest::CoinFrame(frame, 64)), 1)
            << "frame " << frame;
}

// The checker's remedy for a strip or column dropped in whole, run as it
// stands, gives an archive it passes.
TEST(ImportFrames, TheCheckersRemedyForAStripOrColumnWorks)
{
    for (const bool column : {false, true}) {
        SCOPED_TRACE(column ? "column" : "strip");
        Mod mod;
        const base::Image strip = arttest::CoinStrip();
        base::Image picture = strip;
        // The column is the strip with x and y exchanged, 64 wide and 768 high. Each coin in it
        // lies on its side, which is why the end of the test counts the textures and does not
        // compare their widths.
        if (column) {
            picture = base::Image(strip.height, strip.width);
            for (int y = 0; y < strip.height; ++y)
                for (int x = 0; x < strip.width; ++x)
                    picture.At(y, x) = strip.At(x, y);
        }
        std::string error;
        // The picture takes the place of a texture inside the archive, as a modder would drop it
        // in. The import that follows then reads its art from the very folder it is to replace.
        ASSERT_TRUE(base::SavePng(mod.folder.Path() / "textures/OBJ_RING/ring0.png", picture, error)) << error;
        const std::vector<std::string> lines = checktest::DiagnosticLines(check::CheckModFolder(mod.folder.ToolPath()));
        const std::string remedy = "bring them in as frames with fliprings-art import ";
        std::string source;
        // What follows the fixed words up to the end of the line is the path the checker names. If
        // the wording of the advice changes, nothing is found, and the ASSERT below prints the
        // lines that did come.
        for (const std::string& line : lines)
            if (line.find(remedy) != std::string::npos)
                source = line.substr(line.find(remedy) + remedy.size());
        ASSERT_FALSE(source.empty()) << testing::PrintToString(lines);
        // The path may come with Windows separators; with forward slashes it works on other
        // systems too. It is joined to the mod folder, not to the current directory.
        std::replace(source.begin(), source.end(), '\\', '/');
        art::ImportOptions options;
        options.source = mod.folder.Path() / source;
        std::string printed;
        ASSERT_EQ(mod.Import(options, printed), 0) << printed;
        EXPECT_EQ(checktest::DiagnosticLines(check::CheckModFolder(mod.folder.ToolPath())), std::vector<std::string>{})
            << printed;
        EXPECT_EQ(mod.Textures().size(), 12u);
    }
}

// Calls the preparation by itself, without files. An empty second argument leaves the texture's
// side to the program, and a number there is the side asked for.
TEST(ImportPreparation, LargeFramesScaledDownWithAlphaSmallOnesNeverUpUnlessAsked)
{
    // Opaque red beside clear green: a plain average would turn the edge
    // brown; weighted by alpha it stays red.
    base::Image big(600, 300, {0, 255, 0, 0});
    // The red is 301 columns wide, not 300, for a reason: 600 columns become 256, so new column
    // 128 begins exactly at old column 300. With 300 red columns the edge would fall between two
    // new pixels and nothing would be mixed; the extra one makes column 128 cover both red and
    // clear green.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 301; ++x)
            big.At(x, y) = {255, 0, 0, 255};
    art::Prepared prepared = art::PrepareFrames({big}, {});
    ASSERT_EQ(prepared.textures[0].width, 256) << "the limit";
    EXPECT_EQ(prepared.scaledWidth, 256);
    EXPECT_EQ(prepared.scaledHeight, 128);
    // Clear pixels are checked too, because the card's linear filtering blends their colour into
    // the edge. Any green left in them would show as a fringe.
    for (const base::Rgba& p : prepared.textures[0].pixels)
        ASSERT_TRUE(p.r == 255 && p.g == 0 && p.b == 0) << "every pixel red, the clear ones too";

    // 40 is no power of two, so the frame stands unscaled on 64, the next one. When 128 is asked
    // for, the frame grows by 128 / 40 = 3.2, and its height becomes 30 * 3.2 = 96.
    prepared = art::PrepareFrames({base::Image(40, 30, {9, 9, 9, 255})}, {});
    EXPECT_EQ(prepared.textures[0].width, 64);
    EXPECT_EQ(prepared.scaledWidth, 40) << "kept as it is";
    prepared = art::PrepareFrames({base::Image(40, 30, {9, 9, 9, 255})}, {128});
    EXPECT_EQ(prepared.textures[0].width, 128);
    EXPECT_EQ(prepared.scaledWidth, 128) << "scaled up, asked for";
    EXPECT_EQ(prepared.scaledHeight, 96);

    for (const int tiny : {1, 4, 9}) {
        prepared = art::PrepareFrames({base::Image(tiny, tiny, {9, 9, 9, 255})}, {});
        EXPECT_EQ(prepared.textures[0].width, 16) << tiny << ": the smallest texture, the frame in its middle";
        EXPECT_EQ(prepared.scaledWidth, tiny);
        // Pixel (7, 7) lies under each of the three when centred on 16: a frame of 1 starts at 7,
        // one of 4 covers 6 to 9, and one of 9 covers 3 to 11.
        EXPECT_EQ(prepared.textures[0].At(7, 7).a, 255) << tiny;
    }
    // The least side of 16 holds for the program's own choice; a smaller side that is asked for is
    // taken.
    prepared = art::PrepareFrames({base::Image(40, 30, {9, 9, 9, 255})}, {8});
    EXPECT_EQ(prepared.textures[0].width, 8) << "asked for";

    // The second picture is left as created, fully clear. Frames are numbered from 0 in the
    // warnings, so it is called frame 1.
    prepared = art::PrepareFrames({base::Image(16, 16, {9, 9, 9, 255}), base::Image(16, 16)}, {});
    EXPECT_EQ(prepared.warnings,
              std::vector<std::string>{"frame 1 is fully clear: the sprite vanishes while it is shown"});
}

// The sides --size takes, given once: the check, --help and README.txt.
TEST(ImportPreparation, TheSizeOptionsRangeIsGivenOnce)
{
    // Each refusal has its own ground: 4 and 2048 are powers of two outside the range, 12 lies
    // inside it but is no power of two, and 0 and -8 are no sizes at all. Below, both ends of the
    // range have to be accepted.
    for (const int side : {4, 12, 2048, 0, -8})
        EXPECT_FALSE(art::ValidTextureSide(side)) << side;
    for (const int side : {art::SmallestSizeOption, 64, art::LargestSizeOption})
        EXPECT_TRUE(art::ValidTextureSide(side)) << side;
    EXPECT_NE(art::Usage().find("(a power of two, " + art::SizeRange() + ")"), std::string::npos) << art::Usage();
    // The README is read from the package's own directory, whose path the build supplies. Its
    // sentence has to hold the same range text as the help, so a change to the limits fails here
    // until the README is changed with them.
    const std::string readme = Read(fs::path(FLIPRINGS_PACKAGE_DIR) / "README.txt");
    EXPECT_NE(readme.find("(a power of two from " + art::SizeRange() + ")"), std::string::npos);
}

// The delays are in milliseconds, and a host frame is 1/60 s. The mean delay is turned into host
// frames and rounded: 40 ms is 2.4, so 2. The error is 2 / 2.4 - 1 = -16.67 percent, where a
// negative number means that the game shows frames for a shorter time than the GIF.
TEST(ImportTiming, FrameIncrementKeepsTheGifsSpeed)
{
    const struct {
        std::vector<int> delays;
        int frameIncrement;
        double errorPercent;
    } cases[] = {
        {{100, 100}, 6, 0},          // 1/10 s is 6 host frames exactly
        {{40, 40, 40}, 2, -16.67},   // 2.4 host frames: 2, played faster
        {{70}, 4, -4.76},            // 4.2
        {{0, 0}, 6, 0},              // viewers play 0 as 1/10 s
        {{10}, 6, 0},
        {{20, 180}, 6, 0},           // the mean
    };
    // The last two cases show where very short delays are replaced: 10 ms alone counts as 100 ms,
    // but 20 ms is taken as it stands. If 20 were raised to 100 as well, the mean with 180 would
    // be 140 ms, or 8.4 host frames, and not 6.
    for (const auto& c : cases) {
        const art::GifTiming timing = art::ChooseFrameIncrement(c.delays);
        EXPECT_EQ(timing.frameIncrement, c.frameIncrement) << c.delays.front();
        EXPECT_NEAR(timing.errorPercent, c.errorPercent, 0.01) << c.delays.front();
    }
    EXPECT_EQ(art::DescribeTiming(art::ChooseFrameIncrement({40})),
              "FrameIncrement=2: each frame is shown for 2 host frames, 33.3 ms at 60 a second; the GIF shows one "
              "every 40.0 ms, so the game plays it 16.7% faster");
}

// The counts of the package's sprite.ini, with the comments it comes with
// above them, or, where given, those comments' words in brackets.
std::string PackageCounts(int ringFrames, int ringIncrement, int effectFrames, int effectIncrement,
                          const char* ringCount = nullptr, const char* ringTime = nullptr,
                          const char* effectCount = nullptr, const char* effectTime = nullptr)
{
    // Builds one settings line with the package's line end, so the four counts below cannot differ
    // in form.
    const auto line = [](const std::string& key, int value) { return key + "=" + std::to_string(value) + "\r\n"; };
    const std::string counts = "; number of textures, which is the number of animation frames ";
    // A null for any of the four comments gives the words the package ships with. The import
    // rewrites such a comment when it recognises it, so these texts have to agree with the
    // package's to the letter, or the cases that expect new numbers fail.
    return "[Object]\r\n" + counts + (ringCount ? ringCount : "(the mod's art has 16: half a turn)") + "\r\n" +
           line("TextureCount", ringFrames) + "; host frames per animation frame " +
           (ringTime ? ringTime : "(2: half a turn in 32 host frames, about half a second)") + "\r\n" +
           line("FrameIncrement", ringIncrement) + "\r\n[Effect]\r\n" + counts +
           (effectCount ? effectCount : "(the mod's art has 8)") + "\r\n" + line("TextureCount", effectFrames) +
           "; calls of the effect per animation frame " +
           (effectTime ? effectTime : "(3: the effect plays for 24 calls, 0.4 s)") + "\r\n" +
           line("FrameIncrement", effectIncrement);
}

// Both comments are close to the package's but not equal: one goes on with the modder's words, the
// other ends in an exclamation mark. They are there to show that a near match is not rewritten.
std::string ModdersCounts()
{
    return "[Object]\r\n; the mod's art has 4, my own words\r\nTextureCount=4\r\n"
           "; host frames per animation frame (2: half a turn in 32 host frames, about half a second!)\r\n"
           "FrameIncrement=2\r\n";
}

// Each case imports the same GIF of 12 frames at 1/10 s, so the new numbers are 12 and 6
// throughout, and 12 * 6 = 72 host frames make the 1.2 seconds in the comments. What varies is the
// file before it: the section, doubled or absent keys, line ends and comments.
TEST(ImportSettings, OnlyTheLinesThatCountChangeAndTheCopyIsTheOriginal)
{
    const struct {
        const char* name;
        std::string before;
        std::string after;
        const char* archive = "OBJ_RING";
    } cases[] = {
        {"set", SpriteIni,
         "; my rings\r\n[Object]\r\nSize=20\r\nTextureCount=12 ; four frames\r\nFrameIncrement=6\r\n\r\n[Effect]\r\n"
         "TextureCount=4\r\n"},
        {"the effect's section for the effect's archive", SpriteIni,
         "; my rings\r\n[Object]\r\nSize=20\r\nTextureCount=4 ; four frames\r\nFrameIncrement=2\r\n\r\n[Effect]\r\n"
         "TextureCount=12\r\nFrameIncrement=6\r\n",
         "EFF_RING"},
        {"the package's comments on the counts say the new numbers", PackageCounts(4, 2, 4, 3),
         PackageCounts(12, 6, 4, 3, "(the mod's art has 12)",
                       "(6: the 12 frames in 72 host frames, about 1.2 seconds)")},
        {"and the effect's", PackageCounts(4, 2, 4, 3),
         PackageCounts(4, 2, 12, 6, nullptr, nullptr, "(the mod's art has 12)",
                       "(6: the effect plays for 72 calls, 1.2 s)"),
         "EFF_RING"},
        {"a comment of the modder's own is left as it is", ModdersCounts(),
         "[Object]\r\n; the mod's art has 4, my own words\r\nTextureCount=12\r\n"
         "; host frames per animation frame (2: half a turn in 32 host frames, about half a second!)\r\n"
         "FrameIncrement=6\r\n"},
        {"the last line of two is the one read", "[Object]\nTextureCount=3\nTextureCount=5\n",
         "[Object]\nTextureCount=3\nTextureCount=12\nFrameIncrement=6\n"},
        {"keys added to the section", "[Effect]\r\nSize=9\r\n[Object]\r\nSize=20\r\n\r\n",
         "[Effect]\r\nSize=9\r\n[Object]\r\nSize=20\r\nTextureCount=12\r\nFrameIncrement=6\r\n\r\n"},
        {"section added", "[Effect]\r\nSize=9", "[Effect]\r\nSize=9\r\n[Object]\r\nTextureCount=12\r\nFrameIncrement=6\r\n"},
        {"a key of another section stays", "[Effect]\r\nTextureCount=4\r\n",
         "[Effect]\r\nTextureCount=4\r\n[Object]\r\nTextureCount=12\r\nFrameIncrement=6\r\n"},
        {"a last line without its end keeps it so", "[Object]\nTextureCount=3\n[Effect]\nSize=9",
         "[Object]\nTextureCount=12\nFrameIncrement=6\n[Effect]\nSize=9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mod mod;
        mod.folder.Write("system/sprite.ini", c.before);
        WriteBytes(mod.sources / "coin.gif", arttest::CoinGif());
        art::ImportOptions options;
        options.source = mod.sources / "coin.gif";
        // The archive decides the section: OBJ_RING sets the counts in [Object], EFF_RING those in
        // [Effect]. The same keys in the other section have to stay as they are.
        options.archive = c.archive;
        std::string printed;
        ASSERT_EQ(mod.Import(options, printed), 0) << printed;
        // The files are compared byte by byte, so line ends count: a file with \n gets new lines
        // with \n, one with \r\n gets \r\n, and a file whose last line has no end gets one only
        // where a section is added after it.
        EXPECT_EQ(Read(mod.folder.Path() / "system/sprite.ini"), c.after);
        EXPECT_EQ(Read(mod.folder.Path() / "system/sprite.ini.bak"), c.before) << "the copy, byte for byte";
    }

    Mod mod;
    // With no sprite.ini the import makes one, and as there was no original, there is no copy
    // either. The source is a PNG strip, which has no timing, so the new file holds TextureCount
    // and no FrameIncrement.
    fs::remove(mod.folder.Path() / "system/sprite.ini");
    art::ImportOptions options;
    options.source = mod.sources / "strip.png";
    std::string error;
    ASSERT_TRUE(base::SavePng(options.source, arttest::CoinStrip(), error));
    std::string printed;
    ASSERT_EQ(mod.Import(options, printed), 0) << printed;
    EXPECT_EQ(Read(mod.folder.Path() / "system/sprite.ini"), "[Object]\r\nTextureCount=12\r\n") << "made";
    EXPECT_FALSE(fs::exists(mod.folder.Path() / "system/sprite.ini.bak"));
}

// The files of a backup apart from its label, and the label read.
std::map<std::string, std::string> Kept(const fs::path& backup, art::BackupLabel& label)
{
    // Snapshot has already taken the time out of the label, so what is parsed here is a label
    // without it. The label is then removed from the map, and the rest can be compared with a
    // snapshot of the archive as it stood.
    std::map<std::string, std::string> files = Snapshot(backup);
    EXPECT_TRUE(art::ParseLabel(files["about.txt"], label)) << files["about.txt"];
    files.erase("about.txt");
    return files;
}

// Three imports in a row: a folder of frames, the same folder again, then a strip. They have to
// leave two backups, because the second import changes nothing. Each snapshot is taken just before
// the step it is compared with.
TEST(ImportArchive, WhatStoodThereBeforeIsKeptInANumberedLabelledBackupAndTheSameArtMakesNone)
{
    Mod mod;
    const fs::path archive = mod.folder.Path() / "textures" / "OBJ_RING";
    const std::map<std::string, std::string> first = Snapshot(archive);
    // A file that is no texture and that no index lists. It has to turn up in the backup with the
    // rest, since the backup keeps the folder as it stood and not just its art.
    mod.folder.Write("textures/OBJ_RING/notes.txt", "mine");
    arttest::WriteCoinFolder(mod.sources / "coin");
    art::ImportOptions options;
    options.source = mod.sources / "coin";
    std::string printed;
    ASSERT_EQ(mod.Import(options, printed), 0) << printed;
    EXPECT_NE(printed.find("What stood there before is kept in " +
                           base::Inside(mod.folder.ToolPath(), "backup/OBJ_RING.1").shown +
                           " (fliprings-art restore 1 brings it back)\n"),
              std::string::npos)
        << printed;
    const std::map<std::string, std::string> imported = Snapshot(archive);

    // The same frames again: nothing moves, and no backup is made.
    const std::map<std::string, std::string> once = Snapshot(mod.folder.Path());
    ASSERT_EQ(mod.Import(options, printed), 0) << printed;
    EXPECT_NE(printed.find("held these very frames already: nothing is moved, and no backup is made"),
              std::string::npos)
        << printed;
    EXPECT_EQ(Differences(once, Snapshot(mod.folder.Path())), "");

    // Other art: what the first import brought is kept next, numbered on.
    std::string error;
    options.source = mod.sources / "strip.png";
    ASSERT_TRUE(base::SavePng(options.source, arttest::CoinStrip(), error));
    ASSERT_EQ(mod.Import(options, printed), 0) << printed;

    // What the first backup should hold is the sample's archive from before the import plus the
    // note added after that snapshot.
    std::map<std::string, std::string> kept = first;
    kept["notes.txt"] = "mine";
    art::BackupLabel label;
    EXPECT_EQ(Kept(mod.folder.Path() / "backup" / "OBJ_RING.1", label), kept);
    EXPECT_EQ(label.archive, "OBJ_RING");
    EXPECT_EQ(label.before, "importing coin");
    // The label records the settings from before the import, 4 and 2 from SpriteIni. Without them,
    // bringing back the old art would leave it with the frame count of the new.
    EXPECT_EQ(label.textureCount, 4) << "the settings that stood with the art";
    EXPECT_EQ(label.frameIncrement, 2);
    EXPECT_EQ(Kept(mod.folder.Path() / "backup" / "OBJ_RING.2", label), imported) << "the third import's backup";
    EXPECT_EQ(label.before, "importing strip.png");
    // The first import set the count to 12, so the second backup's label carries that number and
    // not the 4 the mod began with.
    EXPECT_EQ(label.textureCount, 12);
    EXPECT_FALSE(fs::exists(mod.folder.Path() / "backup" / "OBJ_RING.3"));
}

// Services that fail the n-th step of any kind (create, write, close,
// replace); 0 fails none and counts them.
int failAt = 0;
// Both numbers are shared by the functions below, which have to be plain functions and so can
// carry no state of their own. Set `steps` to 0 just before each import, and put `failAt` back to
// 0 when done.
int steps = 0;
// Counts the call first and then compares, so the first step is number 1 and a `failAt` of 0 never
// matches. errno is set to "no space left", as a full disk would leave it for code that reports
// the cause.
bool Fails()
{
    if (++steps != failAt)
        return false;
    errno = ENOSPC;
    return true;
}
std::FILE* CountedCreate(const fs::path& path)
{
    return Fails() ? nullptr : base::SystemFileServices().create(path);
}
// The failing write still puts half of the bytes into the file and returns the short count, as a
// disk that fills up does. The import then has to deal with a partly written file, not just with
// an absent one.
std::size_t CountedWrite(const void* bytes, std::size_t size, std::FILE* file)
{
    return Fails() ? base::SystemFileServices().write(bytes, size / 2, file)
                   : base::SystemFileServices().write(bytes, size, file);
}
// The file is closed in any case, and the failure is reported afterwards. Otherwise the handle
// would stay open, and Windows would not let the import delete the file when it cleans up.
int CountedClose(std::FILE* file)
{
    const int closed = base::SystemFileServices().close(file);
    return Fails() ? EOF : closed;
}
// On failure nothing is replaced; the two functions below likewise do nothing when their step is
// the one to fail.
bool CountedReplace(const fs::path& from, const fs::path& to)
{
    return !Fails() && base::SystemFileServices().replace(from, to);
}
bool CountedMoveFolder(const fs::path& from, const fs::path& to)
{
    return !Fails() && base::SystemFileServices().moveFolder(from, to);
}
bool CountedSyncFolder(const fs::path& folder)
{
    return !Fails() && base::SystemFileServices().syncFolder(folder);
}

// A first import with no failure counts the steps; then one import is run for each step up to the
// last but one, with that step failing. A new write step in the import is covered without a change
// here, as long as it goes through these services.
TEST(ImportArchive, AFailureAtAnyWriteStepLeavesEverythingAsItWas)
{
    // The functions are matched by position, so their order has to be that of the members of
    // base::FileServices.
    const base::FileServices services{CountedCreate, CountedWrite,      CountedClose,
                                      CountedReplace, CountedMoveFolder, CountedSyncFolder};
    int total = 0;
    {
        Mod mod;
        WriteBytes(mod.sources / "coin.gif", arttest::CoinGif());
        art::ImportOptions options;
        options.source = mod.sources / "coin.gif";
        std::string printed;
        failAt = 0;
        steps = 0;
        ASSERT_EQ(mod.Import(options, printed, services), 0) << printed;
        total = steps;
    }
    // 13 stands for the 12 textures and index.txt. The lower bound of 60 steps guards the loop
    // below: if the import wrote past these services, few steps would be counted and the loop
    // would pass while proving little.
    ASSERT_GT(total, 4 * 13 + 8)
        << "every texture and index.txt, the record, the moves, the label, the copy, the replace and the syncs";
    // The last step syncs the mod folder once the change is made and its
    // record removed: a failure there takes nothing back.
    for (failAt = 1; failAt < total; ++failAt) {
        SCOPED_TRACE("step " + std::to_string(failAt));
        Mod mod;
        WriteBytes(mod.sources / "coin.gif", arttest::CoinGif());
        const std::map<std::string, std::string> before = Snapshot(mod.folder.Path());
        art::ImportOptions options;
        options.source = mod.sources / "coin.gif";
        std::string printed;
        // Reset after the source and the snapshot are ready, right before the import, so that the
        // numbering agrees with that of the counting run.
        steps = 0;
        EXPECT_EQ(mod.Import(options, printed, services), 1) << printed;
        EXPECT_NE(mod.refused, "") << printed;
        // The whole mod folder is compared by names and bytes, so leftover temporary files, an
        // empty backup folder or a half written sprite.ini would each be named here.
        EXPECT_EQ(Differences(before, Snapshot(mod.folder.Path())), "");
    }
    // The loop leaves `failAt` at the last step's number; without this, a later import through
    // these services could fail there.
    failAt = 0;
}

// A GIF of two 8x8 frames, one red, one blue.
std::vector<uint8_t> TwoFrameGif()
{
    // Two frames are the fewest that make a GIF animated, the border case for a folder whose
    // pictures must be single frames. Each frame is 64 colour indices for 8x8 pixels, all 0 or all
    // 1.
    preview::GifWriter gif(8, 8, {{255, 0, 0, 255}, {0, 0, 255, 255}});
    gif.AddFrame(std::vector<uint8_t>(64, 0), 10);
    gif.AddFrame(std::vector<uint8_t>(64, 1), 10);
    return gif.Finish();
}

// A strip of `frames` opaque frames of 8x8, each its own shade.
base::Image Strip(int frames)
{
    base::Image strip(8 * frames, 8);
    // x / 8 is the frame's number, and twice that is its red: frame 99 has 198. The value fits a
    // byte up to frame 127, so the shades stay distinct for the 101 frames needed below.
    for (int x = 0; x < strip.width; ++x)
        for (int y = 0; y < strip.height; ++y)
            strip.At(x, y) = {static_cast<uint8_t>(x / 8 * 2), 100, 50, 255};
    return strip;
}

// The upper limit itself has to work: a strip of 800x8 is cut into 100 squares of 8. The case with
// one frame more is among the refusals below.
TEST(ImportArchive, AsManyFramesAsAnArchiveHasIdsFor)
{
    Mod mod;
    art::ImportOptions options;
    options.source = mod.sources / "long strip.png";
    std::string error;
    ASSERT_TRUE(base::SavePng(options.source, Strip(base::IdsPerArchive), error)) << error;
    std::string printed;
    ASSERT_EQ(mod.Import(options, printed), 0) << mod.refused << printed;
    EXPECT_EQ(mod.Textures().size(), base::IdsPerArchive);
}

// Each case prepares a mod and the options in `make` and names a piece of the expected reason. The
// reasons are checked for the file's name as well as the cause where a file is to blame, so that a
// modder knows which one to mend.
TEST(ImportArchive, RefusedWithAReasonAndNothingWritten)
{
    const struct {
        const char* name;
        std::function<void(Mod&, art::ImportOptions&)> make;
        const char* says;
    } cases[] = {
        {"no such source", [](Mod& mod, art::ImportOptions& o) { o.source = mod.sources / "gone.png"; },
         "gone.png: no such file or folder"},
        {"not a mod folder", [](Mod& mod, art::ImportOptions& o) {
             // The source is an empty folder, which would be refused by itself, yet the reason has
             // to be the lacking mod.ini: the mod folder is checked before the art.
             fs::remove(mod.folder.Path() / "mod.ini");
             o.source = mod.sources;
         }, "holds no mod.ini, so it is no mod folder"},
        {"empty folder", [](Mod& mod, art::ImportOptions& o) { o.source = mod.sources; }, "holds no pictures"},
        {"uneven strip", [](Mod& mod, art::ImportOptions& o) {
             std::string error;
             base::SavePng(mod.sources / "odd.png", base::Image(100, 64), error);
             o.source = mod.sources / "odd.png";
         }, "odd.png: 100x64 is no whole number of frames of 64x64"},
        {"not a picture", [](Mod& mod, art::ImportOptions& o) {
             WriteBytes(mod.sources / "coin.png", std::string("nope"));
             o.source = mod.sources / "coin.png";
         }, "coin.png: no picture this program reads (PNG, GIF, JPEG, BMP or TGA): save it as PNG"},
        {"an empty file", [](Mod& mod, art::ImportOptions& o) {
             WriteBytes(mod.sources / "coin.png", std::string());
             o.source = mod.sources / "coin.png";
         }, "coin.png: an empty file (0 bytes)"},
        {"a name Windows keeps for a device", [](Mod& mod, art::ImportOptions& o) {
             // Windows takes CON and AUX for devices whatever extension follows, and drops a dot
             // at a name's end, so ordinary file calls there would not create such files. The
             // helper writes them under exactly these names.
             testbed::WriteFileOfAnyName(mod.sources / "CON.png", base::EncodePng(arttest::CoinStrip()));
             o.source = mod.sources / "CON.png";
         }, "CON.png is a name Windows keeps for a device, so Windows programs cannot open it: rename it"},
        {"a frame of a folder under a name Windows keeps for a device", [](Mod& mod, art::ImportOptions& o) {
             arttest::WriteCoinFolder(mod.sources / "coin");
             testbed::WriteFileOfAnyName(mod.sources / "coin" / "aux.png", base::EncodePng(arttest::CoinFrame(0, 64)));
             o.source = mod.sources / "coin";
         }, "aux.png is a name Windows keeps for a device, so Windows programs cannot open it: rename it"},
        {"a frame of a folder whose name ends in a dot", [](Mod& mod, art::ImportOptions& o) {
             arttest::WriteCoinFolder(mod.sources / "coin");
             testbed::WriteFileOfAnyName(mod.sources / "coin" / "coin_13.png.", base::EncodePng(arttest::CoinFrame(0, 64)));
             o.source = mod.sources / "coin";
         }, "\"coin_13.png.\" ends in a dot, which Windows takes off a name, so Windows programs cannot open it"},
        {"a DDS", [](Mod& mod, art::ImportOptions& o) {
             // The character | is byte 124, the size a DDS header gives for itself right after the
             // mark "DDS ". The zeros fill up the rest of that number and the header.
             WriteBytes(mod.sources / "coin.dds", std::string("DDS |") + std::string(124, '\0'));
             o.source = mod.sources / "coin.dds";
         }, "coin.dds: a DDS file, which this program does not read: save it as PNG"},
        {"a hostile BMP frame in a folder", [](Mod& mod, art::ImportOptions& o) {
             std::string error;
             fs::create_directories(mod.sources / "coin");
             base::SavePng(mod.sources / "coin" / "coin_1.png", arttest::CoinFrame(0, 64), error);
             // Byte 10 of a BMP holds the position of its pixels, replaced here by 1 << 30 =
             // 1073741824. The real size in the message is a header of 54 bytes and 64 * 64 * 3 =
             // 12288 bytes of pixels, 12342 in all.
             WriteBytes(mod.sources / "coin" / "coin_2.bmp",
                        picturetest::Patched(EncodeBmp(arttest::CoinFrame(1, 64), picturetest::BmpKind::Rgb24), 10,
                                             1u << 30));
             o.source = mod.sources / "coin";
         }, "coin_2.bmp: its pixels are said to start at byte 1073741824; the file has 12342 bytes"},
        {"a truncated JPEG", [](Mod& mod, art::ImportOptions& o) {
             // The two bytes cut off are the marker that closes a JPEG, so the file stops right
             // before its proper end.
             const std::string jpeg = picturetest::EncodeJpeg(arttest::CoinFrame(0, 64, {255, 255, 255, 255}));
             WriteBytes(mod.sources / "coin.jpg", jpeg.substr(0, jpeg.size() - 2));
             o.source = mod.sources / "coin.jpg";
         }, "coin.jpg: the file ends at byte"},
        {"the mod folder itself, which holds the preview's pictures", [](Mod& mod, art::ImportOptions& o) {
             std::string error;
             base::SavePng(mod.folder.Path() / "preview.png", arttest::CoinFrame(0, 64), error);
             // The path leads down and up again, so it is the mod folder under another spelling,
             // and comparing the texts of the paths would not find it out. The picture saved there
             // makes sure that a lack of pictures cannot be the reason for the refusal.
             o.source = mod.folder.Path() / "textures" / "..";
         }, "is the mod folder itself: import the art (a strip, an animated GIF or a folder of frames), not the "
            "folder it goes into"},
        {"an animated GIF among a folder's frames", [](Mod& mod, art::ImportOptions& o) {
             fs::create_directories(mod.sources / "coin");
             WriteBytes(mod.sources / "coin" / "coin.gif", arttest::CoinGif());
             o.source = mod.sources / "coin";
         }, "coin.gif: an animated GIF of 12 frames, and each picture of a folder is one frame: import the GIF "
            "itself"},
        {"a GIF of two frames among a folder's frames", [](Mod& mod, art::ImportOptions& o) {
             fs::create_directories(mod.sources / "coin");
             WriteBytes(mod.sources / "coin" / "coin_1.gif", TwoFrameGif());
             o.source = mod.sources / "coin";
         }, "coin_1.gif: an animated GIF of 2 frames, and each picture of a folder is one frame: import the GIF "
            "itself"},
        {"one frame more than an archive has ids for", [](Mod& mod, art::ImportOptions& o) {
             o.source = mod.sources / "long strip.png";
             std::string error;
             base::SavePng(o.source, Strip(base::IdsPerArchive + 1), error);
         }, "101 frames, and an archive has ids for 100"},
        {"dropped on a program outside any mod folder", [](Mod& mod, art::ImportOptions& o) {
             fs::remove(mod.folder.Path() / "mod.ini");
             WriteBytes(mod.sources / "coin.gif", arttest::CoinGif());
             o.source = mod.sources / "coin.gif";
             // The same lack of mod.ini as in an earlier case, but for art dropped on the program
             // the message has to add where to put the program.
             o.dropped = true;
         }, ", holds no mod.ini, so it is no mod folder: put fliprings-art.exe into the mod folder, beside mod.ini "
            "and fliprings.dll, and drop the art on it there"},
        {"a file where the backups go", [](Mod& mod, art::ImportOptions& o) {
             // A file named backup stands where the import needs a folder. The refusal has to come
             // before anything is moved, and the file has to stay, as the comparison of snapshots
             // below shows.
             mod.folder.Write("backup", "my notes");
             arttest::WriteCoinFolder(mod.sources / "coin");
             o.source = mod.sources / "coin";
         }, "backup is a file, where a folder is to keep what stands in "},
        {"a TGA of no pixels", [](Mod& mod, art::ImportOptions& o) {
             // Bytes 12 and 13 of a TGA hold its width. Set to 0, they turn the 768x64 strip into
             // 0 x 64.
             WriteBytes(mod.sources / "coin.tga",
                        picturetest::Patched(EncodeTga(arttest::CoinStrip(), picturetest::TgaKind::Rgba32), 12, 0, 2));
             o.source = mod.sources / "coin.tga";
         }, "coin.tga: 0 x 64 pixels: a picture with no pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mod mod;
        art::ImportOptions options;
        c.make(mod, options);
        // Taken after `make`, which itself adds or removes files in the mod folder, so that the
        // comparison at the end shows what the import did and nothing else.
        const std::map<std::string, std::string> before = Snapshot(mod.folder.Path());
        std::string printed;
        EXPECT_EQ(mod.Import(options, printed), 1);
        EXPECT_EQ(printed, "") << "a refusal is the program's to say, on standard error";
        EXPECT_NE(mod.refused.find(c.says), std::string::npos) << mod.refused;
        EXPECT_EQ(Differences(before, Snapshot(mod.folder.Path())), "");
    }
}

}  // namespace
