// The live window's run without the window: the package's folder played
// through the loaded module, drawn on a fake device and driven by a fake
// platform whose clock moves 10 ms with each frame shown. The keys and what
// they change, the lines said at each start and at the end, a start that
// fails and the scene that stays, and which frames capture mode writes.
#include "base/files/narrow_path.h"
#include "base/image/png.h"
#include "live/live_run.h"
#include "preview/scene.h"
#include "sim/d3d8/d3d8_interface.h"
#include "sim/loader/module.h"
#include "tests/e2e/live_folder.h"
#include "tests/e2e/live_run_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace d3d8 = sim::d3d8;
using live::InputEvent;
using live_run_fixture::FakeWindow;
using live_run_fixture::LiveRun;

TEST_F(LiveRun, SpacePausesRightStepsLeftStepsBackAndRRestarts)
{
    Start(Options()).Begin();
    Frames(3);
    EXPECT_TRUE(StatusStartsWith("frame 2   ")) << run->StatusLine() << "host frames 0, 1 and 2 drawn";
    struct Step {
        int key;
        const char* status;
    };
    // Paused, the frame due next stands still.
    for (const Step& step : {Step{live::key::Left, "frame 3   "},  // not paused: no step back
                             Step{live::key::Space, "frame 4 (paused)   "},
                             Step{0, "frame 4 (paused)   "},
                             Step{live::key::Right, "frame 5 (paused)   "},
                             Step{live::key::Left, "frame 4 (paused)   "},
                             Step{'R', "frame 0 (paused)   "},
                             Step{live::key::Left, "frame 0 (paused)   "},
                             Step{live::key::Space, "frame 0   "}}) {
        SCOPED_TRACE(step.status);
        Frames(1, {InputEvent::KeyPressed(step.key)});
        EXPECT_TRUE(StatusStartsWith(step.status)) << run->StatusLine();
        EXPECT_EQ(run->View().paused, std::string(step.status).find("paused") != std::string::npos);
    }
}

TEST_F(LiveRun, FDrawsTheSpritesWithTheOtherFilterAndTheStatusLineSaysWhose)
{
    Start(Options()).Begin();
    struct Case {
        bool pressF;
        uint32_t module;  // the filter the module's draw pass set
        uint32_t drawn;   // the sprites' quads' own: 0 for the stage's
        const char* said;
    };
    for (const Case& c : {Case{false, d3d8::FilterPoint, 0, "filter point (the file's)"},
                          Case{true, d3d8::FilterPoint, d3d8::FilterLinear, "filter linear (the window's choice, F)"},
                          Case{false, d3d8::FilterLinear, d3d8::FilterPoint, "filter point (the window's choice, F)"},
                          Case{true, d3d8::FilterLinear, 0, "filter linear (the file's)"}}) {
        SCOPED_TRACE(c.said);
        window.stageFilter = c.module;
        Frames(1, c.pressF ? std::vector<InputEvent>{InputEvent::KeyPressed('F')} : std::vector<InputEvent>{});
        const std::vector<FakeWindow::Quad> sprites = window.Sprites();
        ASSERT_EQ(sprites.size(), 7u);
        for (const FakeWindow::Quad& sprite : sprites)
            EXPECT_EQ(sprite.filter, c.drawn);
        EXPECT_EQ(window.quads.size(), 13u);
        for (const FakeWindow::Quad& quad : window.quads) {
            if (quad.quad[0].rhw != 1) {
                EXPECT_EQ(quad.filter, d3d8::FilterLinear) << "a shadow";
            }
        }
        EXPECT_TRUE(StatusHas("   " + std::string(c.said) + "   ")) << run->StatusLine();
    }
}

TEST_F(LiveRun, TheDigitKeysZoomAboutTheRingsRow)
{
    Start(Options()).Begin();
    float x, y, depth;
    ASSERT_TRUE(preview::SceneCamera(live::WindowWidth, live::SceneHeight).Project({0, 16, 0}, x, y, depth));
    const std::pair<char, int> steps[] = {{'1', 1}, {'2', 2}, {'4', 4}, {'3', 4}, {'1', 1}};
    for (const auto& [key, zoom] : steps) {
        SCOPED_TRACE(key);
        Frames(1, {InputEvent::KeyPressed(key)});
        EXPECT_EQ(window.shown.zoom, zoom);
        EXPECT_EQ(window.shown.centreX, x);
        EXPECT_EQ(window.shown.centreY, y);
        EXPECT_EQ(StatusHas("   zoom " + std::to_string(zoom) + "x"), zoom > 1) << run->StatusLine();
    }
}

TEST_F(LiveRun, SWritesTheBackBufferAsShownBesideTheSettings)
{
    Start(Options()).Begin();
    Frames(2);
    Frames(1, {InputEvent::KeyPressed('S')});
    const fs::path file = folder.folder.Path() / "live-screenshot-2.png";  // host frame 2
    ASSERT_EQ(window.said.back(), "screenshot: " + base::NarrowName(file));
    EXPECT_TRUE(StatusStartsWith("frame 2   ")) << run->StatusLine();
    EXPECT_EQ(ShowOf(file), 3) << "the frame just composed";
    Frames(1);
    EXPECT_EQ(window.said.back(), "screenshot: " + base::NarrowName(file)) << "one key, one picture";
}

TEST_F(LiveRun, TheFirstStartAndTheEndAreSaidInAScriptsWords)
{
    const live::Options options = Options(true, 3);
    EXPECT_EQ(Start(options).Run(), 0);
    const base::ShownPath modFolder = base::ModFolderPath(options.folder);
    const std::string module = base::NarrowName(preview::ModuleFor(modFolder));
    EXPECT_EQ(window.said, (std::vector<std::string>{
                               "start: " + base::NarrowName(live::FolderToFollow(modFolder, options)) + " with " +
                                   module + ": first frame drawn 10 ms after the start (host frame 0 in 00000.png, 12.5"
                                   " MiB in use)",
                               "stopped after 3 frames in 30 ms: 10.00 ms a frame"}));
    // The last capture, 00002.png, is host frame 2, and its status line says so.
    EXPECT_TRUE(StatusStartsWith("frame 2   ")) << run->StatusLine();
}

// A start the device cannot draw (its art too large for it, say) fails
// after the fact: the scene of the last good start stays, unmoved, with
// the problem over it, until a save mends it.
TEST_F(LiveRun, AStartTheDeviceCannotDrawKeepsTheLastGoodSceneAndSaysSo)
{
    Start(Options()).Begin();
    Frames(3);
    window.refuseNext = 1;
    SaveAndReload();
    const std::vector<std::string> lines = LinesFrom("reload 1: config.ini changed: first frame drawn ");
    ASSERT_EQ(lines.size(), 3u) << (window.said.empty() ? "" : window.said.back());
    EXPECT_EQ(lines[1].rfind("  problem: ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("): Direct3D could not make a texture of it (out of video memory); the art takes less"
                            " memory at 256 a side, which is plenty"),
              std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "  the last good scene stays on show");
    const int drawn = window.scenesDrawn;
    const std::string status = run->StatusLine();
    Frames(3);
    EXPECT_EQ(window.scenesDrawn, drawn) << "the last good picture is left as it is";
    EXPECT_EQ(run->StatusLine(), status) << "and so is its frame's state";
    EXPECT_TRUE(window.problemsShown);
    EXPECT_TRUE(StatusHas("   reloaded config.ini   LAST GOOD SCENE")) << run->StatusLine();

    SaveAndReload();
    EXPECT_EQ(LinesFrom("reload 2: config.ini changed: ").size(), 1u) << window.said.back();
    EXPECT_GT(window.scenesDrawn, drawn);
    EXPECT_FALSE(window.problemsShown);
    EXPECT_FALSE(StatusHas("LAST GOOD SCENE")) << run->StatusLine();
}

// Before any start has worked there is no picture to keep: the scene as it
// starts is drawn, with the problems over it.
TEST_F(LiveRun, AFirstStartThatFailsShowsTheSceneAsItStarts)
{
    folder.SetSprite("SpriteScale=0.3", "SpriteScale=big");
    Start(Options()).Begin();
    Frames(2);
    const std::vector<std::string> lines = LinesFrom("start: ");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("  problem: fliprings: start-up stopped: system\\sprite.ini [Object] SpriteScale=big",
                          0) == 0;
    }));
    EXPECT_EQ(lines.back(), "  no good scene yet: the scene as it starts is shown");
    EXPECT_EQ(window.scenesDrawn, 2);
    EXPECT_TRUE(window.problemsShown);
    EXPECT_FALSE(StatusHas("LAST GOOD SCENE")) << run->StatusLine();
}

// A module that does not load leaves no scene at all: before any start has
// worked, its backdrop is the scene as it starts.
TEST_F(LiveRun, AFirstStartWhoseModuleDoesNotLoadShowsTheBackdrop)
{
    folder.folder.Write(sim::Module::ShippedName(), std::string(4096, '\0'));
    Start(Options()).Begin();
    Frames(2);
    EXPECT_EQ(run->Scenes().Scene(), nullptr);
    EXPECT_EQ(window.scenesDrawn, 2);
    EXPECT_EQ(window.scenesKept, 2);
    EXPECT_EQ(window.backdrops, 2);
    EXPECT_TRUE(window.problemsShown);
    EXPECT_EQ(LinesFrom("start: ").back(), "  no good scene yet: the scene as it starts is shown");
}

TEST_F(LiveRun, CaptureWritesEveryKthFrameUntilItsFrames)
{
    struct Case {
        int frames, every;
        std::vector<std::string> written;
    };
    for (const Case& c : {Case{3, 1, {"00000.png", "00001.png", "00002.png"}},
                          Case{7, 3, {"00000.png", "00003.png", "00006.png"}},
                          Case{4, 0, {"00000.png"}}}) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames, every " + std::to_string(c.every));
        Fresh();
        fs::remove_all(capture);
        EXPECT_EQ(Start(Options(true, c.frames, c.every)).Run(), 0);
        EXPECT_EQ(run->FramesDrawn(), c.frames);
        EXPECT_EQ(Captured(), c.written);
        for (const std::string& name : c.written)
            EXPECT_EQ(ShowOf(capture / name), std::stoi(name) + 1) << name << ": read back once composed";
        EXPECT_EQ(window.said.back().rfind("stopped after " + std::to_string(c.frames) + " frames in ", 0), 0u);
    }
}

TEST_F(LiveRun, CaptureWritesTheFirstFrameOfEachStart)
{
    Start(Options(true, 30, 0));
    window.atFrame = [this](int frame, std::vector<InputEvent>&) {
        if (frame == 5) {
            folder.folder.Write("config.ini", live_folder::Read(folder.folder.Path() / "config.ini") + "\n");
            window.clock += 600;
        }
    };
    EXPECT_EQ(run->Run(), 0);
    const std::vector<std::string> lines = LinesFrom("reload 1: config.ini changed: ");
    ASSERT_FALSE(lines.empty());
    std::smatch match;
    // The host frame as the status line counts it: the new scene's first.
    ASSERT_TRUE(std::regex_search(lines.front(), match,
                                  std::regex(R"(\(host frame 0 in (\d{5})\.png, 12\.5 MiB in use\)$)")))
        << lines.front();
    const int reloaded = std::stoi(match[1]);
    EXPECT_GT(reloaded, 5);
    EXPECT_TRUE(StatusStartsWith("frame " + std::to_string(29 - reloaded) + "   ")) << run->StatusLine();
    char name[32];
    std::snprintf(name, sizeof name, "%05d.png", reloaded);
    EXPECT_EQ(Captured(), (std::vector<std::string>{"00000.png", name}));
}

// A folder that is not there is named in full, however it was given.
TEST_F(LiveRun, AFolderThatIsNotThereIsNamedInFull)
{
    live::Options options = Options();
    options.folder = "no-such-folder";
    try {
        live::FolderToFollow(base::ModFolderPath(options.folder), options);
        ADD_FAILURE() << "taken";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  base::NarrowName(fs::absolute("no-such-folder")) + " is not a folder");
    }
}

// A script reads the frames it asked for: one that could not be written is
// said, and the run does not end as a success.
TEST_F(LiveRun, AFrameThatCannotBeWrittenFailsTheRun)
{
    fs::create_directories(capture / "00000.png");  // a folder where the first frame goes
    EXPECT_EQ(Start(Options(true, 2)).Run(), 1);
    EXPECT_NE(std::find(window.said.begin(), window.said.end(),
                        "capture: " + base::NarrowName(capture / "00000.png") + ": cannot create the file"),
              window.said.end());
    EXPECT_EQ(window.said.back().rfind("stopped after 2 frames", 0), 0u) << window.said.back();
    EXPECT_TRUE(fs::exists(capture / "00001.png"));
}

// A script ends capture mode with quit, or gives it its frames: the end of
// its input (a file, /dev/null, a pipe closed) does not cut them short.
TEST_F(LiveRun, TheRunEndsWhenTheWindowClosesOrInCaptureAtQuitOrItsFrames)
{
    struct Case {
        const char* what;
        bool capture;
        int frames;  // --frames; 0: none given
        InputEvent event;
        int drawn;
        bool refused;  // answered "refused: unknown command"
    };
    const Case cases[] = {
        {"Esc", false, 0, InputEvent::KeyPressed(live::key::Escape), 4, false},
        {"the window closed", false, 0, InputEvent::Of(InputEvent::Kind::WindowClosed), 4, false},
        {"quit", true, 50, InputEvent::LineRead("quit"), 4, false},
        {"quit amid blanks", true, 50, InputEvent::LineRead(" quit\t"), 4, false},
        {"a line it does not know", true, 50, InputEvent::LineRead("stop"), 50, true},
        {"an empty line", true, 50, InputEvent::LineRead(""), 50, true},
        {"the input's end, with --frames", true, 50, InputEvent::Closed(false), 50, false},
        {"the input's end, without --frames", true, 0, InputEvent::Closed(false), 4, false},
        {"a console's end (Ctrl+Z), with --frames", true, 50, InputEvent::Closed(true), 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Start(Options(c.capture, c.frames));
        // Should the event not end it, frame 50 does.
        window.atFrame = [&](int frame, std::vector<InputEvent>& events) {
            if (frame == 4)
                events.push_back(c.event);
            if (frame == 50 && c.frames == 0)
                events.push_back(c.capture ? InputEvent::LineRead("quit") : InputEvent::KeyPressed(live::key::Escape));
        };
        EXPECT_EQ(run->Run(), 0);
        EXPECT_EQ(run->FramesDrawn(), c.drawn);
        EXPECT_EQ(window.said.back().rfind("stopped after " + std::to_string(c.drawn) + " frames in ", 0), 0u)
            << window.said.back();
        EXPECT_EQ(std::count(window.said.begin(), window.said.end(), "refused: unknown command"), c.refused ? 1 : 0);
        EXPECT_EQ(window.inputWatched, c.capture ? 1 : 0) << "standard input is capture mode's";
    }
}

// The folder is looked at as soon as the system says something in it
// changed, and every 500 ms without its word (a folder it cannot watch).
TEST_F(LiveRun, TheFolderIsLookedAtOnTheSystemsWordAndEvery500MsWithoutIt)
{
    struct Case {
        const char* what;
        bool told;
        int64_t waited;  // ms after the save before the frames that follow
        bool reloaded;
    };
    for (const Case& c : {Case{"told at once", true, 0, true}, Case{"not told, soon after", false, 100, false},
                          Case{"not told, 500 ms after", false, 500, true}}) {
        SCOPED_TRACE(c.what);
        Fresh();
        bool changed = false;
        window.folderChanged = [&changed] { return std::exchange(changed, false); };
        Start(Options()).Begin();
        folder.folder.Write("config.ini", live_folder::Read(folder.folder.Path() / "config.ini") + "\n");
        changed = c.told;
        window.clock += c.waited;
        // 100 ms more: past the 60 ms the folder must be quiet.
        Frames(10);
        EXPECT_EQ(run->Scenes().Starts(), c.reloaded ? 2 : 1);
    }
}

}  // namespace
