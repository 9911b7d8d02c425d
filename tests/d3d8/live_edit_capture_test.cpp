// The built fliprings-live.exe driven by a script on its standard input, as
// a modder's changes drive it: a set that doubles the rings' scale doubles
// their height in the next captured frame, at the same host frame, with
// only that line of the file changed; a value the checker calls an error
// refused and the file unchanged; a warning value written and its warning
// said; undo after several changes giving back the file byte for byte; a
// save from a text editor between two sets kept; the release zip packed
// without the working files, and refused while the checker finds an error;
// a last line without a line end answered too.
#include "tests/d3d8/live_capture.h"
#include "tests/testbed/start_program.h"
#include "tests/testbed/unzip.h"
#include "tests/unit/art/coin_art.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <thread>

namespace {

using namespace live_capture;

// The rows of the box in which the picture differs clearly from the
// backdrop: a ring's height.
int CoveredRows(const Image& image, const Image& backdrop, Box box)
{
    int rows = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, image.height); ++y)
        rows += CoveredPixels(image, backdrop, {box.left, y, box.right, y + 1}) > 0;
    return rows;
}

// A line as the program writes it: its output is text, each line ended by CR LF.
std::string Said(std::string text)
{
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\r\n");
    return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at == std::string::npos)
        throw std::runtime_error("no " + from);
    return text.replace(at, from.size(), to);
}

TEST(LiveEditCapture, ASetOfTwiceTheScaleDrawsTheRingsTwiceAsHighAtTheSameHostFrame)
{
    SKIP_WITHOUT_DISPLAY();
    LiveFolder folder;
    const fs::path sprite = folder.Path() / "system" / "sprite.ini";
    const std::string original = Read(sprite);
    auto program = folder.Start({});
    ASSERT_TRUE(program->WaitFor("start:")) << program->Output();
    for (int i = 0; i < 3000 && !fs::exists(folder.capture / "00008.png"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    program->Write("set system\\sprite.ini Object SpriteScale 0.6\n");
    ASSERT_TRUE(program->WaitFor("reload 1:")) << program->Output();
    EXPECT_EQ(program->Stop(), 0);
    const std::string output = program->Output();
    const std::string shown = folder.folder.InitPath() + "\\system\\sprite.ini";
    EXPECT_NE(output.find(Said("\nok " + shown + ":12: SpriteScale=0.3 -> SpriteScale=0.6; the original is kept as " +
                               shown + ".bak\n")),
              std::string::npos)
        << output;
    EXPECT_EQ(Read(sprite), Replaced(original, "SpriteScale=0.3", "SpriteScale=0.6")) << "that line alone";

    std::smatch match;
    ASSERT_TRUE(std::regex_search(output, match,
                                  std::regex(R"(reload 1: system.sprite\.ini changed: [^\n]*\(host frame (\d+) in (\d{5})\.png)")))
        << output;
    const int hostFrame = std::stoi(match[1]), reloaded = std::stoi(match[2]);
    EXPECT_GT(hostFrame, 0) << "the scene sought to the frame it showed";
    const Image backdrop = preview::SceneBackdrop(preview::SceneCamera(preview::SceneWidth, preview::SceneHeight));
    // The frame before the change showed the same host frame.
    const Image before = folder.Frame(reloaded - 1), after = folder.Frame(reloaded);
    for (const Box& box : HighRingBoxes(60)) {
        SCOPED_TRACE("ring at x " + std::to_string(box.left));
        const int low = CoveredRows(before, backdrop, box), high = CoveredRows(after, backdrop, box);
        ASSERT_GT(low, 10);
        const double ratio = static_cast<double>(high) / low;
        EXPECT_GT(ratio, 1.8);
        EXPECT_LT(ratio, 2.2);
    }
}

TEST(LiveEditCapture, AScriptsChangesAreCheckedWrittenUndoneAndKeepASaveFromOutside)
{
    SKIP_WITHOUT_DISPLAY();
    LiveFolder folder;
    const fs::path sprite = folder.Path() / "system" / "sprite.ini";
    const std::string original = Read(sprite);
    const std::string shown = folder.folder.InitPath() + "\\system\\sprite.ini";
    auto program = folder.Start({"--every", "0"});
    ASSERT_TRUE(program->WaitFor("start:")) << program->Output();
    // Each answer a line of its own, said at once, after what was said before.
    const auto answer = [&](const std::string& command, const std::string& said) {
        const size_t before = program->Output().size();  // after the CR LF of the last line
        program->Write(command + "\n");
        const std::string line = Said("\n" + said);
        for (int i = 0; i < 3000 && program->Output().find(line, before - 2) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_NE(program->Output().find(line, before - 2), std::string::npos) << command << "\n" << program->Output();
    };

    answer("set system\\sprite.ini Object SpriteScale 0.6", "ok " + shown + ":12: ");
    answer("set system\\sprite.ini Object ColorR 0.5", "ok " + shown + ":16: ColorR=1.0 -> ColorR=0.5\n");
    answer("set config.ini Sprite Options filter 1", "ok " + folder.folder.InitPath() + "\\config.ini:4: ");
    for (int i = 0; i < 3; ++i)
        answer("undo", "ok undone: " + std::string(i == 0 ? folder.folder.InitPath() + "\\config.ini" : shown) +
                           (i == 0 ? ":4: filter=1 -> filter=0\n" : i == 1 ? ":16: " : ":12: "));
    EXPECT_EQ(Read(sprite), original) << "byte for byte";
    EXPECT_EQ(Read(folder.Path() / "config.ini"), Read(BuiltPackageFolder / "config.ini"));

    answer("set system\\sprite.ini Object SpriteScale big",
           "refused: " + shown + ":12: error: SpriteScale: \"big\": invalid stof argument; start-up stops, and the"
                                 " game keeps its own rings; " + shown + " is left as it was\n");
    EXPECT_EQ(Read(sprite), original);
    answer("set system\\sprite.ini Object SpriteScale 0,5",
           "ok " + shown + ":12: SpriteScale=0.3 -> SpriteScale=0,5; " + shown +
               ":12: warning: SpriteScale: \"0,5\" is read as 0 (\",5\" is ignored)");

    // Saved from a text editor, and seen; then a change in the window. The
    // save comes after the window's start of its own change, or that start
    // may take it in (a busy machine holds the window between its answer
    // and its look at the folder), and no reload of its own would name it.
    ASSERT_TRUE(program->WaitFor("reload 7: ")) << program->Output();
    const std::string saved = Replaced(Read(sprite), "Size=16", "Size=24");
    WriteFile(sprite, saved);
    // Seven reloads were the window's own changes, the refused one none.
    ASSERT_TRUE(program->WaitFor("reload 8: system\\sprite.ini changed")) << program->Output();
    answer("set system\\sprite.ini Object ColorR 0.5", "ok " + shown + ":16: ColorR=1.0 -> ColorR=0.5\n");
    EXPECT_EQ(Read(sprite), Replaced(saved, "ColorR=1.0", "ColorR=0.5")) << "the save from outside kept";
    answer("hello", "refused: unknown command\n");

    // The release zip: none of the working files the window and the import
    // leave (the .bak of its first write, a screenshot, earlier art kept).
    WriteFile(folder.Path() / "live-screenshot-7.png", Read(folder.Path() / "textures" / "OBJ_RING" / "ring0.png"));
    WriteFile(folder.Path() / "backup" / "OBJ_RING.1" / "ring0.png", "earlier art");
    const fs::path zip = folder.Path().parent_path() / "fliprings.zip";
    answer("pack", "ok packed " + base::NarrowName(zip) + ": ");
    std::vector<testbed::ZipEntry> entries;
    std::string error;
    ASSERT_TRUE(testbed::ReadZip(zip, entries, error)) << error;
    EXPECT_GT(entries.size(), 20u);
    for (const char* working : {".bak", "screenshot", "backup/"})
        EXPECT_TRUE(std::none_of(entries.begin(), entries.end(),
                                 [&](const testbed::ZipEntry& entry) { return entry.name.find(working) != std::string::npos; }))
            << working;
    WriteFile(sprite, Replaced(Read(sprite), "SpriteScale=0,5", "SpriteScale=big"));
    answer("pack", "refused: nothing packed: the checker finds an error, and a player would get the mod so: " + shown +
                       ":12: error: SpriteScale: \"big\"");

    // The script's last line without a line end, as many editors save one:
    // a command too, answered before the end of the input ends the run.
    program->Write("set system\\sprite.ini Object ColorG 0.5");
    program->CloseInput();
    EXPECT_EQ(program->Wait(), 0);
    EXPECT_NE(program->Output().find(Said("\nok " + shown + ":18: ColorG=1.0 -> ColorG=0.5")), std::string::npos)
        << program->Output();
}

// A strip of four square frames of one colour each, `shade` apart.
std::string Strip(int shade)
{
    Image strip(4 * 64, 64, {0, 0, 0, 0});
    for (int frame = 0; frame < 4; ++frame)
        for (int y = 16; y < 48; ++y)
            for (int x = 16; x < 48; ++x)
                strip.At(frame * 64 + x, y) = {static_cast<uint8_t>(40 * frame + shade), 180, 60, 255};
    return base::EncodePng(strip);
}

// The art program imports into the folder while the window follows it:
// each import's moves of the archive's folder go through, and the window
// starts again from the art once in, never from the import's working files.
TEST(LiveEditCapture, TheArtProgramsImportsSucceedWhileTheWindowRuns)
{
    SKIP_WITHOUT_DISPLAY();
    LiveFolder folder;
    auto program = folder.Start({"--every", "0"});
    ASSERT_TRUE(program->WaitFor("start:")) << program->Output();
    const fs::path art = folder.Path().parent_path() / "strip.png";
    const fs::path output = folder.Path().parent_path() / "art-output.txt";
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        WriteFile(art, Strip(i));
        const HANDLE out = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
        SetHandleInformation(out, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        void* art_program = testbed::StartProgram(sim::Module::BinaryFolder() / "fliprings-art.exe",
                                                  {"import", base::NarrowName(art), folder.folder.InitPath()}, {},
                                                  nullptr, out);
        WaitForSingleObject(art_program, 60000);
        DWORD status = 99;
        GetExitCodeProcess(art_program, &status);
        CloseHandle(art_program);
        CloseHandle(out);
        EXPECT_EQ(status, 0u) << Read(output);
        const std::string reload = "reload " + std::to_string(i + 1) + ": ";
        EXPECT_TRUE(program->WaitFor(reload)) << program->Output();
    }
    EXPECT_EQ(program->Stop(), 0);
    const std::string said = program->Output();
    EXPECT_EQ(said.find(".importing"), std::string::npos) << said;
    EXPECT_EQ(said.find("backup"), std::string::npos) << said;
    EXPECT_EQ(said.find("problem:"), std::string::npos) << said;
}

// An optimised GIF dropped into the effect by a script: its frames in, in
// order, with its TextureCount and FrameIncrement; undo brings the old art
// and its settings back, and a restore of the GIF's art, listed first,
// brings that.
TEST(LiveEditCapture, ADroppedGifComesInInOrderAndUndoAndRestoreBringArtAndSettingsBack)
{
    SKIP_WITHOUT_DISPLAY();
    LiveFolder folder;
    const fs::path sprite = folder.Path() / "system" / "sprite.ini";
    const fs::path effect = folder.Path() / "textures" / "EFF_RING";
    const std::string original = Read(sprite), index = Read(effect / "index.txt");
    const std::vector<uint8_t> gif = arttest::CoinGif(5, arttest::CoinGifForm::OptimisedOnWhite);
    const fs::path coin = folder.Path().parent_path() / "Coin spin.gif";
    WriteFile(coin, std::string(gif.begin(), gif.end()));
    auto program = folder.Start({"--every", "0"});
    ASSERT_TRUE(program->WaitFor("start:")) << program->Output();
    const auto answer = [&](const std::string& command, const std::string& said, int reload) {
        program->Write(command + "\n");
        EXPECT_TRUE(program->WaitFor("reload " + std::to_string(reload) + ": ")) << command << "\n" << program->Output();
        EXPECT_NE(program->Output().find(Said("\n" + said)), std::string::npos) << command << "\n" << program->Output();
    };

    answer("drop " + base::NarrowName(coin) + " EFF_RING", "ok imported an animated GIF of 12 frames", 1);
    const std::string imported = Read(effect / "index.txt");
    for (int frame = 0; frame < arttest::CoinFrames; ++frame) {
        const std::string name = "eff_ring" + std::to_string(frame) + ".png";
        EXPECT_NE(imported.find("," + name), std::string::npos) << imported;
        // Each texture is the GIF's frame of the same number.
        base::Image texture;
        std::string error;
        ASSERT_TRUE(base::LoadPng(effect / name, texture, error)) << error;
        const base::Image frameImage = arttest::CoinFrame(frame, 64);
        int differing = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                differing += (texture.At(x, y).a > 127) != (frameImage.At(x, y).a > 127);
        EXPECT_LT(differing, 64 * 64 / 50) << name;
    }
    const std::string withGif = Read(sprite);
    EXPECT_NE(withGif.find("TextureCount=12"), std::string::npos) << withGif;
    EXPECT_NE(withGif.find("FrameIncrement=3"), std::string::npos) << "5 hundredths a frame: 3 host frames\n" << withGif;

    answer("undo", "ok undone: ", 2);
    EXPECT_EQ(Read(effect / "index.txt"), index);
    EXPECT_EQ(Read(sprite), original) << "the settings byte for byte";

    program->Write("list\n");
    ASSERT_TRUE(program->WaitFor(" backups in ")) << program->Output();
    EXPECT_NE(program->Output().find("; 2 EFF_RING 12 frames, kept "), std::string::npos) << program->Output();
    answer("restore 2", "ok restored backup 2 ", 3);
    EXPECT_EQ(Read(effect / "index.txt"), imported);
    EXPECT_EQ(Read(sprite), withGif);
    EXPECT_EQ(program->Stop(), 0);
    EXPECT_EQ(program->Output().find("problem:"), std::string::npos) << program->Output();
}

}  // namespace
