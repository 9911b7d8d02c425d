// The built fliprings-live.exe in capture mode on copies of the package's
// folder, under Wine on the headless X display: what the real Direct3D 8
// device drew, read back from it, against the software preview's picture of
// the same host frame, the module's filter showing, a fringe-prone texture,
// saves while it runs (a bigger scale, a value that stops start-up, a
// texture deleted and restored), modules that go wrong at their load, in
// Init or in their display routines, or have no Init, and how a script
// ends a run.
#include "live/live_seam.h"
#include "tests/d3d8/live_capture.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace live_capture;

// The device's picture and the software preview's agree within a mean of
// 2 levels (of 255) a channel over each ring's sprite (Wine's renderer on
// Mesa gives about 0.2), where both differ from the backdrop by more.
TEST(LiveCapture, DevicePictureMatchesTheSoftwarePreviewRingByRing)
{
    SKIP_WITHOUT_DISPLAY();
    constexpr int HostFrame = 12;
    for (const char* config : {"[Sprite Options]\nfilter=0\n", "[Sprite Options]\nfilter=1\n"}) {
        SCOPED_TRACE(config);
        LiveFolder folder(config);
        auto program = folder.Start({"--frames", std::to_string(HostFrame + 1), "--every", std::to_string(HostFrame)});
        ASSERT_EQ(program->Wait(), 0) << program->Output();
        const Image device = folder.Frame(HostFrame);
        const SoftwareFrame software = SoftwarePicture(folder, HostFrame);
        const Image backdrop = preview::SceneBackdrop(preview::SceneCamera(preview::SceneWidth, preview::SceneHeight));
        ASSERT_EQ(software.rings.size(), 6u);
        for (const preview::ScreenRect& ring : software.rings) {
            const Box box = BoxOf(ring);
            SCOPED_TRACE("ring at x " + std::to_string(box.left));
            EXPECT_GT(MeanDifference(software.picture, backdrop, box), 8);
            EXPECT_GT(MeanDifference(device, backdrop, box), 8);
            EXPECT_LT(MeanDifference(device, software.picture, box), 2);
        }
    }
}

TEST(LiveCapture, PointAndLinearFilteringDifferAtTheRingEdges)
{
    SKIP_WITHOUT_DISPLAY();
    LiveFolder point("[Sprite Options]\nfilter=0\n"), linear("[Sprite Options]\nfilter=1\n");
    for (LiveFolder* folder : {&point, &linear}) {
        auto program = folder->Start({"--frames", "1"});
        ASSERT_EQ(program->Wait(), 0) << program->Output();
    }
    const SoftwareFrame rings = SoftwarePicture(point, 0);
    ASSERT_FALSE(rings.rings.empty());
    for (const preview::ScreenRect& ring : rings.rings)
        EXPECT_GT(MeanDifference(point.Frame(0), linear.Frame(0), BoxOf(ring)), 2);
}

// Every clear pixel of the package's ring textures made black: what a
// paint program leaves when it does not bleed the art's colour out.
void BlackenClearPixels(const fs::path& archive)
{
    for (const auto& entry : fs::directory_iterator(archive)) {
        if (entry.path().extension() != ".png")
            continue;
        Image image;
        std::string error;
        ASSERT_TRUE(base::LoadPng(entry.path(), image, error)) << error;
        for (base::Rgba& pixel : image.pixels)
            if (pixel.a == 0)
                pixel = {0, 0, 0, 0};
        ASSERT_TRUE(base::SavePng(entry.path(), image, error)) << error;
    }
}

TEST(LiveCapture, BlackClearPixelsShowADarkerEdgeAtLinearFilteringThanTheBledArt)
{
    SKIP_WITHOUT_DISPLAY();
    const std::string linearFilter = "[Sprite Options]\nfilter=1\n";
    LiveFolder bled(linearFilter), fringed(linearFilter);
    BlackenClearPixels(fringed.Path() / "textures" / "OBJ_RING");
    for (LiveFolder* folder : {&bled, &fringed}) {
        auto program = folder->Start({"--frames", "1"});
        ASSERT_EQ(program->Wait(), 0) << program->Output();
    }
    const SoftwareFrame softwareBled = SoftwarePicture(bled, 0), softwareFringed = SoftwarePicture(fringed, 0);
    ASSERT_EQ(softwareBled.rings.size(), 6u);
    for (const preview::ScreenRect& ring : softwareBled.rings) {
        const Box box = BoxOf(ring, 1);
        SCOPED_TRACE("ring at x " + std::to_string(box.left));
        const Shift live = Compare(fringed.Frame(0), bled.Frame(0), box);
        EXPECT_GT(live.darker, 40) << "live";
        EXPECT_LT(live.brighter * 10, live.darker) << "live";
        const Shift software = Compare(softwareFringed.picture, softwareBled.picture, box);
        EXPECT_GT(software.darker, 40) << "software preview";
        EXPECT_LT(software.brighter * 10, software.darker) << "software preview";
    }
}

TEST(LiveCapture, DoublingSpriteScaleInASaveMakesEachRingFourTimesTheArea)
{
    SKIP_WITHOUT_DISPLAY();
    LiveFolder folder;
    auto program = folder.Start({"--every", "0"});
    ASSERT_TRUE(program->WaitFor("start:")) << program->Output();
    folder.SetSprite("SpriteScale=0.3", "SpriteScale=0.6");
    ASSERT_TRUE(program->WaitFor("reload 1:")) << program->Output();
    EXPECT_EQ(program->Stop(), 0);
    const std::string output = program->Output();
    // How soon the new frame came is a figure of scripts/bench.sh: a loaded
    // machine makes it any length.
    const int reloaded = FrameOfLine(output, "reload 1: system.sprite\\.ini changed");
    ASSERT_GT(reloaded, 0) << output;
    EXPECT_EQ(output.find("problem:"), std::string::npos) << output;

    const Image backdrop = preview::SceneBackdrop(preview::SceneCamera(preview::SceneWidth, preview::SceneHeight));
    const Image before = folder.Frame(0), after = folder.Frame(reloaded);  // host frame 0 both
    for (const Box& box : HighRingBoxes(45)) {
        SCOPED_TRACE("ring at x " + std::to_string(box.left));
        const int small = CoveredPixels(before, backdrop, box), big = CoveredPixels(after, backdrop, box);
        ASSERT_GT(small, 20);
        const double ratio = static_cast<double>(big) / small;
        EXPECT_GT(ratio, 3.0);
        EXPECT_LT(ratio, 5.0);
    }
}

TEST(LiveCapture, AValueThatStopsStartUpKeepsTheLastGoodPictureWithTheReportsWords)
{
    SKIP_WITHOUT_DISPLAY();
    LiveFolder folder;
    auto program = folder.Start({});
    ASSERT_TRUE(program->WaitFor("start:")) << program->Output();
    // A few good frames first, however slowly a loaded machine draws them.
    for (int i = 0; i < 3000 && !fs::exists(folder.capture / "00005.png"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    folder.SetSprite("SpriteScale=0.3", "SpriteScale=big");
    ASSERT_TRUE(program->WaitFor("reload 1:")) << program->Output();
    const std::string output = program->Output();
    const int reloaded = FrameOfLine(output, "reload 1:");
    ASSERT_GT(reloaded, 3) << output;
    for (int i = 0; i < 3000 && !fs::exists(folder.capture / FrameFile(reloaded + 5)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(program->Stop(), 0);

    EXPECT_NE(output.find("problem: fliprings: start-up stopped: system\\sprite.ini [Object] SpriteScale=big"),
              std::string::npos) << output;
    EXPECT_NE(output.find("invalid stof argument"), std::string::npos) << output;
    EXPECT_NE(output.find("the last good scene stays on show"), std::string::npos) << output;
    // Below the problems, the scene is the last good frame's, and stays so.
    const Box lower{0, 200, preview::SceneWidth, preview::SceneHeight};
    const Image lastGood = folder.Frame(reloaded - 1);
    EXPECT_EQ(MeanDifference(folder.Frame(reloaded), lastGood, lower), 0);
    EXPECT_EQ(MeanDifference(folder.Frame(reloaded + 5), lastGood, lower), 0);
    EXPECT_GT(MeanDifference(folder.Frame(reloaded - 3), lastGood, lower), 0) << "the scene was not moving";
    // The problems are written over its top.
    const Box top{0, 0, preview::SceneWidth, 30};
    EXPECT_GT(MeanDifference(folder.Frame(reloaded), lastGood, top), 10);
}

// A 32-bit program cannot hold such a file: it is said in words, unread
// (sparse: no disk), and the window goes on.
TEST(LiveCapture, ATextureFarTooLargeIsSaidWithItsSizeAndTheWindowGoesOn)
{
    SKIP_WITHOUT_DISPLAY();
    LiveFolder folder;
    auto program = folder.Start({"--every", "0"});
    ASSERT_TRUE(program->WaitFor("start:")) << program->Output();
    fs::resize_file(folder.Path() / "textures" / "OBJ_RING" / "ring3.png", 700u << 20);
    ASSERT_TRUE(program->WaitFor("reload 1:")) << program->Output();
    EXPECT_TRUE(program->WaitFor("ring3.png: error: is 700 MB (734003200 bytes), more than any picture can need"))
        << program->Output();
    EXPECT_EQ(program->Stop(), 0) << program->Output();
    EXPECT_EQ(program->Output().find("bad_alloc"), std::string::npos) << program->Output();
}

TEST(LiveCapture, ATextureDeletedAndThenRestoredIsDrawnAgain)
{
    SKIP_WITHOUT_DISPLAY();
    LiveFolder folder;
    const fs::path texture = folder.Path() / "textures" / "OBJ_RING" / "ring0.png";
    const std::string bytes = Read(texture);
    auto program = folder.Start({"--every", "0"});
    ASSERT_TRUE(program->WaitFor("start:")) << program->Output();
    fs::remove(texture);
    ASSERT_TRUE(program->WaitFor("reload 1:")) << program->Output();
    WriteFile(texture, bytes);
    ASSERT_TRUE(program->WaitFor("reload 2:")) << program->Output();
    EXPECT_EQ(program->Stop(), 0);
    const std::string output = program->Output();
    const size_t second = output.find("reload 2:");
    EXPECT_NE(output.find("ring0"), std::string::npos) << output;
    EXPECT_LT(output.find("problem:"), second) << output;
    EXPECT_EQ(output.find("problem:", second), std::string::npos) << output;
    const int restored = FrameOfLine(output, "reload 2:");
    ASSERT_GT(restored, 0) << output;
    // Host frame 0 again, with the same art: the same picture as at the start.
    const SoftwareFrame rings = SoftwarePicture(folder, 0);
    for (const preview::ScreenRect& ring : rings.rings)
        EXPECT_EQ(MeanDifference(folder.Frame(restored), folder.Frame(0), BoxOf(ring)), 0);
}

// Started on a folder without its own module, the window runs the one
// beside the program; the modder's build copied in later is the one that
// runs from then on (here a build that faults in Init, which the
// program's own module does not).
TEST(LiveCapture, AModuleCopiedIntoTheFolderLaterIsTheOneThatRuns)
{
    SKIP_WITHOUT_DISPLAY();
    LiveFolder folder;
    fs::remove(folder.Path() / "fliprings.dll");
    auto program = folder.Start({"--every", "0"});
    ASSERT_TRUE(program->WaitFor("start:")) << program->Output();
    fs::copy_file(sim::Module::BinaryFolder() / "fliprings_faulting_module.dll", folder.Path() / "fliprings.dll");
    ASSERT_TRUE(program->WaitFor("reload 1: fliprings.dll changed")) << program->Output();
    EXPECT_EQ(program->Stop(), 0);
    const std::string output = program->Output();
    EXPECT_NE(output.find("faulted in Init (exception 0xC0000005", output.find("reload 1:")), std::string::npos)
        << output;
}

// Sixteen ring frames of 4096 x 4096, each within what the tools read (the
// checker only warns): 1 GiB of pictures, and Direct3D's copies of them do
// not fit beside it in the 32-bit program. The device's failure is a
// problem of the start, said in its words, and the window stays.
TEST(LiveCapture, ArtTooLargeForTheDeviceKeepsTheLastGoodSceneAndSaysSo)
{
    SKIP_WITHOUT_DISPLAY();
    LiveFolder folder;
    const fs::path rings = folder.Path() / "textures" / "OBJ_RING", staging = folder.Path() / "staging";
    fs::copy(rings, folder.Path() / "rings-before", fs::copy_options::recursive);
    const std::string large = base::EncodePng(Image(4096, 4096, {230, 160, 40, 255}));
    fs::create_directories(staging);
    auto program = folder.Start({"--every", "0"});
    ASSERT_TRUE(program->WaitFor("start:")) << program->Output();
    // Saved all at once, as an import does.
    for (int i = 0; i < 16; ++i)
        WriteFile(staging / ("ring" + std::to_string(i) + ".png"), large);
    for (int i = 0; i < 16; ++i)
        fs::rename(staging / ("ring" + std::to_string(i) + ".png"), rings / ("ring" + std::to_string(i) + ".png"));
    ASSERT_TRUE(program->WaitFor("reload 1:")) << program->Output();
    for (const auto& entry : fs::directory_iterator(folder.Path() / "rings-before"))
        WriteFile(rings / entry.path().filename(), Read(entry.path()));
    ASSERT_TRUE(program->WaitFor("reload 2:", 120000)) << program->Output();
    EXPECT_EQ(program->Stop(), 0);
    const std::string output = program->Output();
    const size_t first = output.find("reload 1:"), second = output.find("reload 2:");
    const size_t said = output.find("(4096 x 4096): Direct3D could not make a texture of it (", first);
    EXPECT_LT(said, second) << output;
    EXPECT_LT(output.find("the last good scene stays on show", first), second) << output;
    EXPECT_EQ(output.find("problem:", second), std::string::npos) << output;
    const int mended = FrameOfLine(output, "reload 2:");
    ASSERT_GT(mended, 0) << output;
    const Image backdrop = preview::SceneBackdrop(preview::SceneCamera(preview::SceneWidth, preview::SceneHeight));
    for (const Box& box : HighRingBoxes(30))
        EXPECT_GT(CoveredPixels(folder.Frame(mended), backdrop, box), 20) << "a ring is drawn";
}

// A modder's build that goes wrong (tests/d3d8/faulting_module.cpp): the
// word its "misbehave" file holds, or what FLIPRINGS_TEST_LOAD says to its
// load-time code.
struct BadModule {
    const char* what;
    const char* module;
    const char* misbehave;  // null: none
    const char* atLoad;     // null: nothing
    const char* words;
};

// FLIPRINGS_TEST_LOAD for the programs started meanwhile.
struct LoadTimeWord {
    explicit LoadTimeWord(const char* word) { SetEnvironmentVariableA("FLIPRINGS_TEST_LOAD", word); }
    ~LoadTimeWord() { SetEnvironmentVariableA("FLIPRINGS_TEST_LOAD", nullptr); }
};

// The package's folder with the bad module as its own.
void PutBadModule(const LiveFolder& folder, const BadModule& bad)
{
    fs::copy_file(folder.Path() / "fliprings.dll", folder.Path() / "fliprings-inner.dll");
    fs::copy_file(sim::Module::BinaryFolder() / bad.module, folder.Path() / "fliprings.dll",
                  fs::copy_options::overwrite_existing);
    if (bad.misbehave)
        WriteFile(folder.Path() / "misbehave", bad.misbehave);
}

// The modder mends the build, copying the good one over it: the window is
// still there, takes it, and the scene it starts draws every ring.
void ExpectTheMendedBuildToRun(const LiveFolder& folder, LiveProgram& program, const std::string& good)
{
    WriteFile(folder.Path() / "fliprings.dll", good);
    ASSERT_TRUE(program.WaitFor("reload 1: fliprings.dll changed")) << program.Output();
    EXPECT_EQ(program.Stop(), 0);
    const std::string output = program.Output();
    EXPECT_EQ(output.find("problem:", output.find("reload 1:")), std::string::npos) << output;
    const int mended = FrameOfLine(output, "reload 1:");
    ASSERT_GT(mended, 0) << output;
    const Image backdrop = preview::SceneBackdrop(preview::SceneCamera(preview::SceneWidth, preview::SceneHeight));
    for (const Box& box : HighRingBoxes(30))
        EXPECT_GT(CoveredPixels(folder.Frame(mended), backdrop, box), 20) << "a ring is drawn";
}

void ExpectAStartThatFailsInWords(const BadModule& bad)
{
    SCOPED_TRACE(bad.what);
    LiveFolder folder;
    const std::string good = Read(folder.Path() / "fliprings.dll");
    PutBadModule(folder, bad);
    std::unique_ptr<LiveProgram> program;
    {
        const LoadTimeWord load(bad.atLoad);
        program = folder.Start({"--every", "0"});
    }
    ASSERT_TRUE(program->WaitFor("  no good scene yet")) << program->Output();
    const std::string output = program->Output();
    EXPECT_NE(output.find("problem: "), std::string::npos) << output;
    EXPECT_NE(output.find(bad.words, output.find("start: ")), std::string::npos) << output;
    ExpectTheMendedBuildToRun(folder, *program, good);
    // Below the words, the scene as it starts: its backdrop, nothing of the
    // module drawn.
    const Image backdrop = preview::SceneBackdrop(preview::SceneCamera(preview::SceneWidth, preview::SceneHeight));
    EXPECT_LT(MeanDifference(folder.Frame(0), backdrop, {0, 200, preview::SceneWidth, preview::SceneHeight}), 1);
}

TEST(LiveCapture, TheWindowOutlivesAModuleThatGoesWrongInInit)
{
    SKIP_WITHOUT_DISPLAY();
    const char* faulting = "fliprings_faulting_module.dll";
    for (const BadModule& bad :
         {BadModule{"faults", faulting, nullptr, nullptr, "The module fliprings.dll faulted in Init (exception 0xC0000005"},
          BadModule{"hangs", faulting, "hang", nullptr, "The module fliprings.dll did not return from Init within 4 s"},
          // Its runtime ends an exception nothing catches with abort().
          BadModule{"throws", faulting, "throw", nullptr, "The module fliprings.dll called abort() in Init (its C++"},
          BadModule{"calls abort()", faulting, "abort", nullptr, "The module fliprings.dll called abort() in Init"},
          BadModule{"lets a C++ exception of Microsoft's runtime escape", faulting, "escape", nullptr,
                    "The module fliprings.dll let an exception escape from Init (exception 0xE06D7363 at 0x"},
          // Another mod's module, or an Init exported under a decorated
          // name (Init@8, a C++ name).
          BadModule{"has no Init", "other_mod.dll", nullptr, nullptr, "exports no Init"}})
        ExpectAStartThatFailsInWords(bad);
}

// Its DllMain and static constructors run inside the system's loader, which
// every later load needs: the next good build loads all the same.
TEST(LiveCapture, TheWindowOutlivesAModuleWhoseLoadTimeCodeGoesWrong)
{
    SKIP_WITHOUT_DISPLAY();
    const char* faulting = "fliprings_faulting_module.dll";
    const std::string cannot = "The scene cannot start: cannot load ";
    for (const BadModule& bad :
         {BadModule{"never returns", faulting, nullptr, "hang", "it did not return from DllMain or a static constructor within 4 s"},
          BadModule{"waits for good in the system", faulting, nullptr, "wait",
                    "it did not return from DllMain or a static constructor within 4 s"},
          BadModule{"calls abort()", faulting, nullptr, "abort", "it called abort() in DllMain or a static constructor"},
          BadModule{"faults", faulting, nullptr, "fault",
                    "it faulted in DllMain or a static constructor (exception 0xC0000005 at 0x"}})
        ExpectAStartThatFailsInWords(bad);
}

// A module that raises a warning or an exception and handles it itself
// starts as any other: only what it leaves unhandled is its fault.
TEST(LiveCapture, WhatTheModuleHandlesItselfIsNoProblem)
{
    SKIP_WITHOUT_DISPLAY();
    for (const char* misbehave : {"handled-warning", "handled-exception"}) {
        SCOPED_TRACE(misbehave);
        LiveFolder folder;
        PutBadModule(folder, {misbehave, "fliprings_faulting_module.dll", misbehave, nullptr, ""});
        auto program = folder.Start({"--frames", "3"});
        EXPECT_EQ(program->Wait(), 0) << program->Output();
        EXPECT_NE(program->Output().find("start: "), std::string::npos) << program->Output();
        EXPECT_EQ(program->Output().find("problem:"), std::string::npos) << program->Output();
    }
}

// After a good start, its first ring display routine goes wrong at its
// 20th call: the frame it broke off in is not shown, the last good one
// stays with the words over it, and the next good build runs.
TEST(LiveCapture, TheWindowOutlivesAModuleThatGoesWrongInItsDisplayRoutines)
{
    SKIP_WITHOUT_DISPLAY();
    const char* faulting = "fliprings_faulting_module.dll";
    const std::string in = " in its display routines at host frame ";
    for (const BadModule& bad :
         {BadModule{"throws", faulting, "display-throw", nullptr, "The module fliprings.dll called abort()"},
          BadModule{"calls abort()", faulting, "display-abort", nullptr, "The module fliprings.dll called abort()"},
          BadModule{"faults", faulting, "display-fault", nullptr, "The module fliprings.dll faulted"}}) {
        SCOPED_TRACE(bad.what);
        LiveFolder folder;
        const std::string good = Read(folder.Path() / "fliprings.dll");
        PutBadModule(folder, bad);
        auto program = folder.Start({});
        ASSERT_TRUE(program->WaitFor("the last good scene stays on show")) << program->Output();
        const std::string output = program->Output();
        std::smatch match;
        ASSERT_TRUE(std::regex_search(output, match, std::regex(R"(the module broke off at host frame (\d+):)")))
            << output;
        const int broke = std::stoi(match[1]);  // the first start's host frames are its captured frames
        ASSERT_GT(broke, 3) << output;
        EXPECT_NE(output.find(bad.words + in + std::to_string(broke)), std::string::npos) << output;
        EXPECT_EQ(output.find("problem:"), output.find("problem:", output.find("broke off"))) << output;
        const fs::path later = folder.capture / FrameFile(broke + 6);
        for (int i = 0; i < 3000 && !fs::exists(later); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ExpectTheMendedBuildToRun(folder, *program, good);

        // Below the words, the last good frame, unmoved.
        const Box lower{0, 200, preview::SceneWidth, preview::SceneHeight};
        const Image lastGood = folder.Frame(broke - 1);
        for (int frame : {broke, broke + 5})
            EXPECT_EQ(MeanDifference(folder.Frame(frame), lastGood, lower), 0) << "frame " << frame;
        EXPECT_GT(MeanDifference(folder.Frame(broke - 3), lastGood, lower), 0) << "the scene was not moving";
        const Box top{0, 0, preview::SceneWidth, 30};
        EXPECT_GT(MeanDifference(folder.Frame(broke), lastGood, top), 10) << "the words over it";
        // The status line's start, the last good frame's own (its end adds
        // that it is the last good scene).
        const Box status{0, preview::SceneHeight, 360, preview::SceneHeight + live::StatusHeight};
        EXPECT_EQ(MeanDifference(folder.Frame(broke), lastGood, status), 0) << "the status line";
    }
}

// A script gives the run its frames, or says quit: the end of its input
// (NUL, a pipe closed at once) does not cut the frames short, and a line
// it does not know is refused in words.
TEST(LiveCapture, ARunDrawsItsFramesWhateverItsInputAndEndsAtQuit)
{
    SKIP_WITHOUT_DISPLAY();
    for (const auto& [what, input] : {std::pair{"NUL", live_program::Input::Nul},
                                      std::pair{"a pipe closed at once", live_program::Input::ClosedPipe}}) {
        SCOPED_TRACE(what);
        LiveFolder folder;
        auto program = folder.Start({"--frames", "30", "--every", "0"}, input);
        EXPECT_EQ(program->Wait(), 0) << program->Output();
        EXPECT_NE(program->Output().find("stopped after 30 frames in "), std::string::npos) << program->Output();
    }
    LiveFolder folder;
    auto program = folder.Start({"--frames", "100000", "--every", "0"});
    ASSERT_TRUE(program->WaitFor("start:")) << program->Output();
    program->Write("hello\n");
    ASSERT_TRUE(program->WaitFor("refused: unknown command")) << program->Output();
    program->Write("quit\n");
    EXPECT_EQ(program->Wait(), 0) << program->Output();
    EXPECT_NE(program->Output().find("stopped after "), std::string::npos) << program->Output();
    EXPECT_EQ(program->Output().find("stopped after 100000 frames"), std::string::npos) << program->Output();
}

}  // namespace
