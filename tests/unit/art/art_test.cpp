// The mod's own textures: the folders the loader reads, pictures the game
// can use, clean edges under the card's linear filtering, a ring that loops
// and an effect that ends almost clear.
#include "art/archives.h"
#include "art/ring.h"
#include "base/files/file_services.h"
#include "base/image/png.h"
#include "base/mod/shown_path.h"
#include "tests/testbed/mod_folder.h"
#include "tests/unit/art/filtering_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using art::DrawnArchive;
using base::Image;

// Binary mode keeps the bytes as they are on disk, which CrLfLines relies on: a text mode read on
// Windows would turn each CR LF into a lone LF.
std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Cuts the text at each CR LF and moves start past it, so "a\r\nb\r\n" gives "a" and "b" with
// start ending at 6, the text's size. A lone LF is no break and stays inside its line.
std::vector<std::string> CrLfLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // EXPECT, since GoogleTest's fatal assertions can't be used in a function that returns a
    // value.
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

bool PowerOfTwo(int n)
{
    // n & (n - 1) drops the lowest set bit, so 64 gives 0 while 96 leaves 64. Zero would pass that
    // test too, hence n > 0.
    return n > 0 && (n & (n - 1)) == 0;
}

// Columns that hold a visible pixel.
int VisibleWidth(const base::Image& picture)
{
    // Starting beyond both ends lets the first visible pixel set both. With none visible the
    // result is negative: 0 - 64 for a picture 64 wide.
    int first = picture.width, last = -1;
    for (int y = 0; y < picture.width; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.At(x, y).a > 127) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last - first + 1;
}

int MaxAlpha(const base::Image& picture)
{
    int most = 0;
    for (const base::Rgba& p : picture.pixels)
        most = std::max<int>(most, p.a);
    return most;
}

// The parameter is an index into art::DrawnArchives, so each TEST_P below runs once for every
// index given at INSTANTIATE_TEST_SUITE_P.
class ArtArchives : public testing::TestWithParam<int> {
protected:
    const DrawnArchive& archive = art::DrawnArchives[GetParam()];
};

TEST_P(ArtArchives, FolderHoldsEveryFrameItsIndexNames)
{
    testbed::ModFolder folder;
    const art::ImportResult drawn =
        art::DrawArchive(base::ModFolderPath(folder.Path()), archive, base::SystemFileServices());
    ASSERT_EQ(drawn.refused, "");
    const std::filesystem::path directory = folder.Path() / "textures" / archive.info.name;

    // The module's defaults use 4 frames; the art must have them all.
    const std::vector<std::string> lines = CrLfLines(ReadFile(directory / "index.txt"));
    ASSERT_GE(lines.size(), 4u);
    // One line per frame: the loop below uses the line's position as the frame number.
    ASSERT_EQ(lines.size(), static_cast<size_t>(archive.frames));
    for (size_t frame = 0; frame < lines.size(); ++frame) {
        SCOPED_TRACE(lines[frame]);
        const size_t comma = lines[frame].find(',');
        ASSERT_NE(comma, std::string::npos);
        const std::string id = lines[frame].substr(0, comma), file = lines[frame].substr(comma + 1);
        // strtoul skips leading spaces and stops at the first character that is no digit, reading
        // "12x" as 12, so the digits are checked on their own first.
        EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
        EXPECT_EQ(std::strtoul(id.c_str(), nullptr, 10), archive.info.firstId + frame) << "ids in frame order";
        // The module names its textures prefix and number: the file must be
        // found by that name.
        EXPECT_EQ(file, archive.info.prefix + std::to_string(frame) + ".png");

        base::Image image;
        std::string error;
        ASSERT_TRUE(base::LoadPng(directory / file, image, error)) << error;
        EXPECT_EQ(image.width, image.height);
        EXPECT_TRUE(PowerOfTwo(image.width)) << image.width;
        // The frame is drawn afresh and compared with the file; PNG loses nothing, so the pixels
        // must match exactly.
        const base::Image drawn = art::Frame(archive, static_cast<int>(frame));
        // Equal widths are needed for index i to mean the same place in both pictures.
        ASSERT_EQ(image.width, drawn.width);
        for (size_t i = 0; i < drawn.pixels.size(); ++i) {
            const base::Rgba& got = image.pixels[i];
            const base::Rgba& want = drawn.pixels[i];
            ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a) << "pixel " << i;
        }
    }
}

// Linear filtering between a visible texel and a clear one mixes in the
// picture's own colour (see filtering_error.h).
TEST_P(ArtArchives, NoFringeUnderLinearFiltering)
{
    for (int frame = 0; frame < archive.frames; ++frame)
        EXPECT_LT(arttest::WorstFilteringError(art::Frame(archive, frame)), arttest::CleanEdges)
            << archive.info.name << " frame " << frame;
}

// The ids README.txt gives modders, so that their own textures keep clear.
TEST(ArtIds, EachArchiveStartsWhereTheReadmeSays)
{
    const std::pair<const char*, uint32_t> firsts[] = {{"OBJ_RING", 2622600}, {"EFF_RING", 2622700}};
    for (const auto& [name, first] : firsts) {
        SCOPED_TRACE(name);
        // Stays null if no drawn archive has the name, which the assertion after the loop catches
        // before the pointer is used.
        const DrawnArchive* archive = nullptr;
        for (const DrawnArchive& a : art::DrawnArchives)
            if (a.info.name == name)
                archive = &a;
        ASSERT_NE(archive, nullptr);
        // Seven digits and the comma make 8 characters; including the comma keeps a longer id with
        // the same beginning from matching.
        EXPECT_EQ(art::IndexText(archive->info, archive->frames).substr(0, 8), std::to_string(first) + ",");
        // The last id is first + frames - 1: 100 frames from 2622700 would end exactly on 2622799.
        EXPECT_LE(archive->info.firstId + static_cast<uint32_t>(archive->frames) - 1, 2622799u) << "the mod's own ids";
    }
}

TEST(ArtIds, DistinctAcrossBothArchivesAndWithinEachOnesBlock)
{
    // One set for both archives, so an id repeated within an archive or shared between the two
    // makes insert report false.
    std::set<uint32_t> ids;
    for (const DrawnArchive& archive : art::DrawnArchives) {
        EXPECT_LE(static_cast<uint32_t>(archive.frames), base::IdsPerArchive) << archive.info.name;
        for (int frame = 0; frame < archive.frames; ++frame)
            EXPECT_TRUE(ids.insert(archive.info.firstId + static_cast<uint32_t>(frame)).second)
                << archive.info.name << " " << frame;
    }
}

// Range leaves out its end, giving 0 and 1. An archive added to DrawnArchives is not run by these
// tests until the end is raised.
INSTANTIATE_TEST_SUITE_P(Shipped, ArtArchives, testing::Range(0, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             // Puts the archive's name in place of the index in the test's name;
                             // GoogleTest accepts only letters, digits and underscores there.
                             return art::DrawnArchives[info.param].info.name;
                         });

TEST(RingArt, SpinsEdgeOnAtHalfItsFramesAndLoopsAfterHalfATurn)
{
    const DrawnArchive& ring = art::DrawnArchives[0];
    std::vector<int> widths;
    for (int frame = 0; frame < ring.frames; ++frame)
        widths.push_back(VisibleWidth(art::Frame(ring, frame)));
    // With 16 frames half is 8: frames 1 to 8 may not widen and 9 to 15 may not narrow. Equal
    // neighbours pass, as widths are whole columns.
    const int half = ring.frames / 2;
    for (int frame = 1; frame <= half; ++frame)
        EXPECT_LE(widths[frame], widths[frame - 1]) << "narrowing towards edge-on, frame " << frame;
    for (int frame = half + 1; frame < ring.frames; ++frame)
        EXPECT_GE(widths[frame], widths[frame - 1]) << "widening again, frame " << frame;
    // Less than a quarter of the face-on width: for 60 columns at frame 0, 14 pass and 15 fail.
    EXPECT_LT(widths[half] * 4, widths[0]) << "edge-on half way";

    // The frame after the last is the first again, so the loop has no jump.
    const base::Image next = art::RingFrame(ring.frames, ring.frames, art::TextureSide);
    const base::Image first = art::Frame(ring, 0);
    for (size_t i = 0; i < first.pixels.size(); ++i) {
        // Compared channel by channel with a tolerance of 2, because the two are drawn at
        // different angles and may round differently.
        const base::Rgba &a = next.pixels[i], &b = first.pixels[i];
        ASSERT_LE(std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)}), 2)
            << "pixel " << i;
    }
}

TEST(SparkleArt, BurstsOutThenFadesAlmostClear)
{
    const DrawnArchive& effect = art::DrawnArchives[1];
    const base::Image first = art::Frame(effect, 0);
    const base::Image last = art::Frame(effect, effect.frames - 1);
    EXPECT_GE(MaxAlpha(first), 250) << "bright at the start";
    // Whole-number division: at most 31 of 255.
    EXPECT_LE(MaxAlpha(last), 255 / 8) << "almost clear at the end";
    // The last frame's alpha is below VisibleWidth's threshold of 127, so its width comes out
    // negative; starting from 0 keeps such frames out of the maximum.
    int widest = 0;
    for (int frame = 0; frame < effect.frames; ++frame)
        widest = std::max(widest, VisibleWidth(art::Frame(effect, frame)));
    // More than one and a half times the first width, rounded down: from 21 columns the limit is
    // 31, so 32 are needed.
    EXPECT_GT(widest, VisibleWidth(first) * 3 / 2) << "it opens up";
}

}  // namespace
