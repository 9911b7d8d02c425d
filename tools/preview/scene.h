// The scene the preview plays in the simulated host (scene_player.h plays it
// a frame at a time): the built module is loaded and started with a mod
// folder's settings, a row of rings at several heights above a floor is
// shown frame after frame through the host's own (redirected) ring display
// routines, one ring of the row is out of sight, and one has been collected,
// whose effect plays until it retires. PlayScene plays it whole for the
// still picture and the animation.
#pragma once

#include "preview/draw_list.h"
#include "preview/textures.h"
#include "sim/host/host.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace preview {

// The floor's height. The ring display puts a ring's shadow at its entity's
// scale y + 0.4, so the scene's rings carry FloorY - 0.4 there.
inline constexpr float FloorY = 0.0f;

struct RingSlot {
    enum class Kind { Ring, Hidden, Collected };
    Kind kind = Kind::Ring;
    sim::Vec3 position;
    // The host routine that shows a ring of this slot: the three that take
    // the ring's task alone, in turn.
    uint32_t routine = 0;
};

// The slots from left to right.
const std::vector<RingSlot>& SceneSlots();
// A field of `rings` rings in rows of 25 across the floor, going back, at
// heights that vary, all in the camera's view, and the collected ring
// (a scene option for measuring many rings).
std::vector<RingSlot> FieldSlots(int rings);

// One cell of a strip: what the host drew for the ring or the effect in
// one host frame.
struct StripCell {
    int hostFrame = 0;  // the frame counter during the call
    bool drawn = false;
    sim::HostEvent sprite;  // the HostDrawSprite3D, when drawn
    bool retired = false;   // the call that set the effect's state to 3
};

struct SceneRun {
    std::vector<Archive> archives;  // as the module registered them
    std::string startupReport;      // what the module reported at start-up; empty when it started
    std::vector<std::string> notes; // what went wrong on the host's side
    int framesPlayed = 0;
    // Every shadow and sprite the host drew, frame by frame: what the
    // animation shows.
    std::vector<DrawList> frames;

    // The frame the main picture shows, with every shadow and sprite the
    // host drew in it, in order.
    int pictureFrame = 0;
    std::vector<sim::HostEvent> pictureEvents;

    // The first ring's frame in each host frame of one whole cycle, and the
    // effect's frame at each call until it retired.
    int ringTextureCount = 0;     // the settings in effect, as the module reads them
    int ringFrameIncrement = 0;
    int ringCycle = 0;            // host frames: FrameIncrement x TextureCount, at most MaxSceneFrames
    int ringCycleWanted = 0;      // the same before the cap
    std::vector<StripCell> ringStrip;
    std::vector<StripCell> effectStrip;
    bool effectRetired = false;
};

// The most host frames the scene plays; a longer ring cycle or an effect
// that never retires is cut there.
inline constexpr int MaxSceneFrames = 480;
// The scene plays whole ring cycles, at least this many host frames (two
// seconds at the host's 60 a second), and on until the effect has retired.
inline constexpr int MinSceneFrames = 120;

// The module to play the scene with for `modFolder`: the folder's own
// (fliprings.dll on Windows) when it holds one, as the loader would load
// it, else the one built beside this program (a file name).
std::filesystem::path ModuleFor(const base::ShownPath& modFolder);

// Plays the scene with the module file `moduleFile` (a path, or a name
// looked up beside this program) and the settings of `modFolder`. Throws
// std::runtime_error when the folder or the module cannot be used.
SceneRun PlayScene(const base::ShownPath& modFolder, const std::filesystem::path& moduleFile);

}  // namespace preview
