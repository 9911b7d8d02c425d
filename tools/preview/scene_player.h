// The preview's scene, played one host frame at a time for any front end:
// the module is loaded and started with a mod folder's settings in the
// simulated host, and each step plays one host frame of a row of rings at
// several heights above a floor (one of them out of sight) and one
// collected ring's effect, and gives what the host drew in it.
//
//   preview::ScenePlayer player(folder, preview::ModuleFor(folder));
//   preview::TextureBank textures(folder, player.Archives());
//   for (;;) {
//       const preview::SceneFrame frame = player.Step();
//       ...draw frame.draws, each sprite's picture from textures.Texture(...)
//   }
//
// One player exists at a time (it holds the one simulated host).
#pragma once

#include "base/mod/mod_folder.h"
#include "base/mod/shown_path.h"
#include "preview/draw_list.h"
#include "sim/host/host.h"
#include "sim/loader/module.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace preview {

// What a front end may ask of the player beyond the preview's scene.
struct PlayerOptions {
    // The Direct3D 8 device the host hands the module (an IDirect3DDevice8
    // address); 0: the simulated host's own. With a real device the
    // module's draw pass sets its filter on it, and a front end draws each
    // sprite during that pass (StepOptions::onDraw) so that it samples with it.
    uint32_t device = 0;
    // 0: the preview's row of rings; otherwise a field of this many (FieldSlots).
    int rings = 0;
    // Runs the module's Init (the call given); by default simply calls it.
    // False when Init did not come back (it faulted, or was given up): the
    // module is then never unloaded, and the scene draws nothing.
    std::function<bool(const std::function<void()>& init)> runInit;
    // Runs the module's load (its start-up code runs then); see
    // sim::Module::LoadCall. By default simply loads it.
    sim::Module::LoadCall runLoad;
    // Runs a frame's calls into the module: the display routines, and the
    // frame's end, which runs its draw pass; by default simply calls them.
    // False when they did not come back: the module is then never unloaded,
    // nothing of it runs again, and the frames draw nothing of it.
    std::function<bool(const std::function<void()>& calls)> runFrame;
};

struct StepOptions {
    // The host is paused: the frame counter and the effect's clock stay.
    bool paused = false;
    // Each shadow as the host draws it, during the display routines, and
    // each sprite while the module's draw pass is under way.
    std::function<void(const DrawItem& item)> onDraw;
};

struct SceneFrame {
    int hostFrame = 0;                   // the host's frame counter while it played
    DrawList draws;                      // every shadow and sprite the host drew, in order
    std::vector<sim::HostEvent> events;  // the same draws as the host recorded the calls
    bool effectShown = false;            // the effect's display routine ran in this frame
    bool effectRetired = false;          // ... and set the effect's state to 3: it is not shown again
};

class ScenePlayer {
public:
    // `moduleFile` is a path, or a name looked up beside this program.
    // Throws std::runtime_error when the folder or the module cannot be used.
    ScenePlayer(const base::ShownPath& modFolder, const std::filesystem::path& moduleFile, PlayerOptions options = {});
    ~ScenePlayer();
    ScenePlayer(const ScenePlayer&) = delete;
    ScenePlayer& operator=(const ScenePlayer&) = delete;

    // The archives as the module registered them with the loader.
    const std::vector<Archive>& Archives() const;
    // What the module reported at start-up; empty when it started.
    const std::string& StartupReport() const;
    // The folder's settings as the module read them.
    const base::ModSettings& Settings() const;
    bool EffectAlive() const;

    // Plays one host frame: each ring through the host's ring display
    // routine, the effect while it lives, then the frame's end, which runs
    // the queued draws.
    SceneFrame Step(const StepOptions& options = {});

    // False when Init did not come back (PlayerOptions::runInit).
    bool InitReturned() const;
    // True once a frame's calls into the module did not come back
    // (PlayerOptions::runFrame).
    bool ModuleBrokeOff() const;
    // Back to host frame 0, with the effect as it was before its first frame.
    void Restart();
    // The effect again from its start (after it retired).
    void ReplayEffect();
    // The host's frame counter set to `frame`, nothing played: the module
    // draws the rings from the counter alone, so a front end that knows the
    // effect to be where it was can skip ahead without playing each frame.
    void JumpTo(int frame);
    float EffectClock() const;

    // What went wrong on the host's side so far: a host routine the module
    // did not redirect (when it started), a problem the host noticed.
    std::vector<std::string> Notes() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace preview
