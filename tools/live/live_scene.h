// The preview's scene played on and on, one host frame at a time, as the
// live window shows it: the rings of the preview's row (or a field of many,
// for measuring) turning through the host's own redirected display
// routines, and the collected ring's effect, which plays, retires and,
// a moment later, plays again.
//
// Each start is a fresh image of the module: Init runs once per loaded
// module, so the module file is copied under a name of its own and loaded
// from there, the simulated host is laid anew (which overwrites every
// redirection the previous image wrote), and only then is the previous image
// unloaded, since nothing points into it any more.
#pragma once

#include "live/init_guard.h"
#include "preview/textures.h"
#include "sim/host/host.h"
#include "sim/loader/loader.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace live {

// A copy of the module under a new name in a folder of the window's own,
// loaded from there; unloaded and deleted at the end unless kept.
class ModuleImage {
public:
    ModuleImage(const std::filesystem::path& source, const std::filesystem::path& workFolder);
    ~ModuleImage();
    ModuleImage(const ModuleImage&) = delete;
    ModuleImage& operator=(const ModuleImage&) = delete;

    const sim::Module& Module() const { return *module; }
    // For an image whose Init faulted or was given up: its code may still
    // be under way or pointed at, so it stays loaded for the process's life.
    void KeepLoaded() { kept = true; }

private:
    std::filesystem::path copy;
    std::unique_ptr<sim::Module> module;
    bool kept = false;
};

struct SceneOptions {
    int rings = 0;  // 0: the preview's row; otherwise this many rings in rows, all in view
    uint32_t device = 0;  // the Direct3D 8 device the host hands the module; 0: the simulator's own
    int initTimeoutMs = 4000;
    std::function<void()> whileInitRuns;  // called every few ms while Init runs
};

// How far the collected ring's effect has got.
struct EffectState {
    bool playing = true;
    float clock = 0;       // the entity's clock, as the module advances it
    int restartsIn = 0;    // once retired: host frames until it plays again
};

class LiveScene {
public:
    // Starts the module `moduleFile` with the settings of `folder` (a narrow
    // path, as the loader gives it). `previous`, if any, is given up on the
    // way: its host before this one is laid, its module image after.
    LiveScene(const std::string& folder, const std::filesystem::path& moduleFile,
              const std::filesystem::path& workFolder, SceneOptions options, std::unique_ptr<LiveScene> previous);
    ~LiveScene();
    LiveScene(const LiveScene&) = delete;
    LiveScene& operator=(const LiveScene&) = delete;

    // True when Init returned without a start-up report.
    bool Started() const { return started; }
    // What the module said when it stopped at start-up, one line; empty when none.
    const std::string& StartupReport() const { return startupReport; }
    // Why Init did not come back, when it did not ("faulted in Init (...)").
    const std::string& InitFailure() const { return initFailure; }
    const std::vector<preview::Archive>& Archives() const { return archives; }

    sim::Host& Host() { return *host; }

    // One host frame: every ring's display routine, the effect's while it
    // plays, and the end of the frame, where the host runs the draw
    // callbacks. `onShadow` sees each shadow as the host draws it, during the
    // display routines; sprites reach host.duringSpriteDraw while the
    // module's draw pass runs. With `advance` false the host is paused: the
    // frame counter and the effect's clock stay where they are.
    void Step(bool advance, const std::function<void(const sim::HostEvent&)>& onShadow);
    // Back to host frame 0, the effect about to play.
    void Restart();
    // Plays to `frame` (from the start when it lies behind) without showing.
    void SeekTo(int frame);

    int HostFrame() const { return host->frameCounter; }
    EffectState Effect() const;

    // The host frames between the effect's retiring and its playing again.
    static constexpr int EffectPause = 40;

private:
    void PlaceWorld(int rings);

    std::unique_ptr<sim::Host> host;
    std::unique_ptr<sim::Loader> loader;
    std::unique_ptr<ModuleImage> image;
    bool started = false;
    std::string startupReport;
    std::string initFailure;
    std::vector<preview::Archive> archives;

    struct Ring {
        sim::Task* task;
        uint32_t routine;
    };
    std::vector<Ring> rings;
    std::vector<sim::Vec3> hidden;
    sim::Entity* effect = nullptr;
    sim::Entity effectAtStart{};
    bool effectPlaying = true;
    int effectRestartsIn = 0;
};

}  // namespace live
