// The settings dialect line by line: what each kind of line becomes, both from
// the line scanner the checker shares and from a file the reader loads.
#include "ini/ini_line.h"
#include "ini_test_files.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using initest::EntriesIn;
using initest::ReadIni;
using initest::Stored;
using Kind = IniLineKind;

struct LineCase {
    std::string_view line;  // as stored in the file, without its LF
    Kind kind;
    std::string name;  // section name or key
    std::string value;
};

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::Nothing: return "nothing";
    case Kind::Section: return "section";
    case Kind::Entry: return "entry";
    }
    return "?";
}

const LineCase Lines[] = {
    // The worked lines of the dialect.
    {"[Sprite Options]", Kind::Section, "Sprite Options", ""},
    {"filter=1", Kind::Entry, "filter", "1"},
    {"filter = 1", Kind::Entry, "filter ", " 1"},
    {"name=a=b", Kind::Entry, "name", "a=b"},
    {"name=value ; note", Kind::Entry, "name", "value "},
    {"flag", Kind::Entry, "flag", ""},
    {"=5", Kind::Entry, "", "5"},
    {"#x=1", Kind::Entry, "#x", "1"},
    {"   ", Kind::Entry, "   ", ""},
    {"; note", Kind::Nothing, "", ""},
    {"a\\=b=c", Kind::Entry, "a=b", "c"},
    {"x=\\;y", Kind::Entry, "x", ";y"},
    {"path=C:\\\\dir", Kind::Entry, "path", "C:\\dir"},
    {"path=C:\\dir", Kind::Entry, "path", "C:dir"},
    {"msg=a\\nb", Kind::Entry, "msg", "a\nb"},
    {"[A] text", Kind::Section, "A", ""},
    {"[A]B]", Kind::Section, "A]B", ""},
    {"[A\\]B]", Kind::Section, "A]B", ""},
    {"[A=B]", Kind::Section, "A=B", ""},
    {"[A]=5", Kind::Section, "A", ""},
    {"[]", Kind::Section, "", ""},
    {"[A", Kind::Entry, "[A", ""},
    {" [A]", Kind::Entry, " [A]", ""},
    {"\\[A]", Kind::Entry, "[A]", ""},
    // The rules behind them.
    {"", Kind::Nothing, "", ""},
    {"a=1;b=2", Kind::Entry, "a", "1"},
    {";", Kind::Nothing, "", ""},
    {"==", Kind::Entry, "", "="},
    {"k=\\=", Kind::Entry, "k", "="},
    {"k\\\\=v", Kind::Entry, "k\\", "v"},
    {"\\;", Kind::Entry, ";", ""},
    {"k=\\r", Kind::Entry, "k", "\r"},
    {"k=a\\tb", Kind::Entry, "k", "atb"},
    {"a\\nb=1", Kind::Entry, "a\nb", "1"},
    {"\tk\t=\tv\t", Kind::Entry, "\tk\t", "\tv\t"},
    {"K\xE9y=\xFF\x80", Kind::Entry, "K\xE9y", "\xFF\x80"},
    {"x]=1", Kind::Entry, "x]", "1"},
    {"[A\\]", Kind::Entry, "[A]", ""},
    {"[A=B", Kind::Entry, "[A", "B"},
    {"[A;B]", Kind::Entry, "[A", ""},
    {"[[A]]", Kind::Section, "[A]", ""},
    {"[ A ]", Kind::Section, " A ", ""},
    {"[A] ; note", Kind::Section, "A", ""},
    {"[a]", Kind::Section, "a", ""},
};

TEST(IniDialect, EachLineScansAsItsKind)
{
    for (const LineCase& c : Lines) {
        const std::string where = "line «" + std::string(c.line) + "»";
        const IniLine line = ScanIniLine(c.line.data(), c.line.size());
        EXPECT_STREQ(KindName(line.kind), KindName(c.kind)) << where;
        if (c.kind != Kind::Nothing) {
            EXPECT_EQ(line.name, c.name) << where;
        }
        if (c.kind == Kind::Entry) {
            EXPECT_EQ(line.value, c.value) << where;
        }
    }
}

TEST(IniDialect, EachLineReadsFromAFileAsItsKind)
{
    for (const LineCase& c : Lines) {
        const std::string where = "line «" + std::string(c.line) + "»";
        switch (c.kind) {
        case Kind::Entry: {
            const IniFile file = ReadIni("[Row]\n" + std::string(c.line) + "\n");
            EXPECT_EQ(Stored(file, "Row", c.name), c.value) << where;
            EXPECT_EQ(EntriesIn(file, "Row"), 1u) << where;
            EXPECT_EQ(file.SectionCount(), 2u) << where;
            break;
        }
        case Kind::Section: {
            // The header must make its section current, whatever was before.
            const IniFile file = ReadIni("[Other]\n" + std::string(c.line) + "\nprobe=1\n");
            EXPECT_EQ(Stored(file, c.name, "probe"), "1") << where;
            EXPECT_EQ(EntriesIn(file, c.name), 1u) << where;
            EXPECT_EQ(EntriesIn(file, "Other"), 0u) << where;
            break;
        }
        case Kind::Nothing: {
            const IniFile file = ReadIni("[Row]\n" + std::string(c.line) + "\n");
            EXPECT_EQ(EntriesIn(file, "Row"), 0u) << where;
            EXPECT_EQ(file.SectionCount(), 2u) << where;
            break;
        }
        }
    }
}

TEST(IniDialect, BackslashAtTheEndOfALine)
{
    // As the last byte it stays itself.
    EXPECT_EQ(ScanIniLine("k=v\\", 4).value, "v\\");
    EXPECT_EQ(Stored(ReadIni("k=v\\"), "", "k"), "v\\");
    // Before the line's LF it takes the LF in, and the next line is still a line of its own.
    const IniFile lf = ReadIni("k=v\\\nnext=1\n");
    EXPECT_EQ(Stored(lf, "", "k"), "v\n");
    EXPECT_EQ(Stored(lf, "", "next"), "1");
    // CR LF arrives as LF, so the same holds for a CR LF file.
    const IniFile crlf = ReadIni("k=v\\\r\nnext=1\r\n");
    EXPECT_EQ(Stored(crlf, "", "k"), "v\n");
    EXPECT_EQ(Stored(crlf, "", "next"), "1");
    // A lone CR is escaped like any byte, and the scan goes on after it.
    EXPECT_EQ(Stored(ReadIni("k=v\\\rrest\n"), "", "k"), "v\rrest");
}

TEST(IniDialect, SectionsAndKeysMatchByExactBytes)
{
    const IniFile file = ReadIni("[S]\nFilter=1\nfilter=2\n[sprite options]\nfilter=3\n");
    EXPECT_EQ(file.GetInt("S", "filter", 0), 2);
    EXPECT_EQ(file.GetInt("S", "Filter", 0), 1);
    EXPECT_EQ(file.GetInt("S", "FILTER", 0), 0);
    EXPECT_EQ(file.GetInt("S", "filter ", 0), 0);
    EXPECT_EQ(file.GetSection("Sprite Options"), nullptr);
    EXPECT_EQ(file.GetInt("sprite options", "filter", 0), 3);
}

TEST(IniDialect, LastOccurrenceOfAKeyWins)
{
    const IniFile file = ReadIni("k=1\nk=2\nk\n");
    EXPECT_EQ(Stored(file, "", "k"), "");
    EXPECT_EQ(EntriesIn(file, ""), 1u);
}

}  // namespace
