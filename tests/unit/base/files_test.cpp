// The floor's file helpers: lines, case-blind lookup, the letter-case fold,
// the writer, address text.
#include "base/files/find.h"
#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/files/scratch_stream.h"
#include "base/files/windows_names.h"
#include "base/files/write.h"
#include "base/text/fold.h"
#include "base/text/hex.h"
#include "tests/testbed/mod_folder.h"
#include "tests/testbed/process_id.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each text is split and its lines compared with the vector beside it, so a missing or extra empty
// line fails too. The last case pins the edge: an empty text gives no lines at all, not one blank
// line.
TEST(BaseFiles, LinesEndInLfOrCrLfAndAMarkIsNoticed)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        // True where the text starts with the three mark bytes; the mark is then reported through
        // utf8Mark and taken off the first line, so its key reads k and not mark plus k.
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
    // The files are made in one letter case and asked for in another. Comparing filename() with
    // the spelling on disk proves the result comes from the folder listing: a lookup that merely
    // asked a case-blind file system would hand back the caller's spelling.
    testbed::ModFolder folder;
    folder.Write("Textures/OBJ_RING/Ring0.PNG", "a");
    folder.Write("Textures/OBJ_RING/INDEX.TXT", "c");
    fs::create_directories(folder.Path() / "Textures" / "OBJ_RING" / "Frames");
    const fs::path archive = folder.Path() / "Textures" / "OBJ_RING";
    EXPECT_EQ(base::FindBelow(folder.Path(), "textures/obj_ring", base::EntryKind::Folder), archive);
    EXPECT_EQ(base::FindEntry(archive, "ring0.png").filename(), "Ring0.PNG");
    EXPECT_EQ(base::FindEntry(archive, "Ring0.PNG", base::EntryKind::File).filename(), "Ring0.PNG");
    EXPECT_EQ(base::FindEntry(archive, "index.txt", base::EntryKind::File).filename(), "INDEX.TXT");
    // An entry with the right name but of the wrong kind counts as not found, and not found is an
    // empty path.
    EXPECT_TRUE(base::FindEntry(archive, "index.txt", base::EntryKind::Folder).empty());
    EXPECT_TRUE(base::FindEntry(archive, "frames", base::EntryKind::File).empty());
    EXPECT_EQ(base::FindEntry(archive, "frames", base::EntryKind::Folder).filename(), "Frames");
    EXPECT_TRUE(base::FindEntry(archive, "ring1.png").empty());
    // Names Windows itself would match to Ring0.PNG, which index.txt does not name.
    EXPECT_TRUE(base::FindEntry(archive, "Ring0.PNG.").empty());
    // The question mark must be taken literally; as a wildcard it would match the 0 of Ring0.PNG.
    EXPECT_TRUE(base::FindEntry(archive, "Ring?.PNG").empty());
    // A folder that does not exist gives the same empty path as a missing entry, so callers have
    // one result to check.
    EXPECT_TRUE(base::FindEntry(archive / "none", "ring0.png").empty());
    EXPECT_TRUE(base::FindBelow(folder.Path(), "textures/EFF_RING/index.txt").empty());
}

TEST(BaseFiles, TheFoldTouchesOnlyTheLettersAToZ)
{
    EXPECT_EQ(base::FoldCase("OBJ_Ring3.PNG"), "obj_ring3.png");
    // A fold that followed the locale could turn byte C9 into E9 and make the result depend on the
    // machine; here just the T between the two bytes changes.
    EXPECT_EQ(base::FoldCase("\xC9T\xC9"), "\xC9t\xC9");  // "ÉTÉ" in the ANSI code page keeps its É
    EXPECT_TRUE(base::EqualFolded("Index.TXT", "index.txt"));
    // The comparison does not trim: a trailing blank makes a different name.
    EXPECT_FALSE(base::EqualFolded("index.txt", "index.txt "));
}

TEST(BaseFiles, AWholeFileIsWrittenAndReadBack)
{
    testbed::ModFolder folder;
    const fs::path file = folder.Path() / "bytes.bin";
    // The length is given because the text holds a zero byte: without it the string would end
    // after the a, at 1 byte instead of 5. The CR LF pair and the FF byte would show up any
    // text-mode change on the way out or back.
    const std::string bytes("a\0\r\n\xFF", 5);
    std::string error;
    ASSERT_TRUE(base::WriteWholeFile(file, bytes, error)) << error;
    ASSERT_TRUE(base::WriteWholeFile(file, bytes, error)) << error;  // replaces, does not append
    std::string back;
    ASSERT_TRUE(base::ReadBytes(file, base::FileKind::Text, back));
    EXPECT_EQ(back, bytes);
    // With the parent folder missing, the writer does not create it; it fails and names that
    // folder. The next failure, on a path that is itself a folder, has a parent that exists, so
    // its message stops at the general words and keeps nothing of the earlier one.
    EXPECT_FALSE(base::WriteWholeFile(folder.Path() / "no" / "such" / "x", bytes, error));
    EXPECT_EQ(error, "cannot create the file: there is no folder " + base::NarrowName(folder.Path() / "no" / "such"));
    EXPECT_FALSE(base::WriteWholeFile(folder.Path(), bytes, error)) << "a folder is no file";
    EXPECT_EQ(error, "cannot create the file");
    EXPECT_FALSE(base::ReadBytes(folder.Path() / "none", base::FileKind::Text, back));
    EXPECT_FALSE(base::ReadBytes(folder.Path(), base::FileKind::Text, back)) << "a folder is no file";
}

// Sparse files: the size is the file system's, and nothing is written.
TEST(BaseFiles, AFileLargerThanItsKindCanNeedIsRefusedUnreadWithItsSize)
{
    testbed::ModFolder folder;
    // The first two rows sit on either side of the text limit: 1048576 bytes are still read,
    // 1048577 are refused. The words round the size, so both the size and the limit show as 1 MB,
    // and the exact count in brackets tells them apart.
    const struct {
        base::FileKind kind;
        std::uintmax_t size;
        bool read;
        const char* words;
    } cases[] = {
        {base::FileKind::Text, 1 << 20, true, ""},
        {base::FileKind::Text, (1 << 20) + 1, false,
         "is 1 MB (1048577 bytes), more than any settings or index file can need (1 MB at most)"},
        {base::FileKind::Picture, (256u << 20) + 1, false,
         "is 256 MB (268435457 bytes), more than any picture can need (256 MB at most)"},
        {base::FileKind::Shipped, 1500ull << 20, false,
         "is 1.5 GB (1572864000 bytes), more than any file of a mod can need (256 MB at most)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const fs::path file = folder.Path() / "sparse.bin";
        // The file must exist before resize_file can set its length, and opening it this way also
        // empties what the previous case left.
        std::ofstream(file, std::ios::binary).close();
        fs::resize_file(file, c.size);
        const base::FileRead size = base::SizeOfFile(file, c.kind);
        // Filled beforehand so that a refused read is seen to empty the buffer rather than leave
        // old bytes that a caller could take for the file's.
        std::string bytes = "before";
        const base::FileRead read = base::ReadBytes(file, c.kind, bytes);
        EXPECT_EQ(static_cast<bool>(size), c.read);
        EXPECT_EQ(static_cast<bool>(read), c.read);
        EXPECT_EQ(read.fault, c.read ? base::ReadFault::None : base::ReadFault::TooLarge);
        EXPECT_EQ(bytes.size(), c.read ? c.size : 0u);
        // The true size is reported for a refused file as well, since SizeWords builds its message
        // from it.
        EXPECT_EQ(read.size, c.size);
        EXPECT_EQ(base::SizeWords(read, c.kind), c.words);
    }
    std::string bytes;
    EXPECT_EQ(base::ReadBytes(folder.Path() / "none", base::FileKind::Text, bytes).fault,
              base::ReadFault::CannotRead);
    EXPECT_TRUE(base::SizeOfFile(folder.Path() / "none", base::FileKind::Text)) << "its reader says it is not there";
}

TEST(BaseFiles, ASizeIsShownRoundedWithItsBytes)
{
    // Below 1024 the bytes stand alone. Above, the unit has at most one decimal, and a zero
    // decimal is dropped: 10239 / 1024 is 9.999, shown as 10 KB, while 1500 MB / 1024 is 1.46,
    // shown as 1.5 GB.
    const struct {
        std::uintmax_t bytes;
        const char* shown;
    } cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {1023, "1023 bytes"},
        {1024, "1 KB (1024 bytes)"},
        {1536, "1.5 KB (1536 bytes)"},
        {10239, "10 KB (10239 bytes)"},
        {700u << 20, "700 MB (734003200 bytes)"},
        {1u << 30, "1 GB (1073741824 bytes)"},
        {1500ull << 20, "1.5 GB (1572864000 bytes)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::ShowFileSize(c.bytes), c.shown) << c.bytes;
}

TEST(BaseFiles, NamesWindowsDoesNotOpenAsWrittenAreToldTheSameOnEverySystem)
{
    // The device name is judged on the part before the first dot, without case and without blanks
    // at its end, so CON.tar.gz and "CON .png" are caught. It must match whole: COM10, CONSOLE and
    // icon pass. The entry \"..\" passes although it ends in a dot.
    const struct {
        const char* name;
        const char* fault;
    } cases[] = {
        {"CON.png", "is a name Windows keeps for a device"},
        {"con.png", "is a name Windows keeps for a device"},
        {"NUL.png", "is a name Windows keeps for a device"},
        {"aux.bmp", "is a name Windows keeps for a device"},
        {"PRN", "is a name Windows keeps for a device"},
        {"COM1.png", "is a name Windows keeps for a device"},
        {"lpt9.tga", "is a name Windows keeps for a device"},
        {"CON.tar.gz", "is a name Windows keeps for a device"},
        {"CON .png", "is a name Windows keeps for a device"},
        {"CONIN$", "is a name Windows keeps for a device"},
        {"ring0.png.", "ends in a dot, which Windows takes off a name"},
        {"ring0.png ", "ends in a blank, which Windows takes off a name"},
        {"COM0.png", ""},
        {"COM10.png", ""},
        {"CONSOLE.png", ""},
        {"icon.png", ""},
        {"ring0.png", ""},
        {".png", ""},
        {"..", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::WindowsNameFault(c.name), c.fault);
    }
    EXPECT_EQ(base::WindowsNameWord("CON.png"),
              "CON.png is a name Windows keeps for a device, so Windows programs cannot open it: rename it");
    EXPECT_EQ(base::WindowsNameWord("ring0.png."),
              "\"ring0.png.\" ends in a dot, which Windows takes off a name, so Windows programs cannot open it: "
              "rename it");
    EXPECT_EQ(base::WindowsNameWord("ring0.png"), "");
}

TEST(BaseFiles, ScratchStreamsAreEachTheirOwnBinaryFileAndGoWhenClosed)
{
    // Under Windows the files are named for this process; elsewhere they
    // have no name. Other programs' scratch files share the folder.
    const std::string ours = "fliprings-scratch-" + std::to_string(testbed::ProcessId()) + "-";
    // Counts names that begin with this process's prefix. The dash that ends the prefix keeps
    // process 12 from counting the files of process 123.
    const auto leftOver = [&] {
        int found = 0;
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
            found += entry.path().filename().string().rfind(ours, 0) == 0;
        return found;
    };
    const int before = leftOver();
    std::vector<std::FILE*> streams;
    // All 40 stay open together, so two streams sharing one file would overwrite each other and
    // fail the read below.
    for (int i = 0; i < 40; ++i) {
        std::FILE* stream = base::OpenScratchStream();
        ASSERT_NE(stream, nullptr) << i;
        // In Windows text mode, CR LF would be changed and 1A taken as the end of the file; the
        // number tells the streams apart.
        const std::string bytes = "\r\n\x1A" + std::to_string(i);
        std::fwrite(bytes.data(), 1, bytes.size(), stream);
        streams.push_back(stream);
    }
    for (std::size_t i = 0; i < streams.size(); ++i) {
        // C requires a reposition between writing and reading the same stream; this one also
        // brings the read back to the start.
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
    // The path is plain ASCII, so narrowing loses nothing, and turning the result back must give
    // an equal path.
    EXPECT_TRUE(base::NarrowExactly(fs::path("C:/mods/fliprings"), narrow));
    EXPECT_EQ(base::PathFromNarrow(narrow), fs::path("C:/mods/fliprings"));
}

TEST(BaseText, AddressesAreEightHexDigits)
{
    // Leading zeros are kept and the digits are capitals; the next value is the largest that eight
    // digits can hold.
    EXPECT_EQ(base::Hex(0x0044F6B0), "0x0044F6B0");
    EXPECT_EQ(base::Hex(0xFFFFFFFF), "0xFFFFFFFF");
}

}  // namespace
