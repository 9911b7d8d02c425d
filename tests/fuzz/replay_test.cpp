// Replays the settings reader's fuzzing corpus and every crash the fuzzer
// found through the same checks, in both builds, without libFuzzer.
#include "tests/fuzz/ini_fuzz_body.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path FuzzFolder(const char* name)
{
    return std::filesystem::path(FLIPRINGS_FUZZ_DIR) / name;
}

// Every input in `folder` (dot files aside), with the checks' verdict.
int ReplayFolder(const std::filesystem::path& folder)
{
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.starts_with("."))
            continue;
        std::string bytes(entry.file_size(), '\0');
        std::ifstream in(entry.path(), std::ios::binary);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(in) << "cannot read " << entry.path().string();
        EXPECT_EQ(CheckIniInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
            << "input " << name;
        ++replayed;
    }
    return replayed;
}

TEST(IniFuzzReplay, Corpus)
{
    const int replayed = ReplayFolder(FuzzFolder("corpus"));
    // The worked lines and the package's files are in there at least.
    EXPECT_GE(replayed, 30);
}

TEST(IniFuzzReplay, Crashes)
{
    // Empty until the fuzzer finds something; then each input stays here.
    ReplayFolder(FuzzFolder("crashes"));
}

}  // namespace
