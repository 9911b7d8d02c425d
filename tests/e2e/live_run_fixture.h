// The live run without the window, for its tests: the package's folder
// played through the loaded module, drawn on a fake device and driven by a
// fake platform whose clock moves 10 ms with each frame shown.
#pragma once

#include "base/files/narrow_path.h"
#include "base/image/png.h"
#include "live/live_run.h"
#include "sim/d3d8/d3d8_interface.h"
#include "tests/e2e/live_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace live_run_fixture {

namespace fs = std::filesystem;
namespace d3d8 = sim::d3d8;
using live::InputEvent;
using live_folder::LiveFolder;

constexpr int64_t FrameMs = 10;

// The device and the platform, recording what the run asks of them.
struct FakeWindow {
    // The platform.
    int64_t clock = 1000;
    std::vector<std::string> said;
    int inputWatched = 0;
    std::function<bool()> folderChanged;  // the system's word; none: never said
    // Called once for each frame, as it begins, with the events to give.
    std::function<void(int frame, std::vector<InputEvent>& events)> atFrame;
    const live::LiveRun* run = nullptr;
    int framePumped = -1;

    // The device.
    uint32_t stageFilter = d3d8::FilterPoint;  // as the module's draw pass set it
    int refuseNext = 0;                        // textures the device cannot make, from the next one on
    std::map<const base::Image*, bool> textures;
    struct Quad {
        live::ScreenQuad quad;
        uint32_t filter;
    };
    std::vector<Quad> quads;  // of the latest scene
    int scenesDrawn = 0, scenesKept = 0, backdrops = 0, shows = 0;
    int keptAtShow = -1;  // the show whose picture keepShown kept; -1: none
    live::Composition shown;  // its pictures as pointers no longer held
    bool problemsShown = false;

    live::DeviceCalls Device()
    {
        live::DeviceCalls calls;
        calls.textureOf = [this](const base::Image& image, std::string* error) -> void* {
            auto found = textures.find(&image);
            if (found == textures.end()) {
                found = textures.emplace(&image, refuseNext <= 0).first;
                --refuseNext;
            }
            if (!found->second && error)
                *error = "out of video memory";
            return found->second ? const_cast<base::Image*>(&image) : nullptr;
        };
        calls.forgetTextures = [this] { textures.clear(); };
        calls.beginScene = [this] {
            ++scenesDrawn;
            quads.clear();
        };
        calls.drawBackdrop = [this](const base::Image&) { ++backdrops; };
        calls.drawQuad = [this](void*, const live::ScreenQuad& quad, uint32_t filter) {
            quads.push_back({quad, filter});
        };
        calls.endScene = [this](bool keep) { scenesKept += keep; };
        calls.keepShown = [this] { keptAtShow = shows; };
        calls.show = [this](const live::Composition& composition) {
            ++shows;
            clock += FrameMs;
            shown = composition;
            problemsShown = composition.problems != nullptr;
        };
        // The back buffer tells which show it is of.
        calls.readBack = [this] { return base::Image(4, 2, {static_cast<uint8_t>(shows), 0, 0, 255}); };
        calls.present = [] {};
        calls.stageFilter = [this] { return stageFilter; };
        return calls;
    }

    live::PlatformCalls Platform()
    {
        live::PlatformCalls platform;
        platform.nowMs = [this] { return clock; };
        platform.memoryInUseMiB = [] { return 12.5; };
        platform.say = [this](const std::string& line) { said.push_back(line); };
        platform.pump = [this](std::vector<InputEvent>& events) {
            if (run && atFrame && run->FramesDrawn() != framePumped) {
                framePumped = run->FramesDrawn();
                atFrame(framePumped, events);
            }
        };
        platform.watchInput = [this] { ++inputWatched; };
        platform.folderChanged = [this] { return folderChanged && folderChanged(); };
        platform.sleep = [this](int ms) { clock += ms; };
        return platform;
    }

    // The sprites' quads of the latest scene (a shadow's carry 1/depth).
    std::vector<Quad> Sprites() const
    {
        std::vector<Quad> sprites;
        std::copy_if(quads.begin(), quads.end(), std::back_inserter(sprites),
                     [](const Quad& q) { return q.quad[0].rhw == 1; });
        return sprites;
    }
};

struct LiveRun : testing::Test {
    LiveFolder folder;
    fs::path capture = folder.folder.GameFolder() / "capture";
    FakeWindow window;
    std::unique_ptr<live::LiveRun> run;

    live::Options Options(bool captureMode = false, int frames = 0, int every = 1) const
    {
        live::Options options;
        options.folder = folder.folder.Path();
        options.folderGiven = true;
        if (captureMode)
            options.captureFolder = capture;
        options.frames = frames;
        options.every = every;
        return options;
    }

    live::LiveRun& Start(const live::Options& options)
    {
        run.reset();  // one scene, so one simulated host, at a time
        const base::ShownPath modFolder = base::ModFolderPath(options.folder);
        run = std::make_unique<live::LiveRun>(options, modFolder, live::FolderToFollow(modFolder, options),
                                              window.Device(), window.Platform());
        window.run = run.get();
        return *run;
    }

    // The run gone, and the fake as new.
    void Fresh()
    {
        run.reset();
        window = FakeWindow();
    }

    void Frames(int count, const std::vector<InputEvent>& events = {})
    {
        for (const InputEvent& event : events)
            run->Take(event);
        for (int i = 0; i < count; ++i) {
            run->TakeEvents();
            run->Frame();
        }
    }

    // A save of config.ini, and frames until the run has started again.
    void SaveAndReload()
    {
        const int starts = run->Scenes().Starts();
        folder.folder.Write("config.ini", live_folder::Read(folder.folder.Path() / "config.ini") + "\n");
        window.clock += 600;  // the next look round is due
        for (int i = 0; i < 20 && run->Scenes().Starts() == starts; ++i)
            Frames(1);
        ASSERT_EQ(run->Scenes().Starts(), starts + 1) << "no start again after the save";
    }

    bool StatusStartsWith(const std::string& start) const { return run->StatusLine().rfind(start, 0) == 0; }
    bool StatusHas(const std::string& part) const { return run->StatusLine().find(part) != std::string::npos; }

    // The lines said from the one starting with `start` on.
    std::vector<std::string> LinesFrom(const std::string& start) const
    {
        auto at = std::find_if(window.said.begin(), window.said.end(),
                               [&](const std::string& line) { return line.rfind(start, 0) == 0; });
        return {at, window.said.end()};
    }

    std::vector<std::string> Captured() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(capture))
            names.push_back(base::NarrowName(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

    // The show whose back buffer a written frame holds.
    int ShowOf(const fs::path& file) const
    {
        base::Image image;
        std::string error;
        EXPECT_TRUE(base::LoadPng(file, image, error)) << error;
        return image.pixels.empty() ? -1 : image.At(0, 0).r;
    }
};

}  // namespace live_run_fixture
