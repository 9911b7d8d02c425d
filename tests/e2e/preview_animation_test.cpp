// The preview's animation with the loaded module, read back from the GIF
// file it writes: each ring shows the texture of its host frame, changing
// exactly at the FrameIncrement boundaries and wrapping at TextureCount;
// the effect plays its frames and is gone from the frame after it retires;
// the ring the host does not see is never drawn; and the file's timing is
// the host's 60 frames a second, rounded to GIF's hundredths, with no frame
// shorter than two hundredths.
#include "base/image/gif.h"
#include "base/image/png.h"
#include "preview/animation.h"
#include "preview/picture.h"
#include "preview/scene.h"
#include "sim/loader/module.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using base::Image;
using preview::RingSlot;
using base::Rgba;

// Solid textures, one colour a frame, listed through each archive's
// index.txt under names of their own.
const std::vector<Rgba> RingColours = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
const std::vector<Rgba> EffectColours = {{255, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}, {255, 128, 0, 255}};

void WriteArchive(const testbed::ModFolder& folder, const std::string& archive, const std::vector<Rgba>& colours)
{
    const auto directory = folder.Path() / "textures" / archive;
    std::filesystem::create_directories(directory);
    std::string index;
    for (size_t i = 0; i < colours.size(); ++i) {
        const std::string file = "solid_" + std::to_string(i) + ".png";
        std::string error;
        ASSERT_TRUE(base::SavePng(directory / file, Image(16, 16, colours[i]), error)) << error;
        index += std::to_string(990000 + i) + "," + file + "\r\n";
    }
    folder.Write("textures/" + archive + "/index.txt", index);
}

struct Played {
    testbed::ModFolder folder;
    preview::SceneRun run;
    preview::Animation animation;
    std::vector<Image> frames;    // as a viewer shows them
    std::vector<int> delays;      // milliseconds, as the file says
    std::vector<int> startsMs;    // when each frame starts
    std::vector<int> hostFrames;  // the host frame each starts at, from its time

    explicit Played(const std::string& sprite)
    {
        folder.Write("config.ini", "[Sprite Options]\nfilter=0\n");
        folder.Write("system/sprite.ini", sprite);
        WriteArchive(folder, "OBJ_RING", RingColours);
        WriteArchive(folder, "EFF_RING", EffectColours);
        run = preview::PlayScene(folder.ToolPath(), sim::Module::ShippedName());
        preview::TextureBank textures(folder.ToolPath(), run.archives);
        animation = preview::ComposeAnimation(run, textures);
        std::string error;
        base::GifFrames gif;
        EXPECT_TRUE(base::DecodeGif(
            std::string_view(reinterpret_cast<const char*>(animation.file.data()), animation.file.size()), gif, error))
            << error;
        frames = gif.frames;
        delays = gif.delaysMs;
        int at = 0;
        for (int delay : delays) {
            startsMs.push_back(at);
            // 60 host frames a second: a host frame every 16.67 ms.
            hostFrames.push_back(static_cast<int>(std::lround(at * preview::HostFramesPerSecond / 1000.0)));
            at += delay;
        }
    }
};

// Which of `colours` the pixel at `point` of the scene shows; -1 for none.
int ColourAt(const Image& frame, sim::Vec3 point, const std::vector<Rgba>& colours)
{
    float x, y, depth;
    EXPECT_TRUE(preview::SceneCamera(preview::SceneWidth, preview::SceneHeight).Project(point, x, y, depth));
    const Rgba p = frame.At(static_cast<int>(x), static_cast<int>(y));
    for (size_t i = 0; i < colours.size(); ++i)
        if (std::abs(p.r - colours[i].r) + std::abs(p.g - colours[i].g) + std::abs(p.b - colours[i].b) < 24)
            return static_cast<int>(i);
    return -1;
}

const char Rings3By5[] = "[Object]\nTextureCount=3\nFrameIncrement=5\n";

TEST(PreviewAnimation, EachRingShowsTheTextureOfItsHostFrame)
{
    const Played played(Rings3By5);
    ASSERT_EQ(played.frames.size(), played.animation.starts.size());
    EXPECT_EQ(played.hostFrames, played.animation.starts);
    // 15 host frames a cycle: 120 of them, eight whole cycles, two seconds.
    EXPECT_EQ(played.animation.hostFrames, 120);
    for (int boundary = 0; boundary < 120; boundary += 5)
        EXPECT_NE(std::find(played.hostFrames.begin(), played.hostFrames.end(), boundary), played.hostFrames.end())
            << "no frame starts at host frame " << boundary;
    std::vector<int> shown;
    for (size_t i = 0; i < played.frames.size(); ++i) {
        SCOPED_TRACE(played.hostFrames[i]);
        const int expected = played.hostFrames[i] / 5 % 3;
        for (const RingSlot& slot : preview::SceneSlots()) {
            if (slot.kind == RingSlot::Kind::Ring) {
                EXPECT_EQ(ColourAt(played.frames[i], slot.position, RingColours), expected);
            }
        }
        if (shown.empty() || shown.back() != expected)
            shown.push_back(expected);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
}

TEST(PreviewAnimation, TheEffectPlaysItsFramesAndIsGoneFromTheFrameAfterItRetires)
{
    const Played played(Rings3By5);
    ASSERT_TRUE(played.run.effectRetired);
    const int retired = played.run.effectStrip.back().hostFrame;
    EXPECT_EQ(retired, 12);  // the effect's twelve calls at the default speed, then the one that retires it
    const sim::Vec3 effect = [] {
        for (const RingSlot& slot : preview::SceneSlots())
            if (slot.kind == RingSlot::Kind::Collected)
                return slot.position;
        return sim::Vec3{};
    }();
    EXPECT_NE(std::find(played.hostFrames.begin(), played.hostFrames.end(), retired), played.hostFrames.end());
    const int calls[] = {0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3};  // the frame drawn at each call
    for (size_t i = 0; i < played.frames.size(); ++i) {
        SCOPED_TRACE(played.hostFrames[i]);
        const int host = played.hostFrames[i];
        EXPECT_EQ(ColourAt(played.frames[i], effect, EffectColours), host < retired ? calls[host] : -1);
    }
}

TEST(PreviewAnimation, TheRingTheHostDoesNotSeeIsNeverDrawn)
{
    const Played played(Rings3By5);
    const preview::Camera camera = preview::SceneCamera(preview::SceneWidth, preview::SceneHeight);
    const Image backdrop = preview::SceneBackdrop(camera);
    for (const RingSlot& slot : preview::SceneSlots()) {
        if (slot.kind != RingSlot::Kind::Hidden)
            continue;
        float x, y, depth;
        ASSERT_TRUE(camera.Project(slot.position, x, y, depth));
        const int reach = static_cast<int>(8 * 0.3f * 1.5f * camera.Focal() / depth);
        for (size_t i = 0; i < played.frames.size(); ++i) {
            SCOPED_TRACE(played.hostFrames[i]);
            int far = 0;
            for (int py = static_cast<int>(y) - reach; py <= static_cast<int>(y) + reach; ++py)
                for (int px = static_cast<int>(x) - reach; px <= static_cast<int>(x) + reach; ++px) {
                    const Rgba a = played.frames[i].At(px, py), b = backdrop.At(px, py);
                    far += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
                }
            EXPECT_EQ(far, 0);
        }
    }
}

// What README says: each frame starts at its host frame's time (60 a
// second) to the nearest hundredth, no frame is shown for less than two
// hundredths, and the whole lasts as long as the host frames it spans.
TEST(PreviewAnimation, TheTimingInTheFileIsTheHostsRoundedToHundredths)
{
    struct Case {
        const char* name;
        const char* sprite;
        int hostFrames;
        int totalMs;
    } cases[] = {
        {"the defaults: 24 host frames a cycle", "", 120, 2000},
        {"a long cycle: 7 x 13 host frames", "[Object]\nTextureCount=7\nFrameIncrement=13\n", 182, 3030},
        {"a change every host frame", "[Object]\nTextureCount=3\nFrameIncrement=1\n[Effect]\nFrameIncrement=1\n", 120,
         2000},
        // The last change, at host frame 121 (2.02 s), comes a hundredth
        // before the end (2.03 s): it waits, or the last frame would be short.
        {"a change a hundredth before the end", "[Object]\nTextureCount=61\nFrameIncrement=1\n", 122, 2030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played(c.sprite);
        EXPECT_EQ(played.animation.hostFrames, c.hostFrames);
        int total = 0;
        for (size_t i = 0; i < played.delays.size(); ++i) {
            EXPECT_GE(played.delays[i], 20);
            EXPECT_EQ(played.startsMs[i], std::lround(played.hostFrames[i] * 1000.0 / 60 / 10) * 10);
            total += played.delays[i];
        }
        EXPECT_EQ(total, c.totalMs);
        EXPECT_EQ(played.animation.starts, played.hostFrames);
    }
}

TEST(PreviewAnimation, TheSameFolderGivesTheSameFile)
{
    const Played played(Rings3By5);
    preview::TextureBank textures(played.folder.ToolPath(), played.run.archives);
    EXPECT_EQ(preview::ComposeAnimation(played.run, textures).file, played.animation.file);
}

}  // namespace
