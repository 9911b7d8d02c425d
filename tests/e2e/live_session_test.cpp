// The live window's scene and its starts, without the window: the package's
// folder played on and on through the loaded module, a fresh module image
// at every start (so Init runs again and new settings take effect), the
// effect that plays again after retiring, the host paused, and a start
// that fails keeping the last good scene with the checker's and the
// module's words.
#include "base/files/narrow_path.h"
#include "base/mod/folder_change.h"
#include "live/session.h"
#include "sim/loader/module.h"
#include "tests/e2e/live_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using live_folder::LiveFolder;
using live_folder::Read;

struct FrameDraws {
    std::vector<preview::DrawItem> sprites;
    int shadows = 0;
};

// One host frame, with what the front end is shown as it is drawn.
FrameDraws Step(live::Session& session, bool advance = true)
{
    FrameDraws draws;
    session.Scene()->Step(advance, [&](const preview::DrawItem& item) {
        if (item.kind == preview::DrawItem::Kind::Shadow)
            ++draws.shadows;
        else
            draws.sprites.push_back(item);
    });
    return draws;
}

bool Contains(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

TEST(LiveSession, ThePackageSceneRunsFrameAfterFrame)
{
    LiveFolder folder;
    live::Session session(folder.Settings());
    session.Start({});
    ASSERT_TRUE(session.Running()) << (session.Problems().empty() ? "" : session.Problems().front());
    EXPECT_TRUE(session.Problems().empty());
    const FrameDraws first = Step(session);
    // Six rings in sight (one is not), each with its shadow, and the effect.
    EXPECT_EQ(first.sprites.size(), 7u);
    EXPECT_EQ(first.shadows, 6);
    EXPECT_EQ(session.Scene()->HostFrame(), 1);
}

TEST(LiveSession, TheEffectPlaysRetiresAndPlaysAgain)
{
    LiveFolder folder;
    live::Session session(folder.Settings());
    session.Start({});
    ASSERT_TRUE(session.Running());
    int frame = 0;
    while (session.Scene()->Effect().playing && frame < 600)
        Step(session), ++frame;
    ASSERT_FALSE(session.Scene()->Effect().playing) << "the effect never retired";
    const size_t retiredSprites = Step(session).sprites.size();
    EXPECT_EQ(retiredSprites, 6u) << "a retired effect is not drawn";
    for (int i = 1; i < live::LiveScene::EffectPause; ++i)
        Step(session);
    EXPECT_TRUE(session.Scene()->Effect().playing);
    EXPECT_EQ(Step(session).sprites.size(), 7u) << "the effect plays again";
}

TEST(LiveSession, PausedTheFrameAndTheEffectStay)
{
    LiveFolder folder;
    live::Session session(folder.Settings());
    session.Start({});
    ASSERT_TRUE(session.Running());
    for (int i = 0; i < 5; ++i)
        Step(session);
    const float clock = session.Scene()->Effect().clock;
    const int hostFrame = session.Scene()->HostFrame();
    Step(session, false);
    Step(session, false);
    EXPECT_EQ(session.Scene()->HostFrame(), hostFrame);
    EXPECT_EQ(session.Scene()->Effect().clock, clock);
    session.Scene()->SeekTo(hostFrame - 2);
    EXPECT_EQ(session.Scene()->HostFrame(), hostFrame - 2);
    session.Scene()->Restart();
    EXPECT_EQ(session.Scene()->HostFrame(), 0);
    EXPECT_TRUE(session.Scene()->Effect().playing);
}

// What a frame shows, to compare two ways of reaching it.
std::string Shown(live::Session& session)
{
    const live::EffectState effect = session.Scene()->Effect();
    std::string shown = "frame " + std::to_string(session.Scene()->HostFrame()) + ", effect " +
                        (effect.playing ? "playing" : "retired") + " " + std::to_string(effect.clock) + " " +
                        std::to_string(effect.restartsIn);
    const FrameDraws draws = Step(session);
    for (const preview::DrawItem& sprite : draws.sprites)
        shown += "; " + sprite.textureName + " at " + std::to_string(sprite.position.x) + " " +
                 std::to_string(sprite.position.y) + " scale " + std::to_string(sprite.scaleX);
    return shown + "; " + std::to_string(draws.shadows) + " shadows";
}

// A seek skips whole cycles of the effect once it has seen one: what it
// reaches is what playing every frame reaches.
TEST(LiveSession, ASeekFarAheadShowsWhatPlayingEveryFrameShows)
{
    LiveFolder folder;
    live::Session session(folder.Settings());
    session.Start({});
    ASSERT_TRUE(session.Running());
    std::vector<std::string> played;
    const std::vector<int> frames = {10, 64, 65, 66, 67, 130, 1000, 1001, 5000};
    for (int frame = 0, i = 0; i < static_cast<int>(frames.size()); ++frame) {
        if (frame == frames[static_cast<size_t>(i)]) {
            played.push_back(Shown(session));  // plays that frame too
            ++i;
        } else {
            Step(session);
        }
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(frames[i]);
        session.Scene()->SeekTo(frames[i]);
        EXPECT_EQ(Shown(session), played[i]);
        session.Scene()->Restart();
    }
}

TEST(LiveSession, EachStartIsAFreshModuleWithTheNewSettings)
{
    LiveFolder folder;
    live::Session session(folder.Settings());
    session.Start({});
    ASSERT_TRUE(session.Running());
    const FrameDraws before = Step(session);
    ASSERT_FALSE(before.sprites.empty());
    EXPECT_EQ(before.sprites.front().filter[0], 1u);
    const float scale = before.sprites.front().scaleX;

    folder.folder.Write("config.ini", "[Sprite Options]\nfilter=1\n");
    folder.SetSprite("SpriteScale=0.3", "SpriteScale=0.6");
    session.Start({"config.ini", "system/sprite.ini"});
    ASSERT_TRUE(session.Running());
    EXPECT_EQ(session.Reloaded(), (std::vector<std::string>{"config.ini", "system/sprite.ini"}));
    const FrameDraws after = Step(session);
    ASSERT_FALSE(after.sprites.empty());
    // Init ran again: the filter and the scale are the new files'.
    EXPECT_EQ(after.sprites.front().filter[0], 2u);
    EXPECT_FLOAT_EQ(after.sprites.front().scaleX, 2 * scale);
}

TEST(LiveSession, AStartThatFailsKeepsTheLastGoodSceneAndSaysWhy)
{
    LiveFolder folder;
    live::Session session(folder.Settings());
    session.Start({});
    ASSERT_TRUE(session.Running());

    folder.SetSprite("SpriteScale=0.3", "SpriteScale=big");
    session.Start({"system/sprite.ini"});
    EXPECT_FALSE(session.Running());
    EXPECT_TRUE(session.HadGoodStart());
    // The module's own report, and the checker's line for the file.
    EXPECT_TRUE(Contains(session.Problems(), "start-up stopped")) << session.Problems().front();
    EXPECT_TRUE(Contains(session.Problems(), "invalid stof argument"));
    EXPECT_TRUE(Contains(session.Problems(), "sprite.ini:"));

    folder.SetSprite("SpriteScale=big", "SpriteScale=0.3");
    session.Start({"system/sprite.ini"});
    EXPECT_TRUE(session.Running());
    EXPECT_TRUE(session.Problems().empty());
}

// What the window does at each start: every texture of the start visited
// once, and one the device cannot make failing the start after the fact.
TEST(LiveSession, EachTextureIsVisitedAndAFailureFoundAfterTheStartFailsIt)
{
    LiveFolder folder;
    {
        // Failed at the very first start: there is no good picture yet.
        live::Session fresh(folder.Settings());
        fresh.Start({});
        fresh.FailStart("OBJ_RING ring3: Direct3D could not make a texture of it");
        EXPECT_FALSE(fresh.Running());
        EXPECT_FALSE(fresh.HadGoodStart());
    }  // one scene, so one simulated host, at a time
    live::Session session(folder.Settings());
    session.Start({});
    ASSERT_TRUE(session.Running());
    std::vector<std::string> seen;
    session.ForEachTexture([&](const std::string& archive, const std::string& name, const base::Image& image) {
        EXPECT_GT(image.width, 0) << name;
        seen.push_back(archive + " " + name);
    });
    ASSERT_EQ(seen.size(), 24u);
    EXPECT_TRUE(Contains(seen, "OBJ_RING ring15"));
    EXPECT_TRUE(Contains(seen, "EFF_RING eff_ring7"));

    // The first start made good, the next failed by the device: the first
    // one's picture is the last good one.
    session.Start({"textures/OBJ_RING/ring3.png"});
    ASSERT_TRUE(session.Running());
    session.FailStart("OBJ_RING ring3 (4096 x 4096): Direct3D could not make a texture of it");
    EXPECT_FALSE(session.Running());
    EXPECT_TRUE(session.HadGoodStart());
    EXPECT_TRUE(Contains(session.Problems(), "Direct3D could not make"));
    session.Start({"textures/OBJ_RING/ring3.png"});
    EXPECT_TRUE(session.Running());
    EXPECT_TRUE(session.Problems().empty());
}

// The mod folder renamed away while the window runs, and back: one line
// that says so, not the checker's word for each of its files.
TEST(LiveSession, TheFolderGoneIsOneProblemUntilItIsBack)
{
    LiveFolder folder;
    live::Session session(folder.Settings());
    session.Start({});
    ASSERT_TRUE(session.Running());
    fs::path away = folder.folder.Path();
    away += "-away";
    fs::rename(folder.folder.Path(), away);
    session.Start({"config.ini", "mod.ini"});
    EXPECT_FALSE(session.Running());
    EXPECT_TRUE(session.HadGoodStart());
    ASSERT_EQ(session.Problems().size(), 1u) << session.Problems().front();
    EXPECT_NE(session.Problems().front().find(folder.folder.InitPath() + " is not a folder now"), std::string::npos)
        << session.Problems().front();
    fs::rename(away, folder.folder.Path());
    session.Start({"config.ini", "mod.ini"});
    EXPECT_TRUE(session.Running());
    EXPECT_TRUE(session.Problems().empty());
}

// Given as "." or by a relative name, a folder gone is named in full: "."
// alone tells nothing.
TEST(LiveSession, AFolderGivenByARelativeNameIsNamedInFullWhenGone)
{
    LiveFolder folder;
    const fs::path was = fs::current_path();
    fs::current_path(folder.folder.Path().parent_path());
    live::SessionSettings settings = folder.Settings();
    settings.folder = base::ModFolderPath(folder.folder.Path().filename());
    live::Session session(settings);
    session.Start({});
    EXPECT_TRUE(session.Running());
    fs::path away = folder.folder.Path();
    away += "-away";
    fs::rename(folder.folder.Path(), away);
    session.Start({"config.ini"});
    fs::rename(away, folder.folder.Path());
    fs::current_path(was);
    ASSERT_EQ(session.Problems().size(), 1u);
    EXPECT_EQ(session.Problems().front().rfind("The scene cannot start: " + base::NarrowName(folder.folder.Path()) +
                                                   " is not a folder now",
                                               0),
              0u)
        << session.Problems().front();
}

// A texture deleted, or made far larger than a picture can be (sparse: no
// disk), while the scene runs: a problem in words, not a program out of
// memory, until it is back.
TEST(LiveSession, ATextureGoneOrFarTooLargeIsAProblemUntilItIsBack)
{
    const struct {
        const char* name;
        void (*spoil)(const fs::path& texture);
        const char* said;
    } cases[] = {
        {"gone", [](const fs::path& texture) { fs::remove(texture); }, "ring3"},
        {"far too large", [](const fs::path& texture) { fs::resize_file(texture, 700u << 20); },
         "ring3.png: error: is 700 MB (734003200 bytes), more than any picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LiveFolder folder;
        live::Session session(folder.Settings());
        session.Start({});
        ASSERT_TRUE(session.Running());
        const fs::path texture = folder.folder.Path() / "textures" / "OBJ_RING" / "ring3.png";
        const std::string bytes = Read(texture);
        c.spoil(texture);
        session.Start({"textures/OBJ_RING/ring3.png"});
        EXPECT_FALSE(session.Running());
        EXPECT_TRUE(session.HadGoodStart());
        EXPECT_TRUE(Contains(session.Problems(), c.said))
            << (session.Problems().empty() ? "" : session.Problems().front());

        folder.folder.Write("textures/OBJ_RING/ring3.png", bytes);
        session.Start({"textures/OBJ_RING/ring3.png"});
        EXPECT_TRUE(session.Running());
        EXPECT_TRUE(session.Problems().empty());
    }
}

// The record of a change of the art that did not finish (an import cut
// short) is a problem of the start, in the checker's words, until it is
// finished or undone.
TEST(LiveSession, AnImportThatDidNotFinishIsAProblemUntilItIsDone)
{
    LiveFolder folder;
    live::Session session(folder.Settings());
    session.Start({});
    ASSERT_TRUE(session.Running());
    base::FolderChange change;
    change.what = "an import of coin.gif";
    change.archive = "OBJ_RING";
    change.target = "textures/OBJ_RING";
    folder.folder.Write(base::ChangeRecordFile, base::FormatChange(change));
    session.Start({base::ChangeRecordFile});
    EXPECT_FALSE(session.Running());
    EXPECT_TRUE(Contains(session.Problems(), "an import of coin.gif into it did not finish"))
        << (session.Problems().empty() ? "" : session.Problems().front());
    EXPECT_TRUE(Contains(session.Problems(), "run fliprings-art finish"));

    fs::remove(folder.folder.Path() / base::ChangeRecordFile);
    session.Start({base::ChangeRecordFile});
    EXPECT_TRUE(session.Running());
    EXPECT_TRUE(session.Problems().empty());
}

}  // namespace

namespace {

TEST(LiveSession, AModuleThatDoesNotLoadIsAProblemUntilItIsMended)
{
    LiveFolder folder;
    live::SessionSettings settings = folder.Settings();
    const fs::path module = folder.folder.Path() / sim::Module::ShippedName();
    const std::string good = Read(sim::Module::BinaryFolder() / sim::Module::ShippedName());
    folder.folder.Write(sim::Module::ShippedName(), good);
    settings.moduleFile = module;
    live::Session session(settings);
    session.Start({});
    ASSERT_TRUE(session.Running());

    // The words name the modder's own file, never the copy in the temporary
    // folder that the scene loads.
    struct Case {
        const char* what;
        bool removed;
        const char* words;
    };
    for (const Case& c : {Case{"a build being written: what is there so far is no module yet", false, "cannot load "},
                          Case{"the module deleted before the new build is copied in", true, "cannot read "}}) {
        SCOPED_TRACE(c.what);
        if (c.removed)
            fs::remove(module);
        else
            folder.folder.Write(sim::Module::ShippedName(), std::string(4096, '\0'));
        session.Start({sim::Module::ShippedName()});
        EXPECT_FALSE(session.Running());
        EXPECT_EQ(session.Scene(), nullptr);
        ASSERT_FALSE(session.Problems().empty());
        const std::string& said = session.Problems().back();
        EXPECT_NE(said.find(std::string("The scene cannot start: ") + c.words + base::NarrowName(module) + ": "),
                  std::string::npos) << said;
        EXPECT_EQ(said.find("fliprings-preview-"), std::string::npos) << said;

        folder.folder.Write(sim::Module::ShippedName(), good);
        session.Start({sim::Module::ShippedName()});
        EXPECT_TRUE(session.Running());
        EXPECT_EQ(Step(session).sprites.size(), 7u);
    }
}

}  // namespace
