// The live window's editor on a copy of the package's folder: a setting
// written with only its line changed and the original kept once, a value
// the checker calls an error refused in its words with nothing written, a
// warning written and said, undo and redo byte for byte, a save from a text
// editor meanwhile kept, and a file the editor made taken back.
#include "base/files/file_services.h"
#include "base/files/narrow_path.h"
#include "base/settings/settings_edit.h"
#include "check/settings_schema.h"
#include "live/editor.h"
#include "tests/e2e/live_folder.h"
#include "tests/testbed/unzip.h"
#include "tests/unit/art/coin_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using check::SettingsFileId;
using live_folder::Read;

struct LiveEditor : testing::Test {
    live_folder::LiveFolder folder;
    base::ShownPath modFolder = folder.folder.ToolPath();
    live::Editor editor{modFolder, base::SystemFileServices()};
    fs::path sprite = folder.folder.Path() / "system" / "sprite.ini";
    fs::path config = folder.folder.Path() / "config.ini";
    std::string spriteShown = base::JoinShown(modFolder.shown, check::SettingsFileName(SettingsFileId::Sprite));
    std::string originalSprite = Read(sprite);
    std::string originalConfig = Read(config);

    // `text` with its one `from` made `to`.
    static std::string Replaced(std::string text, const std::string& from, const std::string& to, size_t after = 0)
    {
        const size_t at = text.find(from, after);
        if (at == std::string::npos)
            throw std::runtime_error("no " + from);
        return text.replace(at, from.size(), to);
    }
    // `file` with `ending` after its name (a narrow name would lose the
    // letters of an accented folder on Windows).
    static fs::path Beside(fs::path file, const char* ending) { return file += ending; }
    // [Effect]'s line rather than [Object]'s.
    size_t Effect() const { return originalSprite.find("\n[Effect]"); }

    // The files of an archive's folder, by name.
    std::map<std::string, std::string> Archive(const std::string& name) const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder.folder.Path() / "textures" / name))
            files[entry.path().filename().string()] = Read(entry.path());
        return files;
    }

    std::vector<std::string> SystemFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(sprite.parent_path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(LiveEditor, ASetChangesOnlyItsLineAndKeepsTheOriginalAtTheFirstWrite)
{
    const live::EditAnswer first = editor.Set(SettingsFileId::Sprite, "Object", "SpriteScale", "0.6");
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.line, "ok " + spriteShown + ":12: SpriteScale=0.3 -> SpriteScale=0.6; the original is kept as " +
                              spriteShown + ".bak");
    EXPECT_EQ(first.written, std::vector<std::string>{check::SettingsFileName(SettingsFileId::Sprite)});
    const std::string once = Replaced(originalSprite, "SpriteScale=0.3", "SpriteScale=0.6");
    EXPECT_EQ(Read(sprite), once);

    const live::EditAnswer second = editor.Set(SettingsFileId::Sprite, "Effect", "ColorR", "0.5");
    EXPECT_EQ(second.line, "ok " + spriteShown + ":36: ColorR=1.0 -> ColorR=0.5");
    EXPECT_EQ(Read(sprite), Replaced(once, "ColorR=1.0", "ColorR=0.5", Effect()));
    EXPECT_EQ(Read(Beside(sprite, ".bak")), originalSprite);
    EXPECT_EQ(SystemFolder(), (std::vector<std::string>{"sprite.ini", "sprite.ini.bak"}));
    EXPECT_EQ(Read(config), originalConfig);

    const live::EditAnswer same = editor.Set(SettingsFileId::Sprite, "Effect", "ColorR", "0.5");
    EXPECT_EQ(same.line, "ok " + spriteShown + ": [Effect] ColorR is 0.5 already; nothing written");
    EXPECT_TRUE(same.written.empty());
}

// A file saved in another encoding is written as plain bytes, the module's
// way of reading it: the answer says so, as --fix does, and not that one
// line alone changed.
TEST_F(LiveEditor, ASetThatBringsAFileToPlainBytesSaysSo)
{
    std::string utf16 = "\xFF\xFE";
    for (const char c : originalSprite)
        utf16 += {c, '\0'};
    const struct {
        std::string bytes, encoding;
    } cases[] = {
        {"\xEF\xBB\xBF" + originalSprite, "UTF-8 with a byte-order mark"},
        {utf16, "UTF-16 LE with a byte-order mark (Notepad's \"Unicode\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        folder.folder.Write("system/sprite.ini", c.bytes);
        const live::EditAnswer answer = editor.Set(SettingsFileId::Sprite, "Object", "SpriteScale", "0.6");
        EXPECT_EQ(answer.line.substr(0, answer.line.find("; the original")),
                  "ok " + spriteShown + ": " + c.encoding + " -> plain bytes; line 12: SpriteScale=0.3 -> SpriteScale=0.6");
        EXPECT_EQ(Read(sprite), Replaced(originalSprite, "SpriteScale=0.3", "SpriteScale=0.6"));
        EXPECT_TRUE(editor.Undo().ok);
        EXPECT_EQ(Read(sprite), c.bytes);
    }
}

TEST_F(LiveEditor, AValueTheCheckerCallsAnErrorIsRefusedInItsWordsAndNothingIsWritten)
{
    const struct {
        const char* section;
        const char* key;
        const char* value;
        std::string refused;
    } cases[] = {
        {"Object", "SpriteScale", "big",
         spriteShown + ":12: error: SpriteScale: \"big\": invalid stof argument; start-up stops, and the game keeps"
                       " its own rings; " + spriteShown + " is left as it was"},
        {"Effect", "TextureCount", "9",
         spriteShown + ":28: error: TextureCount: 9 is above the 8 textures that textures" +
             base::NativePath("/EFF_RING/index.txt") + " lists, so frame 8 of the collect-effect animation has no"
             " texture; add textures or lower TextureCount to 8; " + spriteShown + " is left as it was"},
        {"Object", "Sise", "3",
         "the module reads no Sise in [Object] of " + spriteShown +
             " (it reads Size, TextureCount, FrameIncrement, SpriteScale, ColorA, ColorR, ColorG, ColorB,"
             " ShadowScale)"},
        {"object", "Size", "3", "the module reads no section [object] of " + spriteShown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const live::EditAnswer answer = editor.Set(SettingsFileId::Sprite, c.section, c.key, c.value);
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.line, "refused: " + c.refused);
        EXPECT_TRUE(answer.written.empty());
        EXPECT_EQ(Read(sprite), originalSprite);
        EXPECT_EQ(SystemFolder(), std::vector<std::string>{"sprite.ini"}) << "no copy, no temporary file";
    }
    // An error the file has already stops nothing else.
    const std::string spoilt = Replaced(originalSprite, "TextureCount=8", "TextureCount=9");
    folder.folder.Write("system/sprite.ini", spoilt);
    EXPECT_TRUE(editor.Set(SettingsFileId::Sprite, "Object", "SpriteScale", "0.6").ok);
    EXPECT_EQ(Read(sprite), Replaced(spoilt, "SpriteScale=0.3", "SpriteScale=0.6"));
}

TEST_F(LiveEditor, AWarningValueIsWrittenAndItsWarningSaid)
{
    const struct {
        const char* key;
        const char* value;
        std::string warning;
    } cases[] = {
        {"SpriteScale", "0,5", ":12: warning: SpriteScale: \"0,5\" is read as 0 (\",5\" is ignored)"},
        {"SpriteScale", "0",
         ":12: warning: SpriteScale: 0 is 0 or below: the ring sprite has no size, or a negative one, and players"
         " see no ring or a mirrored one; use a number above 0 (the default is 0.3)"},
        {"ColorR", "255",
         ":16: warning: ColorR: 255 is outside 0.0 to 1.0, where colours run: the ring's red is driven past full, a"
         " glaring white-out of its tint; if it is meant as 255 of 255, write ColorR=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const live::EditAnswer answer = editor.Set(SettingsFileId::Sprite, "Object", c.key, c.value);
        EXPECT_TRUE(answer.ok);
        const std::string said = "; " + spriteShown + c.warning;
        EXPECT_NE(answer.line.find(said), std::string::npos) << answer.line;
        EXPECT_NE(Read(sprite).find(std::string(c.key) + "=" + c.value + "\r\n"), std::string::npos);
    }
}

TEST_F(LiveEditor, UndoingEverythingGivesBackTheFilesByteForByteAndRedoMakesThemAgain)
{
    // A key with no line of its own, so that one change adds one; a
    // config.ini that a change brings to plain bytes and whose last line
    // gets its end.
    const std::string without = Replaced(originalSprite, "ColorB=1.0\r\n", "", Effect());
    folder.folder.Write("system/sprite.ini", without);
    const std::string marked = "\xEF\xBB\xBF" + originalConfig.substr(0, originalConfig.size() - 2);
    folder.folder.Write("config.ini", marked);
    const std::vector<std::string> steps[] = {
        {"config.ini", "Sprite Options", "filter", "1"},
        {"system\\sprite.ini", "Object", "SpriteScale", "0.6"},
        {"system\\sprite.ini", "Effect", "ColorB", "0.5"},
        {"system\\sprite.ini", "Object", "SpriteScale", "0.65"},
        {"config.ini", "Sprite Options", "rendershadow", "false"},
    };
    for (const auto& step : steps)
        ASSERT_TRUE(editor.Set(*live::SettingsFileNamed(step[0]), step[1], step[2], step[3]).ok) << step[2];
    const std::string doneSprite = Read(sprite), doneConfig = Read(config);
    EXPECT_NE(doneSprite.find("\r\nShadowScale=0.5\r\nColorB=0.5\r\n"), std::string::npos)
        << "the missing key's line at its section's end";
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_TRUE(editor.Undo().ok) << i;
    EXPECT_EQ(editor.Undo().line, "refused: nothing to undo");
    EXPECT_EQ(Read(sprite), without);
    EXPECT_EQ(Read(config), marked);
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_TRUE(editor.Redo().ok) << i;
    EXPECT_EQ(editor.Redo().line, "refused: nothing to redo");
    EXPECT_EQ(Read(sprite), doneSprite);
    EXPECT_EQ(Read(config), doneConfig);
    EXPECT_EQ(Read(Beside(sprite, ".bak")), without) << "one copy, of the file as it was first";
    EXPECT_EQ(SystemFolder(), (std::vector<std::string>{"sprite.ini", "sprite.ini.bak"}));
    // A new change after an undo: the undone one cannot be made again.
    EXPECT_TRUE(editor.Undo().ok);
    EXPECT_TRUE(editor.Set(SettingsFileId::Sprite, "Object", "Size", "20").ok);
    EXPECT_EQ(editor.Redo().line, "refused: nothing to redo");
}

TEST_F(LiveEditor, ASaveFromATextEditorMeanwhileIsKeptAndUndoTakesBackOnlyTheWindowsLine)
{
    ASSERT_TRUE(editor.Set(SettingsFileId::Sprite, "Object", "SpriteScale", "0.6").ok);
    // Saved from a text editor: another line, with a comment of its own.
    const std::string saved = Replaced(Read(sprite), "Size=16", "Size=24 ; bigger");
    folder.folder.Write("system/sprite.ini", saved);
    ASSERT_TRUE(editor.Set(SettingsFileId::Sprite, "Object", "ColorR", "0.5").ok);
    EXPECT_EQ(Read(sprite), Replaced(saved, "ColorR=1.0", "ColorR=0.5"));
    const live::EditAnswer undone = editor.Undo();
    EXPECT_EQ(undone.line, "ok undone: " + spriteShown + ":16: ColorR=0.5 -> ColorR=1.0");
    EXPECT_EQ(Read(sprite), saved);
    EXPECT_TRUE(editor.Undo().ok);
    EXPECT_EQ(Read(sprite), Replaced(originalSprite, "Size=16", "Size=24 ; bigger")) << "the editor's save stays";

    // The window's own line changed outside since: refused, and the change
    // leaves the list.
    ASSERT_TRUE(editor.Set(SettingsFileId::Sprite, "Object", "ColorG", "0.2").ok);
    ASSERT_TRUE(editor.Set(SettingsFileId::Sprite, "Object", "SpriteScale", "0.7").ok);
    const std::string theirs = Replaced(Read(sprite), "SpriteScale=0.7", "SpriteScale=0.9");
    folder.folder.Write("system/sprite.ini", theirs);
    EXPECT_EQ(editor.Undo().line, "refused: " + spriteShown + ": another program saved it since, and line 12 reads"
                                  " \"SpriteScale=0.9\" now: the change of SpriteScale is not undone, and leaves the"
                                  " list; " + spriteShown + " is left as it was");
    EXPECT_EQ(Read(sprite), theirs);
    EXPECT_TRUE(editor.Undo().ok) << "the change before it";
    EXPECT_EQ(Read(sprite), Replaced(theirs, "ColorG=0.2", "ColorG=1.0"));

    // Removed since: said so, and nothing made in its place.
    ASSERT_TRUE(editor.Set(SettingsFileId::Sprite, "Object", "ColorG", "0.2").ok);
    fs::remove(sprite);
    EXPECT_EQ(editor.Undo().line, "refused: " + spriteShown + ": another program removed it since, and no line of"
                                  " [Object] sets ColorG now: the change of ColorG is not undone, and leaves the"
                                  " list; " + spriteShown + " is left as it was");
    EXPECT_FALSE(fs::exists(sprite));
}

TEST_F(LiveEditor, AFileTheEditorMadeIsGoneAgainWhenUndone)
{
    fs::remove(config);
    const std::string configShown = base::JoinShown(modFolder.shown, "config.ini");
    const live::EditAnswer made = editor.Set(SettingsFileId::Config, "Sprite Options", "filter", "1");
    EXPECT_EQ(made.line, "ok " + configShown + ":2: (no filter line in [Sprite Options]) -> filter=1");
    EXPECT_EQ(Read(config), "[Sprite Options]\r\nfilter=1\r\n");
    EXPECT_EQ(editor.Undo().line, "ok undone: " + configShown + ":2: filter=1 -> (no filter line in [Sprite Options]);"
                                  " " + configShown + " is gone, as it was");
    EXPECT_FALSE(fs::exists(config));
    EXPECT_TRUE(editor.Redo().ok);
    EXPECT_EQ(Read(config), "[Sprite Options]\r\nfilter=1\r\n");
}

// A folder where a settings file is to be (made by a slip in a file
// manager): a set and an undo are refused in those words, and the change
// waits in the list until the file is back.
TEST_F(LiveEditor, AFolderWhereTheSettingsFileIsToBeIsSaidSoAndUndoWaitsForTheFile)
{
    ASSERT_TRUE(editor.Set(SettingsFileId::Sprite, "Object", "SpriteScale", "0.6").ok);
    const fs::path moved = Beside(sprite, ".moved");
    fs::rename(sprite, moved);
    fs::create_directory(sprite);
    const std::string refused =
        "refused: " + spriteShown + " is a folder, where the settings file is to be: rename or move that folder";
    EXPECT_EQ(editor.Set(SettingsFileId::Sprite, "Object", "ColorR", "0.5").line, refused);
    EXPECT_EQ(editor.Undo().line, refused);
    EXPECT_TRUE(fs::is_directory(sprite));
    fs::remove(sprite);
    fs::rename(moved, sprite);
    EXPECT_TRUE(editor.Undo().ok);
    EXPECT_EQ(Read(sprite), originalSprite);
}

// The release zip from the window: the working files its changes leave
// (the .bak, a screenshot) are not in it, and a folder the checker finds an
// error in is refused in its words.
TEST_F(LiveEditor, PackWritesTheZipWithoutTheWorkingFilesAndRefusesAnError)
{
    ASSERT_TRUE(editor.Set(SettingsFileId::Sprite, "Object", "SpriteScale", "0.6").ok);
    folder.folder.Write("live-screenshot-12.png", "not really");
    const live::EditAnswer packed = editor.Pack();
    EXPECT_TRUE(packed.ok) << packed.line;
    const fs::path zip = folder.folder.Path().parent_path() / "fliprings.zip";
    EXPECT_EQ(packed.line.rfind("ok packed " + base::NarrowName(zip) + ": ", 0), 0u) << packed.line;
    EXPECT_NE(packed.line.find("; left out: live-screenshot-12.png, " + check::SettingsFileName(SettingsFileId::Sprite) +
                               ".bak"),
              std::string::npos)
        << packed.line;
    std::vector<testbed::ZipEntry> entries;
    std::string error;
    ASSERT_TRUE(testbed::ReadZip(zip, entries, error)) << error;
    bool sprites = false;
    for (const testbed::ZipEntry& entry : entries) {
        EXPECT_EQ(entry.name.find(".bak"), std::string::npos) << entry.name;
        EXPECT_EQ(entry.name.find("screenshot"), std::string::npos) << entry.name;
        if (entry.name == "fliprings/system/sprite.ini") {
            sprites = true;
            EXPECT_EQ(entry.bytes, Read(sprite)) << "the settings as the window left them";
        }
    }
    EXPECT_TRUE(sprites);

    folder.folder.Write("system/sprite.ini", Replaced(Read(sprite), "SpriteScale=0.6", "SpriteScale=big"));
    const std::string before = Read(zip);
    const live::EditAnswer refused = editor.Pack();
    EXPECT_EQ(refused.line, "refused: nothing packed: the checker finds an error, and a player would get the mod"
                            " so: " + spriteShown + ":12: error: SpriteScale: \"big\": invalid stof argument;"
                            " start-up stops, and the game keeps its own rings");
    EXPECT_EQ(Read(zip), before) << "the zip as it was";
}

// An import is one step of the list: undone, the old art and its settings
// are back (the import's own backup restored), and redone, the new art; a
// restore of a listed backup is a step like it.
TEST_F(LiveEditor, ADroppedGifIsUndoneArtAndSettingsTogetherAndARestoreIsAStepToo)
{
    const std::vector<uint8_t> gif = arttest::CoinGif();
    const fs::path coin = folder.folder.GameFolder() / "coin.gif";
    folder.folder.Write("../../coin.gif", std::string(gif.begin(), gif.end()));
    const std::map<std::string, std::string> effect = Archive("EFF_RING");
    const std::string effectCount = base::SettingLine(originalSprite, "Effect", "TextureCount").value_or("none");

    const live::EditAnswer dropped = editor.Drop(coin, "EFF_RING", {});
    ASSERT_TRUE(dropped.ok) << dropped.line;
    EXPECT_NE(dropped.line.find("; the old art is kept in "), std::string::npos) << dropped.line;
    EXPECT_EQ(Archive("EFF_RING").size(), 13u) << "12 frames and the index";
    EXPECT_EQ(base::SettingLine(Read(sprite), "Effect", "TextureCount"), "TextureCount=12");

    const live::EditAnswer undone = editor.Undo();
    ASSERT_TRUE(undone.ok) << undone.line;
    EXPECT_EQ(undone.line.rfind("ok undone: ", 0), 0u) << undone.line;
    EXPECT_EQ(Archive("EFF_RING"), effect) << "the old art, file for file";
    EXPECT_EQ(base::SettingLine(Read(sprite), "Effect", "TextureCount"), effectCount);
    EXPECT_EQ(Read(sprite), originalSprite);

    const live::EditAnswer redone = editor.Redo();
    ASSERT_TRUE(redone.ok) << redone.line;
    EXPECT_EQ(Archive("EFF_RING").size(), 13u);
    EXPECT_EQ(base::SettingLine(Read(sprite), "Effect", "TextureCount"), "TextureCount=12");
    const std::map<std::string, std::string> imported = Archive("EFF_RING");

    // The backups as listed, and the first (the package's effect) restored.
    const live::EditAnswer listed = editor.Backups();
    EXPECT_EQ(listed.line.rfind("ok 3 backups in ", 0), 0u) << listed.line;
    EXPECT_NE(listed.line.find("1 EFF_RING "), std::string::npos) << listed.line;
    const live::EditAnswer restored = editor.Restore("1");
    ASSERT_TRUE(restored.ok) << restored.line;
    EXPECT_EQ(Archive("EFF_RING"), effect);
    EXPECT_EQ(base::SettingLine(Read(sprite), "Effect", "TextureCount"), effectCount);
    ASSERT_TRUE(editor.Undo().ok);
    EXPECT_EQ(Archive("EFF_RING"), imported) << "the restore undone";

    EXPECT_EQ(editor.Restore("99").line.rfind("refused: nothing restored: ", 0), 0u);
    // One copy of sprite.ini, its original, for the whole session.
    EXPECT_EQ(SystemFolder(), (std::vector<std::string>{"sprite.ini", "sprite.ini.bak"}));
    EXPECT_EQ(Read(Beside(sprite, ".bak")), originalSprite);
}

// Many changes of a large settings file: the undo list keeps whole files
// within its limit, the oldest changes their lines alone, and undoing every
// change still gives the file back byte for byte.
TEST_F(LiveEditor, ManyChangesOfALargeFileStayWithinTheLimitAndUndoGivesItBack)
{
    std::string large = originalSprite;
    while (large.size() < 700000)
        large += "; a modder's notes on the art, kept in the file beside the settings\r\n";
    folder.folder.Write("system/sprite.ini", large);
    constexpr int Changes = 60;
    for (int i = 0; i < Changes; ++i)
        ASSERT_TRUE(editor.Set(SettingsFileId::Sprite, "Object", "SpriteScale", i % 2 ? "0.4" : "0.5").ok) << i;
    EXPECT_LE(editor.KeptBytes(), live::Editor::KeptBytesLimit);
    EXPECT_GT(editor.KeptBytes(), live::Editor::KeptBytesLimit / 2) << "the latest changes keep their files";
    for (int i = 0; i < Changes; ++i)
        ASSERT_TRUE(editor.Undo().ok) << i;
    EXPECT_TRUE(Read(sprite) == large) << "byte for byte";
    EXPECT_EQ(editor.Undo().line, "refused: nothing to undo");
}

}  // namespace
