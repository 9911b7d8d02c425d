/*
 * Plays the preview's scene to its end and gathers what the still picture, the strips and the
 * animation need. PlayScene steps a ScenePlayer over one of the slot layouts and sorts each
 * frame's draws by the archive their texture list belongs to. That lookup reads run.archives, so
 * the archives are filled in before the first step. How long it plays depends on the ring cycle,
 * the minimum and maximum frame counts, and the effect.
 */
#include "preview/scene.h"

#include "preview/scene_player.h"
#include "sim/loader/module.h"

#include <algorithm>
#include <filesystem>

namespace preview {

namespace {

namespace fs = std::filesystem;

// A draw carries only a texture list address, so it is matched to an archive name through the
// registered list. A name registered more than once matches under each of its lists.
bool FromArchive(const SceneRun& run, const sim::HostEvent& draw, const char* archive)
{
    for (const Archive& a : run.archives)
        if (a.name == archive && a.textureList == DrawItemOf(draw).textureList)
            return true;
    return false;
}

// Null when nothing matches. The result points into `events`, so copy the event before that vector
// is moved or changed.
const sim::HostEvent* FirstDrawOf(const SceneRun& run, const std::vector<sim::HostEvent>& events, const char* archive)
{
    for (const sim::HostEvent& event : events)
        if (event.call == sim::HostCall::DrawSprite3D && FromArchive(run, event, archive))
            return &event;
    return nullptr;
}

}  // namespace

const std::vector<RingSlot>& SceneSlots()
{
    using Kind = RingSlot::Kind;
    namespace a = sim::address;
    // ScenePlayer takes its effect from the Collected slot, so a layout needs one. Its routine is
    // 0 because Step skips that slot when it calls the ring routines.
    static const std::vector<RingSlot> slots = {
        {Kind::Ring, {-42, 2.5f, 0}, a::RingDisplay1},
        {Kind::Ring, {-30, 7, 0}, a::RingDisplay2},
        {Kind::Ring, {-18, 12, 0}, a::RingDisplay3},
        {Kind::Hidden, {-6, 12, 0}, a::RingDisplay1},
        {Kind::Ring, {6, 18, 0}, a::RingDisplay2},
        {Kind::Ring, {18, 25, 0}, a::RingDisplay3},
        {Kind::Ring, {30, 33, 0}, a::RingDisplay1},
        {Kind::Collected, {42, 7, 0}, 0},
    };
    return slots;
}

std::vector<RingSlot> FieldSlots(int rings)
{
    namespace a = sim::address;
    const uint32_t routines[] = {a::RingDisplay1, a::RingDisplay2, a::RingDisplay3};
    std::vector<RingSlot> slots;
    for (int i = 0; i < rings; ++i) {
        const int column = i % 25, row = i / 25;
        // Heights run from 3 to 32. Ring 27, for example, is column 2 of row 1: x -40, height 3 +
        // 189 % 30 = 12, z -6, shown by RingDisplay1.
        slots.push_back({RingSlot::Kind::Ring,
                         {-48.0f + column * 4.0f, 3.0f + static_cast<float>((i * 7) % 30), -6.0f * row},
                         routines[i % 3]});
    }
    slots.push_back({RingSlot::Kind::Collected, {42, 7, 8}, 0});
    return slots;
}

fs::path ModuleFor(const base::ShownPath& modFolder)
{
    std::error_code error;
    const fs::path own = modFolder.path / sim::Module::ShippedName();
    // With the error code, a folder that cannot be read falls through to the shipped name instead
    // of throwing.
    if (fs::is_regular_file(own, error))
        return fs::absolute(own, error);
    return sim::Module::ShippedName();
}

SceneRun PlayScene(const base::ShownPath& modFolder, const std::filesystem::path& moduleFile)
{
    ScenePlayer player(modFolder, moduleFile);
    SceneRun run;
    run.archives = player.Archives();
    run.startupReport = player.StartupReport();
    const int textureCount = player.Settings().ring.TextureCount;
    const int frameIncrement = player.Settings().ring.FrameIncrement;
    run.ringTextureCount = textureCount;
    run.ringFrameIncrement = frameIncrement;
    // Multiplied in 64 bits, since two large settings would overflow an int. Each factor is at
    // least 1, which keeps ringCycle above zero for the remainder taken in `playing`.
    const long long cycle = static_cast<long long>(std::max(1, textureCount)) * std::max(1, frameIncrement);
    run.ringCycleWanted = static_cast<int>(std::min<long long>(cycle, 1 << 30));
    run.ringCycle = static_cast<int>(std::min<long long>(cycle, MaxSceneFrames));

    // After a start-up error the effect never retires: one ring cycle shows
    // that nothing is drawn.
    const bool started = run.startupReport.empty();
    auto playing = [&](int frame) {
        if (frame >= MaxSceneFrames)
            return false;
        // Stops only on a whole cycle: with a cycle of 80 and the effect gone by then, frame 120
        // is past the minimum but 120 % 80 is 40, so play runs on to 160. MaxSceneFrames overrides
        // this.
        return frame < std::max(run.ringCycle, MinSceneFrames) || (player.EffectAlive() && started) ||
               frame % run.ringCycle != 0;
    };
    std::vector<std::vector<sim::HostEvent>> events;  // frame by frame, for the picture's
    for (int frame = 0; playing(frame); ++frame) {
        SceneFrame played = player.Step();
        if (frame < run.ringCycle) {
            StripCell cell;
            cell.hostFrame = played.hostFrame;
            if (const sim::HostEvent* draw = FirstDrawOf(run, played.events, "OBJ_RING")) {
                cell.drawn = true;
                cell.sprite = *draw;
            }
            // Pushed even when nothing was drawn, so the strip's index stays the frame's number.
            run.ringStrip.push_back(cell);
        }
        if (played.effectShown) {
            StripCell cell;
            cell.hostFrame = played.hostFrame;
            if (const sim::HostEvent* draw = FirstDrawOf(run, played.events, "EFF_RING")) {
                cell.drawn = true;
                cell.sprite = *draw;
            }
            cell.retired = played.effectRetired;
            run.effectStrip.push_back(cell);
            run.effectRetired = cell.retired;
        }
        // Moved only now, because the cells above copy from played.events.
        run.frames.push_back(std::move(played.draws));
        events.push_back(std::move(played.events));
    }
    run.framesPlayed = static_cast<int>(run.frames.size());

    // The effect's middle call, so that the picture shows it playing.
    const int effectCalls = static_cast<int>(run.effectStrip.size());
    // The effect is shown from frame 0 without gaps until it retires, so a call's index is also
    // its frame: 41 calls give frame 20. With no calls the result is 0.
    run.pictureFrame = std::clamp((effectCalls - 1) / 2, 0, run.framesPlayed - 1);
    run.pictureEvents = events[static_cast<size_t>(run.pictureFrame)];
    // Read after the last step, since notes build up as frames play.
    run.notes = player.Notes();
    return run;
}

}  // namespace preview
