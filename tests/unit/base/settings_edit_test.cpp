// The settings edit: only the line the module takes a key from changes
// (or one line is added), every other byte kept; made from the file's bytes
// as they are, written with or without a copy, and undone by writing the
// earlier bytes back the same way.
#include "base/files/file_services.h"
#include "base/files/read.h"
#include "base/files/safe_write.h"
#include "base/settings/settings_edit.h"
#include "ini/ini_file.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Changes(const base::SettingsEdit& edit)
{
    std::string text;
    for (const base::LineChange& change : edit.changes)
        text += std::to_string(change.line) + ": " + change.before + " -> " + change.after + "\n";
    return text;
}

// Fails through EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so
// can't stand in a function that returns a string. After a failed read the caller still goes on
// with whatever bytes holds.
std::string Read(const fs::path& file)
{
    std::string bytes;
    EXPECT_TRUE(base::ReadBytes(file, base::FileKind::Text, bytes)) << file;
    return bytes;
}

// Sorted because directory_iterator gives entries in no set order; a test can then compare the
// whole list, and a leftover temporary file shows up as an extra name.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SettingsEdit, OnlyTheLineTheModuleTakesChangesOrOneIsAdded)
{
    const struct {
        const char* name;
        // nullopt means there is no file, which differs from a file with no bytes.
        std::optional<std::string> bytes;
        std::vector<base::SettingValue> values;
        std::string edited;
        std::string changes;
    } cases[] = {
        {"the value changes, its comment and every other byte stay",
         "; mine\r\n[Object]\r\nSize=20\r\nTextureCount=4 ; four\r\n[Effect]\r\nTextureCount=4\r\n",
         {{"TextureCount", "12"}},
         "; mine\r\n[Object]\r\nSize=20\r\nTextureCount=12 ; four\r\n[Effect]\r\nTextureCount=4\r\n",
         "4: TextureCount=4 ; four -> TextureCount=12 ; four\n"},
        {"the last line that sets the key is the one read",
         "[Object]\nTextureCount=1\nTextureCount=2\n", {{"TextureCount", "3"}},
         "[Object]\nTextureCount=1\nTextureCount=3\n", "3: TextureCount=2 -> TextureCount=3\n"},
        {"a missing key after the section's last entry, ended as the file's lines are",
         "[Object]\nSize=20\n\n[Effect]\n", {{"TextureCount", "12"}, {"FrameIncrement", "6"}},
         "[Object]\nSize=20\nTextureCount=12\nFrameIncrement=6\n\n[Effect]\n",
         "3: (no TextureCount line in [Object]) -> TextureCount=12\n"
         "4: (no FrameIncrement line in [Object]) -> FrameIncrement=6\n"},
        {"a missing section at the end, the last line ended first",
         "[Effect]\r\nTextureCount=4", {{"TextureCount", "12"}},
         "[Effect]\r\nTextureCount=4\r\n[Object]\r\nTextureCount=12\r\n",
         "4: (no TextureCount line in [Object]) -> TextureCount=12\n"},
        {"no file: made with CR LF", std::nullopt, {{"TextureCount", "12"}}, "[Object]\r\nTextureCount=12\r\n",
         "2: (no TextureCount line in [Object]) -> TextureCount=12\n"},
        {"a UTF-8 mark goes, as the module reads none",
         "\xEF\xBB\xBF[Object]\r\nTextureCount=4\r\n", {{"TextureCount", "12"}}, "[Object]\r\nTextureCount=12\r\n",
         "0: UTF-8 with a byte-order mark -> plain bytes\n2: TextureCount=4 -> TextureCount=12\n"},
        {"already so: nothing changes", "[Object]\r\nTextureCount=12\r\n", {{"TextureCount", "12"}},
         "[Object]\r\nTextureCount=12\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const base::SettingsEdit edit = base::EditSettings(c.bytes, "Object", c.values);
        EXPECT_EQ(edit.refused, "");
        EXPECT_EQ(edit.edited, c.edited);
        EXPECT_EQ(Changes(edit), c.changes);
        // The bytes the edit was made from are kept as given, nullopt included, so an absent file
        // isn't recorded as an empty one.
        EXPECT_EQ(edit.original, c.bytes);
    }
    // A character with no single-byte form: refused, the bytes kept.
    const std::string chinese("\xFF\xFE[\0O\0]\0\r\0\n\0\x2D\x4E", 14);
    // The length 14 has to be given when the text is built: it holds zero bytes, and without a
    // length it would end after "\xFF\xFE[". It is the two-byte mark and six UTF-16 LE units, the
    // last of them 2D 4E, that is U+4E2D.
    const base::SettingsEdit refused = base::EditSettings(chinese, "Object", {{"TextureCount", "12"}});
    EXPECT_NE(refused.refused.find("the file is UTF-16 LE"), std::string::npos) << refused.refused;
    EXPECT_EQ(refused.edited, chinese);
}

// An editor's undo and redo in a file that changed since: only the one
// line goes back or comes again, every other byte as it is now; refused
// when that line reads otherwise now.
TEST(SettingsEdit, OneLinePutBackOrMadeAgainInTheFileAsItIsNow)
{
    const struct {
        const char* name;
        std::optional<std::string> bytes;
        // `from` is the line expected in the file now and `to` the line wanted instead. With no
        // `from` the line is to be added, with no `to` it is to go.
        std::optional<std::string> from, to;
        // Asks for the section's header to go with the removed line; a header that still has
        // another entry under it stays even so.
        bool dropHeader;
        std::string edited;    // the bytes when refused
        std::string changes;
        std::string refused;
    } cases[] = {
        {"the line given back its earlier words, the lines saved since kept",
         "; saved since\r\n[Object]\r\nSize=24\r\nSpriteScale=0.6 ; big\r\n", "SpriteScale=0.6 ; big",
         "SpriteScale=0.3\t; small", false,
         "; saved since\r\n[Object]\r\nSize=24\r\nSpriteScale=0.3\t; small\r\n",
         "4: SpriteScale=0.6 ; big -> SpriteScale=0.3\\t; small\n", ""},
        {"a line the edit added goes, its header with it when asked and it heads nothing",
         "[Effect]\nSize=8\n[Object]\nSpriteScale=0.6\n", "SpriteScale=0.6", std::nullopt, true, "[Effect]\nSize=8\n",
         "4: SpriteScale=0.6 -> (no SpriteScale line in [Object])\n", ""},
        {"the header stays when it heads another entry",
         "[Object]\nSpriteScale=0.6\nSize=8\n", "SpriteScale=0.6", std::nullopt, true, "[Object]\nSize=8\n",
         "2: SpriteScale=0.6 -> (no SpriteScale line in [Object])\n", ""},
        {"made again where the settings edit puts a new line", "[Object]\r\nSize=8\r\n\r\n[Effect]\r\n",
         std::nullopt, "SpriteScale=0.6", false, "[Object]\r\nSize=8\r\nSpriteScale=0.6\r\n\r\n[Effect]\r\n",
         "3: (no SpriteScale line in [Object]) -> SpriteScale=0.6\n", ""},
        {"the line changed by another program since: refused, the bytes kept",
         "[Object]\nSpriteScale=0.9\n", "SpriteScale=0.6", "SpriteScale=0.3", false, "[Object]\nSpriteScale=0.9\n", "",
         "line 2 reads \"SpriteScale=0.9\" now"},
        {"the line removed by another program since: refused", "[Object]\nSize=8\n", "SpriteScale=0.6",
         "SpriteScale=0.3", false, "[Object]\nSize=8\n", "", "no line of [Object] sets SpriteScale now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const base::SettingsEdit edit = base::ReplaceSettingLine(c.bytes, "Object", "SpriteScale", c.from, c.to, c.dropHeader);
        // A refused row expects three things together: the exact reason, the bytes as they came in
        // and no changes. A row that goes through expects an empty reason.
        EXPECT_EQ(edit.refused, c.refused);
        EXPECT_EQ(edit.edited, c.edited);
        EXPECT_EQ(Changes(edit), c.changes);
        EXPECT_EQ(edit.original, c.bytes);
    }
    // Of two lines that set the key the later is returned, with its comment but without its line
    // ending. That is the form ReplaceSettingLine takes as `from`.
    EXPECT_EQ(base::SettingLine("[Object]\nSpriteScale=1\nSpriteScale=2 ; x\r\n", "Object", "SpriteScale"),
              "SpriteScale=2 ; x");
    // The same key under another section doesn't count, and neither a missing line nor a missing
    // file is an empty line: both give nullopt.
    EXPECT_EQ(base::SettingLine("[Effect]\nSpriteScale=1\n", "Object", "SpriteScale"), std::nullopt);
    EXPECT_EQ(base::SettingLine(std::nullopt, "Object", "SpriteScale"), std::nullopt);
}

// One file taken through a session: 4 to 8 with a copy, 8 to 12 without, a stale edit refused,
// then the first bytes back. The steps build on each other, so the order matters and the writes
// that later steps need are ASSERTed.
TEST(SettingsEdit, WrittenFromTheBytesOfNowWithOrWithoutACopyAndUndoneByWritingBack)
{
    testbed::ModFolder folder;
    const fs::path file = folder.Path() / "system" / "sprite.ini";
    const std::string mine = "; mine\r\n[Object]\r\nTextureCount=4\r\n";
    folder.Write("system/sprite.ini", mine);
    const base::FileServices& services = base::SystemFileServices();

    // The first write of a session keeps a copy; a later one does not.
    base::SettingsEdit first = base::EditSettingsFile(file, "Object", {{"TextureCount", "8"}});
    ASSERT_TRUE(base::WriteSettings(services, file, first, base::KeepCopy::Backup).Done());
    // Made only after the first write, so that it starts from the bytes holding 8. Made earlier,
    // it would be as stale as the edit refused further down.
    const base::SettingsEdit second = base::EditSettingsFile(file, "Object", {{"TextureCount", "12"}});
    ASSERT_EQ(second.changes.size(), 1u);
    EXPECT_EQ(second.changes[0].line, 3);
    const base::Replaced written = base::WriteSettings(services, file, second, base::KeepCopy::None);
    ASSERT_TRUE(written.Done());
    EXPECT_TRUE(written.backup.empty());
    EXPECT_EQ(Read(file), "; mine\r\n[Object]\r\nTextureCount=12\r\n");
    // The copy still holds the 4 from before the first write. Had the second write made a copy as
    // well, the 8 would be here or a third name in the folder.
    EXPECT_EQ(Read(folder.Path() / "system" / "sprite.ini.bak"), mine);
    EXPECT_EQ(Names(file.parent_path()), (std::vector<std::string>{"sprite.ini", "sprite.ini.bak"}));

    // An edit made before someone saved the file is refused: their bytes win.
    const base::SettingsEdit stale = base::EditSettingsFile(file, "Object", {{"TextureCount", "16"}});
    // Saved between the making of the edit and its writing; this order is what makes the edit
    // stale.
    folder.Write("system/sprite.ini", "[Object]\r\nTextureCount=2\r\n");
    EXPECT_EQ(base::WriteSettings(services, file, stale, base::KeepCopy::None).failed, base::ReplaceStep::Changed);
    // The failed write left the other program's 2 in place, neither the 16 of the edit nor the 12
    // from before.
    EXPECT_EQ(Read(file), "[Object]\r\nTextureCount=2\r\n");

    // Undone: the earlier bytes written back over the bytes of now.
    ASSERT_TRUE(base::ReplaceSafely(services, file, Read(file), mine, base::KeepCopy::None).Done());
    EXPECT_EQ(Read(file), mine);
    EXPECT_EQ(Names(file.parent_path()), (std::vector<std::string>{"sprite.ini", "sprite.ini.bak"}))
        << "a temporary file or another copy stayed";
    // Read once more through IniFile, to see the restored value as a parsed setting and not just
    // as equal bytes. The fallback 0 differs from the expected 4, so a key that isn't found fails
    // the test.
    const IniFile read(folder.SpriteIniPath().c_str());
    EXPECT_EQ(read.GetInt("Object", "TextureCount", 0), 4);
}

}  // namespace
