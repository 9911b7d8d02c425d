// Where the preview's textures come from: the mod folder's PNG files when
// it has them, numbered placeholders when it has not.
#include "base/image/png.h"
#include "base/mod/texture_pack.h"
#include "preview/textures.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using base::Image;
using preview::PlaceholderKind;
using base::Rgba;

void Save(const std::filesystem::path& file, const Image& image)
{
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    ASSERT_TRUE(base::SavePng(file, image, error)) << error;
}

// The picture the bank gives for each texture asked for, in order.
struct TextureCase {
    uint32_t list;
    const char* name;
    int number;
    Image expected;
};
void ExpectTextures(preview::TextureBank& bank, const std::vector<TextureCase>& cases)
{
    for (const TextureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Image& got = bank.Texture(c.list, c.name, c.number);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.pixels, c.expected.pixels);
    }
}

TEST(PreviewPng, KeepsEveryPixelAndItsAlpha)
{
    testbed::ModFolder folder;
    Image image(5, 3);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = {static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i), 7, static_cast<uint8_t>(i * 16)};
    Save(folder.Path() / "a.png", image);
    Image back;
    std::string error;
    ASSERT_TRUE(base::LoadPng(folder.Path() / "a.png", back, error)) << error;
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, image.pixels);
}

TEST(PreviewPng, SaysWhyAFileCannotBeUsed)
{
    testbed::ModFolder folder;
    folder.Write("text.png", "not a picture");
    folder.Write("empty.png", "");
    Image image;
    std::string error;
    EXPECT_FALSE(base::LoadPng(folder.Path() / "text.png", image, error));
    EXPECT_NE(error.find("not a readable PNG"), std::string::npos) << error;
    // An IDAT that claims 2^31 bytes: stb gave no reason at all for it, and
    // the preview crashed on the null.
    std::string claims("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\0\0\0\0"
                       "\x80\0\0\0IDAT",
                       41);
    claims.resize(204800, '\0');
    folder.Write("claims.png", claims);
    EXPECT_FALSE(base::LoadPng(folder.Path() / "claims.png", image, error));
    EXPECT_EQ(error, "not a readable PNG (a chunk at byte 33 claims 2147483648 bytes, more than a PNG chunk can hold "
                     "(2147483647))");
    EXPECT_FALSE(base::LoadPng(folder.Path() / "empty.png", image, error));
    EXPECT_FALSE(base::LoadPng(folder.Path() / "none.png", image, error));
    EXPECT_EQ(error, "cannot open the file");
    EXPECT_FALSE(base::SavePng(folder.Path() / "no" / "such" / "x.png", Image(2, 2), error));
    EXPECT_FALSE(base::SavePng(folder.Path() / "x.png", Image(), error));
}

// Every frame's placeholder differs from every other's, so a strip shows
// which frame is which, and a ring's from an effect's.
TEST(PreviewPlaceholders, AreSmallNumberedAndAllDifferent)
{
    std::set<std::vector<uint8_t>> seen;
    int count = 0;
    for (PlaceholderKind kind : {PlaceholderKind::Ring, PlaceholderKind::Effect, PlaceholderKind::Other})
        for (int number : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 31, 100}) {
            const Image image = preview::Placeholder(kind, number);
            EXPECT_EQ(image.width, 16);
            EXPECT_EQ(image.height, 16);
            std::vector<uint8_t> bytes;
            for (const Rgba& p : image.pixels)
                bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
            seen.insert(bytes);
            ++count;
        }
    EXPECT_EQ(seen.size(), static_cast<size_t>(count));
    EXPECT_EQ(preview::PlaceholderFor("OBJ_RING"), PlaceholderKind::Ring);
    EXPECT_EQ(preview::PlaceholderFor("EFF_RING"), PlaceholderKind::Effect);
    EXPECT_EQ(preview::PlaceholderFor(""), PlaceholderKind::Other);
}

TEST(PreviewTextures, TheFoldersOwnFilesComeFirstPlaceholdersFillTheRest)
{
    testbed::ModFolder folder;
    const Image magenta(16, 16, {255, 0, 255, 255}), big(64, 32, {0, 200, 0, 255});
    Save(folder.Path() / "textures" / "OBJ_RING" / "ring0.png", magenta);
    // The game's file system ignores letter case; so does the preview.
    Save(folder.Path() / "textures" / "eff_ring" / "EFF_RING2.PNG", big);
    folder.Write("textures/OBJ_RING/ring1.png", "broken");
    const uint32_t rings = 0x1000, effects = 0x2000;
    preview::TextureBank bank(folder.ToolPath(), {{rings, "OBJ_RING"}, {effects, "EFF_RING"}});

    ExpectTextures(bank, {
        {rings, "ring0", 0, magenta},
        {rings, "ring1", 1, preview::Placeholder(PlaceholderKind::Ring, 1)},
        {rings, "ring2", 2, preview::Placeholder(PlaceholderKind::Ring, 2)},
        {effects, "eff_ring2", 2, big},
        {effects, "eff_ring0", 0, preview::Placeholder(PlaceholderKind::Effect, 0)},
        {0x3000, "ring0", 0, preview::Placeholder(PlaceholderKind::Other, 0)},  // a list nobody registered
    });
    EXPECT_EQ(bank.Uses().at("OBJ_RING").fromFolder, 1);
    EXPECT_EQ(bank.Uses().at("OBJ_RING").placeholders, 2);
    EXPECT_EQ(bank.Uses().at("EFF_RING").fromFolder, 1);
    // Without an index the loader brings in nothing: the checker says so, and
    // the preview in its words.
    ASSERT_EQ(bank.Problems().size(), 2u);
    EXPECT_NE(bank.Problems()[0].find("index.txt: error: not found, so the loader brings in no ring texture"),
              std::string::npos)
        << bank.Problems()[0];
}

}  // namespace

TEST(TexturePack, EachLineIsOneFrameInOrder)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> files;  // "" for a frame without a file
        std::vector<int> lines;
        int problems;
    } cases[] = {
        {"two frames, CR LF", "900001,ring1.png\r\n900000,ring0.png\r\n", {"ring1.png", "ring0.png"}, {1, 2}, 0},
        {"empty lines are no frames", "\n900000,a.png\n\r\n\n900001,b.png", {"a.png", "b.png"}, {2, 5}, 0},
        {"a byte-order mark", "\xEF\xBB\xBF" "900000,a.png\n", {"a.png"}, {1}, 0},
        {"blanks are not trimmed", "  \n900000 ,a.png\n", {"", ""}, {1, 2}, 2},
        {"ids are 32-bit", "4294967295,a.png\n4294967296,b.png\n", {"a.png", ""}, {1, 2}, 1},
        {"the file is what follows the first comma", "7,a,b.png\n", {"a,b.png"}, {1}, 0},
        {"a bad line keeps its frame", "a.png\nx,b.png\n9,\n9,c.png\n", {"", "", "", "c.png"}, {1, 2, 3, 4}, 3},
        {"no paths out of the folder", "1,../x.png\n2,sub/y.png\n3,C:\\z.png\n4,..\n5,C:ring0.png\n",
         {"", "", "", "", ""}, {1, 2, 3, 4, 5}, 5},
        {"empty", "", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<base::PackLine> parsed = base::ParseTexturePack(c.text).frames;
        std::vector<std::string> files;
        std::vector<int> lines;
        int problems = 0;
        for (const base::PackLine& line : parsed) {
            files.push_back(line.Listed() ? line.file : "");
            lines.push_back(line.line);
            problems += !line.problem.empty();
            EXPECT_EQ(line.Listed(), line.problem.empty());
        }
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(problems, c.problems);
    }
}

// With an index the archive's frames are the files it lists, whatever their
// names; without one, the numbered names.
TEST(PreviewTextures, AnArchiveWithAnIndexIsReadThroughIt)
{
    testbed::ModFolder folder;
    const Image red(16, 16, {255, 0, 0, 255}), blue(8, 8, {0, 0, 255, 255}), green(4, 4, {0, 255, 0, 255});
    const Image magenta(16, 16, {255, 0, 255, 255});
    const auto rings = folder.Path() / "textures" / "OBJ_RING";
    Save(rings / "spin_b.png", blue);
    Save(rings / "Spin_A.PNG", red);
    Save(rings / "ring0.png", magenta);  // not listed: not used
    folder.Write("textures/OBJ_RING/Index.TXT",
                 "900000,spin_b.png\r\n900001,spin_a.png\r\n900002,gone.png\r\nnot a line\r\n");
    Save(folder.Path() / "textures" / "EFF_RING" / "eff_ring0.png", green);
    const uint32_t ringList = 0x1000, effectList = 0x2000;
    preview::TextureBank bank(folder.ToolPath(), {{ringList, "OBJ_RING"}, {effectList, "EFF_RING"}});

    ExpectTextures(bank, {
        {ringList, "ring0", 0, blue},
        {ringList, "ring1", 1, red},
        {ringList, "ring2", 2, preview::Placeholder(PlaceholderKind::Ring, 2)},  // listed, not there
        {ringList, "ring3", 3, preview::Placeholder(PlaceholderKind::Ring, 3)},  // a bad line
        {ringList, "ring4", 4, preview::Placeholder(PlaceholderKind::Ring, 4)},  // beyond the index
        {effectList, "eff_ring0", 0, green},
    });
    EXPECT_EQ(bank.Uses().at("OBJ_RING").fromFolder, 2);
    EXPECT_EQ(bank.Uses().at("OBJ_RING").placeholders, 3);
    // What is wrong, as the checker says it (the preview's own words are the
    // checker's), in the checker's order.
    const std::vector<std::string> expected = {
        ":3: error: \"gone.png\": no such file in ",
        ":4: error: \"not a line\" is not ID,FILE",
        ": warning: its textures come in 2 sizes",
        ":1: warning: id 900000 (and 2 more in this file) is outside this mod's ids",
    };
    ASSERT_EQ(bank.Problems().size(), expected.size() + 1) << "and EFF_RING's missing index";
    for (size_t i = 0; i < expected.size(); ++i) {
        // The file as the file system names it: on Windows, as it was asked for.
        std::string problem = bank.Problems()[i];
        const size_t name = problem.find(expected[i]);
        ASSERT_GE(name, 9u) << problem;
        for (size_t k = name - 9; k < name; ++k)
            problem[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(problem[k])));
        EXPECT_NE(problem.find("index.txt" + expected[i]), std::string::npos) << problem;
    }
}
