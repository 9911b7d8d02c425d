// The floor's zip writer, read back with the test bed's unzip: CRC-32 as
// zip and PNG reckon it, MS-DOS times, entries deflated or stored, and the
// fields a reproducible zip keeps fixed.
#include "base/files/crc32.h"
#include "base/files/deflate.h"
#include "base/files/inflate.h"
#include "base/files/zip_writer.h"
#include "tests/testbed/mod_folder.h"
#include "tests/testbed/unzip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Fixed values catch a wrong polynomial, bit order or inversion. The single zero byte must not
// give 0: a CRC begun from zero instead of all ones would miss leading zeros.
TEST(ZipWriter, Crc32IsZipsOwn)
{
    EXPECT_EQ(base::Crc32(""), 0u);
    EXPECT_EQ(base::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(base::Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    EXPECT_EQ(base::Crc32(std::string(1, '\0')), 0xD202EF8Du);
}

TEST(ZipWriter, DosTimesAreUtcToTwoSecondsWithinTheYearsTheyHold)
{
    // Time packs hour, minute and half the seconds; date packs the year from 1980, month and day.
    // So 13:14:17 keeps 17 / 2 = 8 and reads back as :16, and 2024 is stored as 44. Times outside
    // the range are clamped to its nearest end.
    const struct {
        std::int64_t seconds;
        std::uint16_t time, date;
    } cases[] = {
        {1709212457, (13 << 11) | (14 << 5) | 8, (44 << 9) | (2 << 5) | 29},  // 2024-02-29 13:14:17
        {315532800, 0, (1 << 5) | 1},                                        // 1980-01-01 00:00:00
        {315532799, 0, (1 << 5) | 1},                                        // a second before: the first it holds
        {-1, 0, (1 << 5) | 1},
        {4354819198, (23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31},  // 2107-12-31 23:59:58
        {4354819200, (23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31},  // 2108: the last it holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const base::DosTime time = base::DosTimeOf(c.seconds);
        EXPECT_EQ(time.time, c.time);
        EXPECT_EQ(time.date, c.date);
    }
}

TEST(ZipWriter, EntriesAreReadBackDeflatedOrStoredWithNoExtraFields)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "[Object]\r\nTextureCount=16\r\n";
    std::string noise;
    // A fixed seed gives the same 5000 bytes on each run. The top byte is taken because the low
    // bits of such a generator repeat after short periods, which deflate could use.
    for (std::uint32_t x = 1; noise.size() < 5000;) {
        x = x * 1103515245u + 12345u;
        noise += static_cast<char>(x >> 24);
    }
    const struct {
        std::string name, bytes;
        // The zip method number: 8 is deflated, 0 is stored, expected wherever deflating would
        // save nothing.
        std::uint16_t method;
    } files[] = {
        {"mod/a.txt", text, 8},
        {"mod/empty.txt", "", 0},
        {"mod/noise.bin", noise, 0},  // deflating makes it no smaller
        {"mod/system/sprite.ini", "[Object]\r\n", 0},  // too short to shrink
    };
    testbed::ModFolder folder;
    const fs::path zipFile = folder.Path() / "out.zip";
    std::string zip;
    base::ZipWriter writer([&](std::string_view bytes) {
        zip.append(bytes);
        return true;
    });
    const base::DosTime time = base::DosTimeOf(1709212457);
    for (const auto& file : files)
        ASSERT_TRUE(writer.Add(file.name, file.bytes, time)) << writer.Error();
    // Comes after the last Add, and before the collected bytes are saved, as a zip ends with its
    // central directory.
    ASSERT_TRUE(writer.Finish()) << writer.Error();
    // The temporary stream closes at the end of this statement, so the whole file is there for
    // ReadZip.
    std::ofstream(zipFile, std::ios::binary) << zip;

    std::vector<testbed::ZipEntry> entries;
    std::string error;
    ASSERT_TRUE(testbed::ReadZip(zipFile, entries, error)) << error;
    // ASSERTed because the loop below indexes `files` by the entries read.
    ASSERT_EQ(entries.size(), std::size(files));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        EXPECT_EQ(entries[i].name, files[i].name);
        EXPECT_EQ(entries[i].bytes, files[i].bytes);
        EXPECT_EQ(entries[i].method, files[i].method);
        EXPECT_EQ(entries[i].flags, 0) << "no data descriptor, names in the code page";
        EXPECT_EQ(entries[i].extraBytes, 0);
        EXPECT_EQ(entries[i].time, time.time);
        EXPECT_EQ(entries[i].date, time.date);
    }
    std::string packed, unpacked;
    ASSERT_TRUE(base::DeflateRaw(text, packed));
    // The text is 200 times 27 bytes, 5400 in all, so it must pack to under 540.
    EXPECT_LT(packed.size(), text.size() / 10);
    ASSERT_TRUE(base::InflateRaw(packed, text.size(), unpacked));
    EXPECT_EQ(unpacked, text);
}

TEST(ZipWriter, AWriteRefusedStopsTheWriterWithThatError)
{
    int pieces = 0;
    // Takes the first piece and refuses the second, so the failure falls inside Add, after part of
    // the entry has gone out.
    base::ZipWriter writer([&](std::string_view) { return ++pieces < 2; });
    EXPECT_FALSE(writer.Add("mod/a.txt", "abc", {}));
    EXPECT_STREQ(writer.Error().c_str(), base::ZipWriter::WriteFailed);
}

}  // namespace
