// The changes a modder makes in the live window's run (on the fake device):
// a script's set, undo and redo answered line by line, the panel's keys,
// typing and the mouse calling the same editor, the scene started again at
// once at the host frame shown with the picture before it kept for B, and
// the panel's rows the checker's own settings in effect.
#include "base/files/narrow_path.h"
#include "check/settings_schema.h"
#include "tests/e2e/live_run_fixture.h"
#include "tests/e2e/run_program.h"
#include "tests/unit/art/coin_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using live::InputEvent;
using live_folder::Read;
using live_run_fixture::LiveRun;

struct LiveRunEdit : LiveRun {
    fs::path sprite = folder.folder.Path() / "system" / "sprite.ini";
    std::string original = Read(sprite);
    std::string spriteShown = base::JoinShown(folder.folder.ToolPath().shown,
                                              check::SettingsFileName(check::SettingsFileId::Sprite));

    // The row of `key` in `section`.
    int RowOf(const std::string& section, const std::string& key) const
    {
        const std::vector<live::PanelRow>& rows = run->Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].section == section && rows[i].key == key)
                return static_cast<int>(i);
        return -1;
    }
    // A point of the window over the row.
    int RowY(int row) const
    {
        for (int y = 0; y < live::SceneHeight; ++y)
            if (live::PanelRowAt(run->Rows(), 40, y) == row)
                return y + 2;
        return -1;
    }
    // A line said since the last time this was asked begins so.
    bool Said(const std::string& start)
    {
        const auto found = std::find_if(window.said.begin() + static_cast<std::ptrdiff_t>(heard), window.said.end(),
                                        [&](const std::string& line) { return line.rfind(start, 0) == 0; });
        heard = window.said.size();
        return found != window.said.end();
    }
    size_t heard = 0;

    static std::string Replaced(std::string text, const std::string& from, const std::string& to)
    {
        return text.replace(text.find(from), from.size(), to);
    }
};

TEST_F(LiveRunEdit, AScriptsSetIsAnsweredAndStartsTheSceneAgainAtOnceAtTheFrameShown)
{
    Start(Options(true, 200, 0)).Begin();
    Frames(7);
    ASSERT_TRUE(StatusStartsWith("frame 6   ")) << run->StatusLine();
    const int shows = window.shows;
    Frames(1, {InputEvent::LineRead("set system\\sprite.ini Object SpriteScale 0.6")});
    EXPECT_EQ(window.said[1], "ok " + spriteShown + ":12: SpriteScale=0.3 -> SpriteScale=0.6; the original is kept as " +
                                  spriteShown + ".bak");
    EXPECT_EQ(Read(sprite), Replaced(original, "SpriteScale=0.3", "SpriteScale=0.6"));
    EXPECT_EQ(run->Scenes().Starts(), 2) << "started again without a look at the folder";
    EXPECT_EQ(window.keptAtShow, shows) << "the picture before the change kept";
    EXPECT_EQ(window.said[2].rfind("reload 1: " + check::SettingsFileName(check::SettingsFileId::Sprite) +
                                       " changed: first frame drawn 10 ms after the change (host frame 6 in 00007.png,",
                                   0),
              0u)
        << window.said[2];
    EXPECT_TRUE(StatusStartsWith("frame 6   ")) << "the same turn of the ring: " << run->StatusLine();
    EXPECT_EQ(run->Notes().front(), window.said[1]);

    // The window's own write is no save from outside.
    window.clock += 600;
    Frames(5);
    EXPECT_EQ(run->Scenes().Starts(), 2);

    // B: the picture before the change in place of the scene, and back.
    Frames(1, {InputEvent::KeyPressed('B')});
    EXPECT_TRUE(window.shown.kept);
    EXPECT_TRUE(StatusHas("   BEFORE THE LAST CHANGE (B)")) << run->StatusLine();
    Frames(1, {InputEvent::KeyPressed('B')});
    EXPECT_FALSE(window.shown.kept);

    Frames(1, {InputEvent::LineRead("set system\\sprite.ini Object SpriteScale big")});
    EXPECT_EQ(window.said.back().rfind("refused: " + spriteShown + ":12: error: SpriteScale: \"big\": ", 0), 0u)
        << window.said.back();
    EXPECT_EQ(run->Scenes().Starts(), 2) << "nothing written, nothing started";
    EXPECT_EQ(run->Notes().front(), window.said.back());
    Frames(1, {InputEvent::LineRead("undo")});
    EXPECT_EQ(Read(sprite), original);
    EXPECT_EQ(run->Scenes().Starts(), 3);
    Frames(1, {InputEvent::LineRead("redo")});
    EXPECT_EQ(Read(sprite), Replaced(original, "SpriteScale=0.3", "SpriteScale=0.6"));
    Frames(1, {InputEvent::LineRead("set sprite.ini Object SpriteScale 1")});
    EXPECT_EQ(window.said.back(), "refused: no settings file sprite.ini: set takes FILE SECTION KEY VALUE (set"
                                  " system\\sprite.ini Object SpriteScale 0.6); FILE is config.ini or"
                                  " system\\sprite.ini");
}

TEST_F(LiveRunEdit, ThePanelsKeysTypingAndMouseChangeTheSettingAndCtrlZUndoesIt)
{
    Start(Options()).Begin();
    Frames(2);
    EXPECT_EQ(window.shown.panel, nullptr);
    Frames(1, {InputEvent::KeyPressed(live::key::Tab)});
    EXPECT_NE(window.shown.panel, nullptr);
    const int scale = RowOf("Object", "SpriteScale");
    ASSERT_GT(scale, 0);
    std::vector<InputEvent> downs(static_cast<size_t>(scale), InputEvent::KeyPressed(live::key::Down));
    Frames(1, downs);
    EXPECT_EQ(run->Panel().selected, scale);
    Frames(1, {InputEvent::KeyPressed(live::key::Right)});
    EXPECT_EQ(Read(sprite), Replaced(original, "SpriteScale=0.3", "SpriteScale=0.35"));
    EXPECT_EQ(run->Rows()[static_cast<size_t>(scale)].value, "0.35") << "the row as the new start's checker says";
    EXPECT_EQ(run->View().paused, false) << "the arrow is the panel's while it is shown";

    // A value typed, a warning said with it under the status line.
    std::vector<InputEvent> typed{InputEvent::KeyPressed(live::key::Enter)};
    for (const char c : std::string("0,5"))
        typed.push_back(InputEvent::Typed(c));
    typed.push_back(InputEvent::KeyPressed(live::key::Enter));
    Frames(1, typed);
    EXPECT_NE(Read(sprite).find("SpriteScale=0,5\r\n"), std::string::npos);
    ASSERT_FALSE(run->Notes().empty());
    EXPECT_NE(run->Notes().front().find("warning: SpriteScale: \"0,5\" is read as 0"), std::string::npos)
        << run->Notes().front();
    EXPECT_NE(std::find(run->Notes().begin(), run->Notes().end(),
                        spriteShown + ":12: warning: SpriteScale: \"0,5\" is read as 0 (\",5\" is ignored)"),
              run->Notes().end())
        << "the start's warnings too";

    // Ctrl+Z twice: the file as it was, byte for byte; Ctrl+Y once again.
    Frames(1, {InputEvent::KeyPressed(live::key::Ctrl | 'Z'), InputEvent::KeyPressed(live::key::Ctrl | 'Z')});
    EXPECT_EQ(Read(sprite), original);
    Frames(1, {InputEvent::KeyPressed(live::key::Ctrl | 'Y')});
    EXPECT_EQ(Read(sprite), Replaced(original, "SpriteScale=0.3", "SpriteScale=0.35"));

    // The mouse: a click chooses a row, the wheel steps the row under it.
    const int shadow = RowOf("Sprite Options", "rendershadow");
    Frames(1, {InputEvent::Clicked(40, RowY(shadow))});
    EXPECT_EQ(run->Panel().selected, shadow);
    const int colour = RowOf("Effect", "ColorR");
    Frames(1, {InputEvent::Wheeled(40, RowY(colour), -1)});
    EXPECT_EQ(run->Panel().selected, colour);
    EXPECT_NE(Read(sprite).find("ColorR=0.95\r\n"), std::string::npos);
    EXPECT_EQ(Read(sprite).find("ColorR=0.95\r\n"), Read(sprite).rfind("ColorR=")) << "[Effect]'s, the last";
    Frames(1, {InputEvent::KeyPressed(live::key::Tab)});
    EXPECT_EQ(window.shown.panel, nullptr);
    Frames(1, {InputEvent::Wheeled(40, RowY(colour), -1)});
    EXPECT_NE(Read(sprite).find("ColorR=0.95\r\n"), std::string::npos) << "the wheel does nothing with it hidden";
}

// Art dropped on the window: asked R or E unless its name is an archive's,
// a sheet of several rows asked its frame size with the cut shown, then
// imported through the art program's import, the scene started again.
TEST_F(LiveRunEdit, ArtDroppedIsAskedWhereItGoesAndASheetItsFrameSizeThenImported)
{
    const fs::path work = folder.folder.GameFolder();
    const std::vector<uint8_t> gif = arttest::CoinGif();
    const fs::path coin = work / "coin.gif";
    folder.folder.Write("../../coin.gif", std::string(gif.begin(), gif.end()));
    ASSERT_TRUE(fs::exists(coin));
    Start(Options()).Begin();
    Frames(2);
    // No backups yet: L says so, and asks for no number.
    Frames(1, {InputEvent::KeyPressed('L')});
    EXPECT_TRUE(Said("ok no backups in ")) << window.said.back();
    Frames(1, {InputEvent::KeyPressed('2')});
    EXPECT_EQ(run->View().zoom, 2) << "the keys are the window's again";
    Frames(1, {InputEvent::KeyPressed('1')});
    Frames(1, {InputEvent::DroppedOn({coin, coin})});
    EXPECT_EQ(window.said.back().rfind("refused: 2 files dropped at once: ", 0), 0u) << window.said.back();
    Frames(1, {InputEvent::DroppedOn({coin})});
    EXPECT_EQ(run->Drop().step, live::DropState::Step::Archive);
    EXPECT_EQ(run->Notes().front(), "coin.gif dropped: R brings it in as the ring's art (OBJ_RING), E as the"
                                    " effect's (EFF_RING), Esc leaves it");
    Frames(1, {InputEvent::KeyPressed(live::key::Escape)});
    EXPECT_EQ(run->Drop().step, live::DropState::Step::None);
    EXPECT_FALSE(run->View().closed) << "Esc leaves the drop, not the window";
    EXPECT_EQ(Read(sprite), original);

    const int starts = run->Scenes().Starts();
    Frames(1, {InputEvent::DroppedOn({coin}), InputEvent::KeyPressed('E')});
    EXPECT_TRUE(Said("ok imported an animated GIF of 12 frames of 64x64 into ")) << window.said.back();
    EXPECT_EQ(run->Scenes().Starts(), starts + 1);
    const std::string index = Read(folder.folder.Path() / "textures" / "EFF_RING" / "index.txt");
    EXPECT_NE(index.find("2622711,eff_ring11.png"), std::string::npos) << index;
    EXPECT_NE(Read(sprite).find("\r\nTextureCount=12"), std::string::npos);
    EXPECT_EQ(run->Rows()[static_cast<size_t>(RowOf("Effect", "TextureCount"))].value, "12");

    // A sheet of four by three frames: asked its size, the cut shown.
    base::Image sheet(256, 192);
    for (int frame = 0; frame < 12; ++frame) {
        const base::Image one = arttest::CoinFrame(frame, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                sheet.At(frame % 4 * 64 + x, frame / 4 * 64 + y) = one.At(x, y);
    }
    std::string error;
    ASSERT_TRUE(base::SavePng(work / "sheet.png", sheet, error)) << error;
    // A letter comes as the system sends it, its key and then its character.
    Frames(1, {InputEvent::DroppedOn({work / "sheet.png"}), InputEvent::KeyPressed('R'), InputEvent::Typed('r')});
    EXPECT_EQ(run->Drop().step, live::DropState::Step::FrameSize);
    EXPECT_NE(window.shown.panel, nullptr) << "the sheet over the scene";
    std::vector<InputEvent> typed;
    for (const char c : std::string("64x64"))
        typed.push_back(InputEvent::Typed(c));
    Frames(1, typed);
    EXPECT_EQ(run->Notes().front(), "sheet.png (256x192) is no row of square frames: type one frame's size as WxH"
                                    " (now: 64x64), Enter takes the cut shown, Esc leaves it");
    Frames(1, {InputEvent::KeyPressed(live::key::Enter)});
    EXPECT_TRUE(Said("ok imported a picture of 256x192 cut into 12 frames of 64x64 into ")) << window.said.back();
    EXPECT_EQ(window.shown.panel, nullptr);

    // A folder named as an archive goes there without a word asked.
    fs::copy(folder.folder.Path() / "textures" / "OBJ_RING", work / "OBJ_RING", fs::copy_options::recursive);
    Frames(1, {InputEvent::DroppedOn({work / "OBJ_RING"})});
    EXPECT_TRUE(Said("ok imported the 12 pictures of OBJ_RING")) << window.said.back();
    const auto again = std::find_if(window.said.begin(), window.said.end(), [](const std::string& line) {
        return line.rfind("ok imported the 12 pictures of OBJ_RING", 0) == 0;
    });
    ASSERT_NE(again, window.said.end());
    EXPECT_NE(again->find("the archive held this art already, so no backup is made"), std::string::npos) << *again;

    // Ctrl+Z takes the last import that changed the art (the sheet's) back and starts the scene with the art before it.
    const int beforeUndo = run->Scenes().Starts();
    Frames(1, {InputEvent::KeyPressed(live::key::Ctrl | 'Z')});
    EXPECT_TRUE(Said("ok undone: ")) << window.said.back();
    EXPECT_EQ(run->Scenes().Starts(), beforeUndo + 1);

    // L lists the backups and asks for a number; Enter brings that one back.
    Frames(1, {InputEvent::KeyPressed('L')});
    EXPECT_TRUE(Said("ok 3 backups in ")) << window.said.back();
    Frames(1, {InputEvent::KeyPressed('2'), InputEvent::Typed('2')});
    EXPECT_EQ(run->View().zoom, 1) << "the digit is the number's, not the zoom's";
    EXPECT_EQ(run->Notes().front(), "type a backup's number and Enter to bring it back, Esc to leave: restore 2_");
    Frames(1, {InputEvent::KeyPressed(live::key::Backspace), InputEvent::KeyPressed('1')});
    EXPECT_EQ(run->Notes().front(), "type a backup's number and Enter to bring it back, Esc to leave: restore 1_");
    Frames(1, {InputEvent::KeyPressed(live::key::Enter)});
    EXPECT_TRUE(Said("ok restored backup 1 ")) << window.said.back();
    EXPECT_EQ(run->Rows()[static_cast<size_t>(RowOf("Effect", "TextureCount"))].value, "8")
        << "backup 1 holds the package's effect of 8 frames, kept before the GIF came";

    Frames(1, {InputEvent::LineRead("restore 2")});
    EXPECT_TRUE(Said("ok restored backup 2 ")) << window.said.back();
    Frames(1, {InputEvent::LineRead("restore")});
    EXPECT_TRUE(Said("refused: restore takes the number of one backup")) << window.said.back();
    Frames(1, {InputEvent::LineRead("list")});
    EXPECT_TRUE(Said("ok 4 backups in ")) << window.said.back();
}

// A folder given by a relative name is named in full in the editor's
// answers as in the start line: one spelling of the folder in one output.
TEST_F(LiveRunEdit, AFolderGivenByARelativeNameIsNamedInFullInTheAnswers)
{
    live::Options options = Options(true, 100, 0);
    // Given from the game's folder, as a modder in a console there gives it.
    struct InFolder {
        fs::path before = fs::current_path();
        explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
        ~InFolder() { fs::current_path(before); }
    } inGame(folder.folder.GameFolder());
    options.folder = fs::path("mods") / ".." / "mods" / folder.folder.Path().filename();
    ASSERT_TRUE(fs::is_directory(options.folder));
    Start(options).Begin();
    Frames(2);
    Frames(1, {InputEvent::LineRead("set system\\sprite.ini Object SpriteScale 0.6")});
    const std::string full = base::NarrowName(folder.folder.Path());
    const auto line = [&](const std::string& start) {
        const auto found = std::find_if(window.said.begin(), window.said.end(),
                                        [&](const std::string& said) { return said.rfind(start, 0) == 0; });
        return found == window.said.end() ? std::string() : *found;
    };
    EXPECT_EQ(line("start: ").rfind("start: " + full + " with ", 0), 0u) << line("start: ");
    EXPECT_EQ(line("ok ").rfind("ok " + base::JoinShown(full, check::SettingsFileName(check::SettingsFileId::Sprite)) +
                                    ":12: ",
                                0),
              0u)
        << line("ok ");
}

// The panel's values and where they come from are the checker's "Settings
// in effect" for the same folder, as the built checker prints them.
TEST_F(LiveRunEdit, ThePanelShowsTheCheckersSettingsInEffect)
{
    const struct {
        const char* name;
        const char* from;  // in the package's sprite.ini; null: config.ini goes
        const char* to;
    } cases[] = {
        {"the package", "Size=16", "Size=16"},
        {"a value read as something else", "SpriteScale=0.3", "SpriteScale=0,5"},
        {"a value that stops start-up", "SpriteScale=0.3", "SpriteScale=big"},
        {"a key set twice", "Size=16", "Size=20\r\nSize=30"},
        {"a count out of range", "FrameIncrement=2", "FrameIncrement=99999999999"},
        {"no config.ini", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        live_folder::LiveFolder spoilt;
        if (c.from)
            spoilt.SetSprite(c.from, c.to);
        else
            fs::remove(spoilt.folder.Path() / "config.ini");
        live::Options options = Options();
        options.folder = spoilt.folder.Path();
        Start(options).Begin();
        std::string shown;
        check::SettingsFileId file = check::SettingsFileId::Config;
        std::string section;
        for (size_t i = 0; i < run->Rows().size(); ++i) {
            const live::PanelRow& row = run->Rows()[i];
            if (i == 0 || row.file != file || row.section != section)
                shown += "  " + check::SettingsFileName(row.file) + " [" + row.section + "]\n";
            file = row.file;
            section = row.section;
            char line[512];
            std::snprintf(line, sizeof line, "    %-15s %-11s %s\n", row.key.c_str(), row.value.c_str(),
                          row.source.c_str());
            shown += line;
        }
        const fs::path output = spoilt.folder.GameFolder() / "check-output.txt";
        std::string printed =
            run_program::Run(run_program::BuiltProgram("fliprings-check"), {}, spoilt.folder.Path(), output).output;
        printed.erase(std::remove(printed.begin(), printed.end(), '\r'), printed.end());  // Windows' line ends
        const size_t begin = printed.find("Settings in effect:\n");
        ASSERT_NE(begin, std::string::npos) << printed;
        const size_t from = begin + std::string("Settings in effect:\n").size();
        EXPECT_EQ(shown, printed.substr(from, printed.find("\n\n", from) + 1 - from));
        run.reset();
    }
}

}  // namespace
