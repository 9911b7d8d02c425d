// The floor's file helpers: lines, case-blind lookup, the letter-case fold,
// the writer, address text.
#include "base/files/find.h"
#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/files/scratch_stream.h"
#include "base/files/write.h"
#include "base/text/fold.h"
#include "base/text/hex.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;

TEST(BaseFiles, LinesEndInLfOrCrLfAndAMarkIsNoticed)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        bool mark;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}, false},
        {"LF, the last line unended", "a\nb", {"a", "b"}, false},
        {"blank lines stay", "\n\r\nx\n", {"", "", "x"}, false},
        {"a lone CR is in its line", "a\rb\n", {"a\rb"}, false},
        {"a UTF-8 mark", "\xEF\xBB\xBFk=v\n", {"k=v"}, true},
        {"a mark on a later line is text", "a\n\xEF\xBB\xBF" "b\n", {"a", "\xEF\xBB\xBF" "b"}, false},
        {"empty", "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const base::TextLines split = base::SplitLines(c.text);
        EXPECT_EQ(split.lines, c.lines);
        EXPECT_EQ(split.utf8Mark, c.mark);
    }
}

TEST(BaseFiles, AnEntryIsFoundInAnyLetterCaseOfTheKindAskedFor)
{
    testbed::ModFolder folder;
    folder.Write("Textures/OBJ_RING/Ring0.PNG", "a");
    folder.Write("Textures/OBJ_RING/INDEX.TXT", "c");
    fs::create_directories(folder.Path() / "Textures" / "OBJ_RING" / "Frames");
    const fs::path archive = folder.Path() / "Textures" / "OBJ_RING";
    EXPECT_EQ(base::FindBelow(folder.Path(), "textures/obj_ring", base::EntryKind::Folder), archive);
    EXPECT_EQ(base::FindEntry(archive, "ring0.png").filename(), "Ring0.PNG");
    EXPECT_EQ(base::FindEntry(archive, "Ring0.PNG", base::EntryKind::File).filename(), "Ring0.PNG");
    EXPECT_EQ(base::FindEntry(archive, "index.txt", base::EntryKind::File).filename(), "INDEX.TXT");
    EXPECT_TRUE(base::FindEntry(archive, "index.txt", base::EntryKind::Folder).empty());
    EXPECT_TRUE(base::FindEntry(archive, "frames", base::EntryKind::File).empty());
    EXPECT_EQ(base::FindEntry(archive, "frames", base::EntryKind::Folder).filename(), "Frames");
    EXPECT_TRUE(base::FindEntry(archive, "ring1.png").empty());
    // Names Windows itself would match to Ring0.PNG, which index.txt does not name.
    EXPECT_TRUE(base::FindEntry(archive, "Ring0.PNG.").empty());
    EXPECT_TRUE(base::FindEntry(archive, "Ring?.PNG").empty());
    EXPECT_TRUE(base::FindEntry(archive / "none", "ring0.png").empty());
    EXPECT_TRUE(base::FindBelow(folder.Path(), "textures/EFF_RING/index.txt").empty());
}

TEST(BaseFiles, TheFoldTouchesOnlyTheLettersAToZ)
{
    EXPECT_EQ(base::FoldCase("OBJ_Ring3.PNG"), "obj_ring3.png");
    EXPECT_EQ(base::FoldCase("\xC9T\xC9"), "\xC9t\xC9");  // "ÉTÉ" in the ANSI code page keeps its É
    EXPECT_TRUE(base::EqualFolded("Index.TXT", "index.txt"));
    EXPECT_FALSE(base::EqualFolded("index.txt", "index.txt "));
}

TEST(BaseFiles, AWholeFileIsWrittenAndReadBack)
{
    testbed::ModFolder folder;
    const fs::path file = folder.Path() / "bytes.bin";
    const std::string bytes("a\0\r\n\xFF", 5);
    std::string error;
    ASSERT_TRUE(base::WriteWholeFile(file, bytes, error)) << error;
    ASSERT_TRUE(base::WriteWholeFile(file, bytes, error)) << error;  // replaces, does not append
    std::string back;
    ASSERT_TRUE(base::ReadBytes(file, back));
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(base::WriteWholeFile(folder.Path() / "no" / "such" / "x", bytes, error));
    EXPECT_EQ(error, "cannot create the file: there is no folder " + base::NarrowName(folder.Path() / "no" / "such"));
    EXPECT_FALSE(base::WriteWholeFile(folder.Path(), bytes, error)) << "a folder is no file";
    EXPECT_EQ(error, "cannot create the file");
    EXPECT_FALSE(base::ReadBytes(folder.Path() / "none", back));
    EXPECT_FALSE(base::ReadBytes(folder.Path(), back)) << "a folder is no file";
}

TEST(BaseFiles, ScratchStreamsAreEachTheirOwnBinaryFileAndGoWhenClosed)
{
    // Under Windows the files are named for this process; elsewhere they have no name.
#if defined(_WIN32)
    const std::string ours = "fliprings-scratch-" + std::to_string(GetCurrentProcessId()) + "-";
#else
    const std::string ours = "fliprings-scratch-";
#endif
    const auto leftOver = [&] {
        int found = 0;
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
            found += entry.path().filename().string().rfind(ours, 0) == 0;
        return found;
    };
    const int before = leftOver();
    std::vector<std::FILE*> streams;
    for (int i = 0; i < 40; ++i) {
        std::FILE* stream = base::OpenScratchStream();
        ASSERT_NE(stream, nullptr) << i;
        const std::string bytes = "\r\n\x1A" + std::to_string(i);
        std::fwrite(bytes.data(), 1, bytes.size(), stream);
        streams.push_back(stream);
    }
    for (std::size_t i = 0; i < streams.size(); ++i) {
        std::rewind(streams[i]);
        char back[16] = {};
        const std::size_t got = std::fread(back, 1, sizeof back, streams[i]);
        EXPECT_EQ(std::string(back, got), "\r\n\x1A" + std::to_string(i)) << "no text-mode change, no other stream's bytes";
        std::fclose(streams[i]);
    }
    EXPECT_EQ(leftOver(), before);
}

TEST(BaseFiles, PlainNamesNarrowExactly)
{
    std::string narrow;
    EXPECT_TRUE(base::NarrowExactly(fs::path("C:/mods/fliprings"), narrow));
    EXPECT_EQ(base::PathFromNarrow(narrow), fs::path("C:/mods/fliprings"));
}

TEST(BaseText, AddressesAreEightHexDigits)
{
    EXPECT_EQ(base::Hex(0x0044F6B0), "0x0044F6B0");
    EXPECT_EQ(base::Hex(0xFFFFFFFF), "0xFFFFFFFF");
}

}  // namespace
