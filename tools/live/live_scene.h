// The preview's scene played on and on, one host frame at a time, as the
// live window shows it: the preview's scene player, with the collected
// ring's effect playing again a moment after it retires, a pause, a step
// back, and every call into the module guarded (its load, Init, each
// frame's display routines) so that a modder's build that goes wrong there
// leaves the window up.
//
// Each start is a new scene player, so a fresh copy of the module in a
// folder of its own (Init runs once per loaded module) and a host laid
// anew, which overwrites every redirection the previous image wrote. The
// previous player, its host and its module go first: one simulated host
// exists at a time, and nothing runs between the two.
#pragma once

#include "live/module_guard.h"
#include "preview/scene_player.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace live {

struct SceneOptions {
    int rings = 0;        // 0: the preview's row; otherwise a field of this many
    uint32_t device = 0;  // the Direct3D 8 device the host hands the module; 0: the simulator's own
    int initTimeoutMs = 4000;             // for the module's load, and for Init
    std::function<void()> whileInitRuns;  // called every few ms while the load or Init runs
};

// How far the collected ring's effect has got.
struct EffectState {
    bool playing = true;
    float clock = 0;     // the entity's clock, as the module advances it
    int restartsIn = 0;  // once retired: host frames until it plays again
};

class LiveScene {
public:
    // Starts the module `moduleFile` with the settings of `folder`,
    // `previous` given up first. Throws std::runtime_error as
    // preview::ScenePlayer does, among them for a module whose start-up
    // code at its load went wrong or never returned.
    LiveScene(const base::ShownPath& folder, const std::filesystem::path& moduleFile, SceneOptions options,
              std::unique_ptr<LiveScene> previous);
    // The player's calls reach this scene by its address.
    LiveScene(const LiveScene&) = delete;
    LiveScene& operator=(const LiveScene&) = delete;

    // True when Init returned without a start-up report.
    bool Started() const { return started; }
    // What the module said when it stopped at start-up, one line; empty when none.
    const std::string& StartupReport() const { return player->StartupReport(); }
    // Why Init did not come back, when it did not ("faulted in Init (...)").
    const std::string& InitFailure() const { return initFailure; }
    // Why a frame's calls into the module did not come back, once one did
    // not ("called abort() in its display routines at host frame 31 (...)"):
    // nothing of the module runs from then on.
    const std::string& DisplayFailure() const { return displayFailure; }
    const std::vector<preview::Archive>& Archives() const { return player->Archives(); }

    // One host frame (see preview::StepOptions): `onDraw` sees each shadow
    // and each sprite as the host draws it. With `advance` false the host is
    // paused.
    preview::SceneFrame Step(bool advance, const std::function<void(const preview::DrawItem&)>& onDraw);
    // Back to host frame 0, the effect about to play.
    void Restart();
    // Plays to `frame` (from the start when it lies behind) without showing.
    // The scene repeats with the effect's cycle (its play and its pause),
    // since the module draws the rings from the host's frame counter: once
    // a cycle has been seen, whole cycles are skipped, so a seek costs at
    // most about two cycles' frames however far it goes.
    void SeekTo(int frame);

    int HostFrame() const { return hostFrame; }
    EffectState Effect() const;

    // The host frames between the effect's retiring and its playing again.
    static constexpr int EffectPause = 40;

private:
    std::unique_ptr<preview::ScenePlayer> player;
    bool started = false;
    std::string initFailure;
    std::string displayFailure;
    int hostFrame = 0;
    int effectRestartsIn = 0;
    int effectStarted = 0;  // the host frame the effect last started to play at
    int cycle = 0;          // host frames from one start of the effect to the next; 0: not seen yet
};

}  // namespace live
