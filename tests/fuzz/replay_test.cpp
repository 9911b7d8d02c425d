// Replays each fuzz target's corpus and every crash the fuzzer found through
// the target's checks, in both builds, without libFuzzer.
#include "tests/fuzz/fuzz_targets.h"
#include "tests/support/hostile_png.h"

#include "base/image/png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The target by its name in the tests' own output.
void PrintTo(const FuzzTarget& target, std::ostream* out)
{
    *out << target.name;
}

namespace {

namespace fs = std::filesystem;

fs::path FuzzFolder(const std::string& kind, const FuzzTarget& target)
{
    return fs::path(FLIPRINGS_FUZZ_DIR) / kind / target.name;
}

// Every input in `folder` (dot files aside), each through the target's
// checks; how many there were.
int ReplayFolder(const FuzzTarget& target, const fs::path& folder)
{
    int replayed = 0;
    if (!fs::is_directory(folder))
        return replayed;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.starts_with("."))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes.size(), entry.file_size()) << "cannot read " << name;
        EXPECT_EQ(target.check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
            << target.name << " input " << name;
        ++replayed;
    }
    return replayed;
}

class FuzzReplay : public testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplay, Corpus)
{
    // Every target has seeds of its own.
    EXPECT_GE(ReplayFolder(GetParam(), FuzzFolder("corpus", GetParam())), 5) << GetParam().what;
}

TEST_P(FuzzReplay, Crashes)
{
    // Empty until the fuzzer finds something; then each input stays here.
    ReplayFolder(GetParam(), FuzzFolder("crashes", GetParam()));
}

// Why the guarded decode refuses `bytes`; empty when it decodes them.
std::string RefusedFor(const std::string& bytes)
{
    base::Image image;
    std::string error;
    return base::DecodePng(bytes, image, error) ? "" : error;
}

// The crafted PNGs (tests/support/hostile_png.h), as they are and padded to
// 200 KB, through the PNG target's checks: each is refused, in words that
// name the chunk and its claim.
TEST(FuzzReplayCrafted, PngsWithChunksThatClaimTooMuch)
{
    const FuzzTarget* png = FindFuzzTarget("png");
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(RefusedFor(hostile_png::Sound()), "") << "the sound file they are made from";
    int replayed = 0;
    for (const hostile_png::Crafted& crafted : hostile_png::All()) {
        for (const std::string& bytes : {crafted.bytes, hostile_png::Padded(crafted.bytes)}) {
            SCOPED_TRACE(crafted.name + ", " + std::to_string(bytes.size()) + " bytes");
            EXPECT_GE(crafted.bytes.size(), 57u);
            EXPECT_LE(crafted.bytes.size(), 217u);
            EXPECT_EQ(png->check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "");
            const std::string problem = RefusedFor(bytes);
            EXPECT_NE(problem.find("a chunk at byte "), std::string::npos) << problem;
            EXPECT_NE(problem.find(" claims "), std::string::npos) << problem;
            ++replayed;
        }
    }
    EXPECT_EQ(replayed, 80);
}

INSTANTIATE_TEST_SUITE_P(Target, FuzzReplay, testing::ValuesIn(FuzzTargets().begin(), FuzzTargets().end()),
                         [](const testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
