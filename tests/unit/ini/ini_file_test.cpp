// Reading whole files: sections, pieces of long lines, odd bytes, line ends,
// files that aren't there, and loading a stream again.
#include "base/files/narrow_path.h"
#include "ini/ini_line.h"
#include "ini_test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using initest::EntriesIn;
using initest::ReadIni;
using initest::Stored;
using namespace std::string_literals;

TEST(IniFileSections, AFileThatCannotBeOpenedHasNoSectionsAtAll)
{
    const std::string missing = base::NarrowName(initest::ScratchPath() / "nowhere.ini");
    for (const IniFile& file : {IniFile(missing.c_str()), IniFile(nullptr), IniFile()}) {
        EXPECT_EQ(file.SectionCount(), 0u);
        EXPECT_EQ(file.GetSection(""), nullptr);
        EXPECT_EQ(file.GetInt("", "k", 7), 7);
        EXPECT_EQ(file.GetFloat("", "k", 2.5f), 2.5f);
        EXPECT_TRUE(file.GetBool("", "k", true));
        EXPECT_FALSE(file.GetBool("", "k", false));
    }
}

TEST(IniFileSections, AnEmptyFileHoldsOnlyTheInitialSection)
{
    const IniFile file = ReadIni("");
    EXPECT_EQ(file.SectionCount(), 1u);
    ASSERT_NE(file.GetSection(""), nullptr);
    EXPECT_EQ(EntriesIn(file, ""), 0u);
}

TEST(IniFileSections, EntriesBeforeTheFirstHeaderBelongToTheInitialSection)
{
    const IniFile file = ReadIni("a=1\n[S]\nb=2\n[]\nc=3\n");
    EXPECT_EQ(Stored(file, "", "a"), "1");
    EXPECT_EQ(Stored(file, "", "c"), "3");
    EXPECT_EQ(Stored(file, "S", "b"), "2");
    EXPECT_EQ(EntriesIn(file, ""), 2u);
    EXPECT_EQ(EntriesIn(file, "S"), 1u);
}

TEST(IniFileSections, ASectionNamedTwiceIsMergedAndItsLastValueWins)
{
    const IniFile file = ReadIni("[A]\nx=1\n[B]\n[A]\nx=2\n");
    EXPECT_EQ(file.SectionCount(), 3u);
    EXPECT_EQ(Stored(file, "A", "x"), "2");
    EXPECT_EQ(EntriesIn(file, "A"), 1u);
    ASSERT_NE(file.GetSection("B"), nullptr);
    EXPECT_EQ(EntriesIn(file, "B"), 0u);

    const IniFile kept = ReadIni("[A]\nx=1\n[B]\n[A]\ny=2\n");
    EXPECT_EQ(Stored(kept, "A", "x"), "1");
    EXPECT_EQ(Stored(kept, "A", "y"), "2");
}

TEST(IniFilePieces, ALineOf1500BytesIsReadAsPiecesOf1023And477)
{
    // The second piece starts exactly where "b=" stands.
    const std::string line = "a=" + std::string(1021, 'x') + "b=" + std::string(475, 'y');
    ASSERT_EQ(line.size(), 1500u);
    const IniFile file = ReadIni(line + "\nc=3\n");
    EXPECT_EQ(Stored(file, "", "a"), std::string(1021, 'x'));
    EXPECT_EQ(Stored(file, "", "b"), std::string(475, 'y'));
    EXPECT_EQ(Stored(file, "", "c"), "3");
    EXPECT_EQ(EntriesIn(file, ""), 3u);
}

TEST(IniFilePieces, PieceBoundaries)
{
    // 1023 bytes and the LF: the LF alone is the second piece, a blank line.
    const IniFile full = ReadIni("a=" + std::string(1021, 'x') + "\nc=3\n");
    EXPECT_EQ(Stored(full, "", "a"), std::string(1021, 'x'));
    EXPECT_EQ(EntriesIn(full, ""), 2u);
    // 1024 bytes: one byte spills into a piece of its own, an entry.
    const IniFile over = ReadIni("a=" + std::string(1021, 'x') + "z\nc=3\n");
    EXPECT_EQ(Stored(over, "", "z"), "");
    EXPECT_EQ(EntriesIn(over, ""), 3u);
    // CR LF arrives as one byte, the LF: 1022 bytes and CR LF are one piece,
    // and the backslash before it takes in that LF.
    const IniFile crlf = ReadIni("a=" + std::string(1019, 'x') + "\\\r\nc=3\r\n");
    EXPECT_EQ(Stored(crlf, "", "a"), std::string(1019, 'x') + "\n");
    EXPECT_EQ(Stored(crlf, "", "c"), "3");
    EXPECT_EQ(EntriesIn(crlf, ""), 2u);
    // A header cut off from its "]" is an entry, and the "]" an entry of its own.
    const IniFile header = ReadIni("[" + std::string(1022, 'S') + "]\n");
    EXPECT_EQ(header.SectionCount(), 1u);
    EXPECT_EQ(Stored(header, "", "[" + std::string(1022, 'S')), "");
    EXPECT_EQ(Stored(header, "", "]"), "");
}

TEST(IniFileBytes, ANulByteEndsItsPiece)
{
    const IniFile inside = ReadIni("a=1\0junk=2\nb=2\n"s);
    EXPECT_EQ(Stored(inside, "", "a"), "1");
    EXPECT_EQ(Stored(inside, "", "b"), "2");
    EXPECT_EQ(EntriesIn(inside, ""), 2u);
    // A line that starts with NUL is skipped whole.
    const IniFile first = ReadIni("\0a=1\nb=2\n\0\n"s);
    EXPECT_EQ(Stored(first, "", "a"), "<none>");
    EXPECT_EQ(Stored(first, "", "b"), "2");
    EXPECT_EQ(EntriesIn(first, ""), 1u);
}

TEST(IniFileBytes, CrLfReadsAsLf)
{
    const std::string lf = "[A]\nx=1\n[B]\ny=a b\n; note\n\nz\n";
    std::string crlf;
    for (const char c : lf)
        crlf += c == '\n' ? "\r\n" : std::string(1, c);
    for (const IniFile& file : {ReadIni(lf), ReadIni(crlf)}) {
        EXPECT_EQ(file.SectionCount(), 3u);
        EXPECT_EQ(Stored(file, "A", "x"), "1");
        EXPECT_EQ(Stored(file, "B", "y"), "a b");
        EXPECT_EQ(Stored(file, "B", "z"), "");
        EXPECT_EQ(EntriesIn(file, "B"), 2u);
    }
}

TEST(IniFileBytes, ALoneCrEndsTheScanOfItsLine)
{
    // Only the text before the first CR of each LF-ended piece counts.
    const IniFile file = ReadIni("a=1\rb=2\rc=3\nd=4\r\r\ne=5\r");
    EXPECT_EQ(Stored(file, "", "a"), "1");
    EXPECT_EQ(Stored(file, "", "d"), "4");
    EXPECT_EQ(Stored(file, "", "e"), "5");
    EXPECT_EQ(EntriesIn(file, ""), 3u);
    // A file of lone-CR lines is one line.
    const IniFile mac = ReadIni("[S]\rk=1\rj=2\r");
    EXPECT_EQ(mac.SectionCount(), 2u);
    EXPECT_EQ(EntriesIn(mac, "S"), 0u);
}

TEST(IniFileBytes, ByteOrderMarkIsData)
{
    const IniFile file = ReadIni("\xEF\xBB\xBF[Sprite Options]\nfilter=1\n");
    EXPECT_EQ(file.GetSection("Sprite Options"), nullptr);
    EXPECT_EQ(Stored(file, "", "\xEF\xBB\xBF[Sprite Options]"), "");
    EXPECT_EQ(Stored(file, "", "filter"), "1");
    EXPECT_EQ(file.SectionCount(), 1u);
}

TEST(IniFileBytes, CtrlZEndsTheFileAsTheWindowsRuntimeReadsIt)
{
    const IniFile file = ReadIni("a=1\nb=2\x1A" "3\nc=3\n");
    EXPECT_EQ(Stored(file, "", "a"), "1");
    EXPECT_EQ(Stored(file, "", "b"), "2");
    EXPECT_EQ(Stored(file, "", "c"), "<none>");
    EXPECT_EQ(EntriesIn(file, ""), 2u);
}

class IniFileLoad : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (std::FILE* stream : streams)
            std::fclose(stream);
    }
    std::FILE* Stream(const std::string& bytes)
    {
        streams.push_back(initest::StreamOf(bytes));
        return streams.back();
    }
    std::vector<std::FILE*> streams;
};

TEST_F(IniFileLoad, ReadsFromTheStartWhereverTheStreamStood)
{
    std::FILE* stream = Stream("a=1\nb=2\n");
    // Part-way through the first line.
    std::fseek(stream, 2, SEEK_SET);
    IniFile file;
    file.Load(stream);
    EXPECT_EQ(Stored(file, "", "a"), "1");
    EXPECT_EQ(Stored(file, "", "b"), "2");
    // Read to its end before: the end is forgotten as well.
    while (std::fgetc(stream) != EOF) {
    }
    ASSERT_TRUE(std::feof(stream));
    IniFile again;
    again.Load(stream);
    EXPECT_EQ(Stored(again, "", "a"), "1");
    EXPECT_EQ(EntriesIn(again, ""), 2u);
}

TEST_F(IniFileLoad, LeavesTheStreamOpen)
{
    std::FILE* stream = Stream("a=1\n");
    IniFile file;
    file.Load(stream);
    std::rewind(stream);
    EXPECT_EQ(std::fgetc(stream), 'a');
}

TEST_F(IniFileLoad, ReplacesEverythingLoadedBefore)
{
    IniFile file;
    file.Load(Stream("old=1\n[A]\nx=1\n"));
    file.Load(Stream("[B]\ny=2\n"));
    EXPECT_EQ(file.SectionCount(), 2u);
    EXPECT_EQ(file.GetSection("A"), nullptr);
    EXPECT_EQ(EntriesIn(file, ""), 0u);
    EXPECT_EQ(Stored(file, "B", "y"), "2");
    // Loading an empty stream leaves only the initial section.
    file.Load(Stream(""));
    EXPECT_EQ(file.SectionCount(), 1u);
    EXPECT_EQ(EntriesIn(file, ""), 0u);
}

}  // namespace

namespace {

// The line a key was last set on, counted as the settings checker counts: a
// long line's pieces are on one line, CR LF ends a line as LF does, a line
// that starts with NUL still counts, and a lone CR ends no line.
TEST(IniFileLines, EachValueKnowsTheLineItWasSetOn)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* section;
        const char* key;
        int32_t line;
    };
    const Case cases[] = {
        {"first line", "a=1\n", "", "a", 1},
        {"after a header and a blank line", "[S]\n\nb=2\n", "S", "b", 3},
        {"the last of two", "[S]\nk=1\n[T]\n[S]\nk=2\n", "S", "k", 5},
        {"after a line of 1500 bytes", "x=" + std::string(1498, 'y') + "\nk=1\n", "", "k", 2},
        {"in the second piece of a long line", std::string(1023, 'y') + "k=1\nm=2\n", "", "m", 2},
        {"CR LF line ends", "a=1\r\n\r\n[S]\r\nb=2\r\n", "S", "b", 4},
        {"after a line starting with NUL", "\0z=1\nk=1\n"s, "", "k", 2},
        {"after lone CRs", "[S]\rk=1\rm=2\nn=3\n", "S", "n", 2},
        {"no such key", "a=1\n", "", "b", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IniFile file = ReadIni(c.bytes);
        const IniSection* section = file.GetSection(c.section);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->LineOf(c.key), c.line);
    }
    const IniFile pieces = ReadIni(std::string(1023, 'y') + "k=1\n");
    EXPECT_EQ(pieces.GetSection("")->LineOf("k"), 1) << "the second piece is still line 1";
}

}  // namespace
