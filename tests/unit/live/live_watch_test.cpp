// What the live window follows: the files a scene is made from, found in
// any letter case, the changes between two looks, and a burst of writes
// taken as one change once the folder has been quiet.
#include "live/folder_watch.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using live::ChangeCoalescer;
using live::FolderStamps;

// A folder of the test's own (testbed::ModFolder names it by process, so tests
// running side by side do not meet).
struct TempFolder {
    testbed::ModFolder folder;
    fs::path root = folder.Path();
    void Write(const std::string& relative, const std::string& bytes) const { folder.Write(relative, bytes); }
};

std::string Native(const std::string& relative)
{
    return fs::path(relative).make_preferred().string();
}

std::vector<std::string> Names(const FolderStamps& stamps)
{
    std::vector<std::string> names;
    for (const live::FileStamp& stamp : stamps)
        names.push_back(stamp.name);
    return names;
}

// Only what the scene reads: an archive's pictures as its index.txt lists
// them (named so, as Windows finds them in any letter case), none of the
// working files the tools and the import leave.
TEST(LiveWatch, StampsTheFilesTheSceneReadsInAnyLetterCaseAndNoWorkingFile)
{
    TempFolder folder;
    for (const char* file : {"Config.INI", "mod.ini", "fliprings.dll", "System/SPRITE.ini", "system/other.ini",
                             "textures/OBJ_RING/ring0.PNG", "textures/OBJ_RING/ring1.png", "textures/OBJ_RING/notes.md",
                             "textures/OBJ_RING/ring9.png", "textures/eff_ring/EFF0.png", "readme.txt",
                             "live-screenshot-3.png", "capture/00001.png", "config.ini.bak",
                             "system/sprite.ini.fliprings-check.tmp", "textures/OBJ_RING.importing/index.txt",
                             "textures/OBJ_RING.importing/ring0.png", "backup/OBJ_RING.1/index.txt",
                             "backup/OBJ_RING.1/ring0.png", "textures/OTHER/index.txt"})
        folder.Write(file, "x");
    folder.Write("textures/OBJ_RING/index.txt", "2622600,ring0.png\r\n2622601,ring1.png\r\n2622602,ring0.png\r\n");
    std::vector<std::string> expected = {Native("Config.INI"), Native("System/SPRITE.ini"), Native("fliprings.dll"),
                                         Native("mod.ini"), Native("textures/OBJ_RING/index.txt"),
                                         Native("textures/OBJ_RING/ring0.png"), Native("textures/OBJ_RING/ring1.png"),
                                         Native("textures/eff_ring/EFF0.png")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(live::StampFolder(folder.root, "fliprings.dll")), expected);
}

TEST(LiveWatch, NamesAreSpelledAsTheConsoleShowsThem)
{
    TempFolder folder;
    const std::string accented = "textures/OBJ_RING/anneau\xE9.png";  // "anneaué.png" in the ANSI code page
    folder.Write(accented, "x");
    EXPECT_EQ(Names(live::StampFolder(folder.root, "fliprings.dll")),
              std::vector<std::string>{"textures" + std::string(1, fs::path::preferred_separator) + "OBJ_RING" +
                                       std::string(1, fs::path::preferred_separator) + "anneau\xE9.png"});
}

TEST(LiveWatch, ChangedFilesAreTheNewTheGoneAndTheDifferent)
{
    auto stamp = [](const char* name, uintmax_t size, int64_t time) { return live::FileStamp{name, size, time}; };
    struct Case {
        const char* what;
        FolderStamps before, after;
        std::vector<std::string> changed;
    };
    const Case cases[] = {
        {"nothing", {stamp("a", 1, 1), stamp("b", 1, 1)}, {stamp("a", 1, 1), stamp("b", 1, 1)}, {}},
        {"a new time", {stamp("a", 1, 1)}, {stamp("a", 1, 2)}, {"a"}},
        {"a new size", {stamp("a", 1, 1)}, {stamp("a", 2, 1)}, {"a"}},
        {"one gone, one new", {stamp("a", 1, 1), stamp("c", 1, 1)}, {stamp("b", 1, 1), stamp("c", 1, 1)}, {"a", "b"}},
        {"all gone", {stamp("a", 1, 1), stamp("b", 1, 1)}, {}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(live::ChangedFiles(c.before, c.after), c.changed);
    }
}

// Also a save of the same size a moment after the one before: two saves
// within a second must not look alike.
TEST(LiveWatch, AFileRewrittenOnDiskIsSeenChanged)
{
    TempFolder folder;
    folder.Write("config.ini", "[Sprite Options]\nfilter=0\n");
    FolderStamps before = live::StampFolder(folder.root, "fliprings.dll");
    for (const char* text : {"[Sprite Options]\nfilter=1\n", "[Sprite Options]\nfilter=0\n", "[Sprite Options]\n"}) {
        SCOPED_TRACE(text);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        folder.Write("config.ini", text);
        const FolderStamps after = live::StampFolder(folder.root, "fliprings.dll");
        EXPECT_EQ(live::ChangedFiles(before, after), std::vector<std::string>{"config.ini"});
        before = after;
    }
}

TEST(LiveWatch, ABurstOfWritesIsOneChangeOnceTheFolderIsQuiet)
{
    auto stamps = [](int64_t spriteTime, int64_t configTime) {
        return FolderStamps{{"config.ini", 10, configTime}, {Native("system/sprite.ini"), 10, spriteTime}};
    };
    ChangeCoalescer changes(stamps(1, 1), 60);
    changes.Look(stamps(1, 1), 0);
    EXPECT_FALSE(changes.Pending());
    changes.Look(stamps(2, 1), 100);  // the editor writes the file...
    changes.Look(stamps(3, 1), 130);  // ...and again...
    EXPECT_FALSE(changes.Due(150));
    changes.Look(stamps(3, 2), 170);  // ...and another file
    EXPECT_FALSE(changes.Due(229));
    EXPECT_TRUE(changes.Due(230));
    const ChangeCoalescer::Batch batch = changes.Take();
    EXPECT_EQ(batch.files, (std::vector<std::string>{"config.ini", Native("system/sprite.ini")}));
    EXPECT_EQ(batch.firstSeenMs, 100);
    EXPECT_FALSE(changes.Pending());
    EXPECT_FALSE(changes.Due(1000));
    // The next look compares with the latest files, not the first.
    changes.Look(stamps(3, 2), 1000);
    EXPECT_FALSE(changes.Pending());
    changes.Look(stamps(4, 2), 1100);
    EXPECT_EQ(changes.Take().files, std::vector<std::string>{Native("system/sprite.ini")});
}

}  // namespace
