#include "preview/scene.h"

#include "base/files/narrow_path.h"
#include "base/mod/mod_folder.h"
#include "base/text/hex.h"
#include "preview/render.h"
#include "sim/loader/loader.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>

namespace preview {

namespace {

namespace fs = std::filesystem;
using sim::HostCall;

bool IsOriginal(HostCall call)
{
    switch (call) {
    case HostCall::OriginalRingDisplay1:
    case HostCall::OriginalRingDisplay2:
    case HostCall::OriginalRingDisplay3:
    case HostCall::OriginalRingDisplayWithHeight:
    case HostCall::OriginalEffectDisplay: return true;
    default: return false;
    }
}

bool FromArchive(const SceneRun& run, const sim::HostEvent& draw, const char* archive)
{
    for (const Archive& a : run.archives)
        if (a.name == archive && a.textureList == SpriteTextureList(draw))
            return true;
    return false;
}

const sim::HostEvent* FirstDrawOf(const SceneRun& run, const std::vector<sim::HostEvent>& events, const char* archive)
{
    for (const sim::HostEvent& event : events)
        if (event.call == HostCall::DrawSprite3D && FromArchive(run, event, archive))
            return &event;
    return nullptr;
}

}  // namespace

const std::vector<RingSlot>& SceneSlots()
{
    using Kind = RingSlot::Kind;
    namespace a = sim::address;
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

fs::path ModuleFor(const std::string& modFolder)
{
    std::error_code error;
    const fs::path own = base::PathFromNarrow(modFolder) / sim::Module::ShippedName();
    if (fs::is_regular_file(own, error))
        return fs::absolute(own, error);
    return sim::Module::ShippedName();
}

SceneRun PlayScene(const std::string& modFolder, const std::filesystem::path& moduleFile)
{
    std::error_code error;
    const fs::path folder = fs::absolute(base::PathFromNarrow(modFolder), error);
    if (!fs::is_directory(folder, error))
        throw std::runtime_error(modFolder + " is not a folder");

    SceneRun run;
    const base::ModSettings settings = base::ReadModSettings(folder);
    const int textureCount = settings.ring.TextureCount;
    const int frameIncrement = settings.ring.FrameIncrement;
    run.ringTextureCount = textureCount;
    run.ringFrameIncrement = frameIncrement;
    const long long cycle = static_cast<long long>(std::max(1, textureCount)) * std::max(1, frameIncrement);
    run.ringCycleWanted = static_cast<int>(std::min<long long>(cycle, 1 << 30));
    run.ringCycle = static_cast<int>(std::min<long long>(cycle, MaxSceneFrames));

    // The host first: starting the module writes into its routines. The
    // module goes before the host, since the host's code leads into it.
    sim::Host host;
    sim::Loader loader;
    // The module takes its folder, and opens its files, in the ANSI code page,
    // as the loader gives them.
    loader.resolvedPath = base::NarrowName(folder / "system" / "sprite.ini");
    sim::ModFolder moduleCopy;
    auto module = std::make_unique<sim::Module>(moduleFile, moduleCopy.Path());
    {
        sim::StartupReports reports;
        module->Init(base::NarrowName(folder), loader);
        run.startupReport = reports.Text();
    }
    while (!run.startupReport.empty() && (run.startupReport.back() == '\n' || run.startupReport.back() == '\r'))
        run.startupReport.pop_back();
    for (const sim::LoaderCall& call : loader.calls)
        if (call.kind == sim::LoaderCall::Kind::RegisterArchive)
            run.archives.push_back(
                {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(call.textureList)), call.archiveName});
    host.trace.clear();

    std::vector<sim::Task*> rings;
    std::vector<sim::Vec3> hidden;
    sim::Entity* effect = nullptr;
    for (const RingSlot& slot : SceneSlots()) {
        sim::Entity& entity = host.NewEntity(slot.position);
        entity.scaleY = FloorY - 0.4f;
        if (slot.kind == RingSlot::Kind::Collected) {
            effect = &entity;
            continue;
        }
        rings.push_back(&host.NewTask(entity));
        if (slot.kind == RingSlot::Kind::Hidden)
            hidden.push_back(slot.position);
    }
    host.visibility = [hidden](sim::Vec3 position, float) {
        return std::find(hidden.begin(), hidden.end(), position) == hidden.end();
    };

    std::set<HostCall> unredirected;
    bool effectAlive = true;
    // After a start-up error the effect never retires: one ring cycle shows
    // that nothing is drawn.
    const bool started = run.startupReport.empty();
    auto playing = [&](int frame) {
        if (frame >= MaxSceneFrames)
            return false;
        return frame < std::max(run.ringCycle, MinSceneFrames) || (effectAlive && started) ||
               frame % run.ringCycle != 0;
    };
    for (int frame = 0; playing(frame); ++frame) {
        const int counter = host.frameCounter;
        size_t ringIndex = 0;
        for (const RingSlot& slot : SceneSlots()) {
            if (slot.kind == RingSlot::Kind::Collected)
                continue;
            sim::Task& task = *rings[ringIndex++];
            host.CallRingDisplay(slot.routine, task);
        }
        if (effectAlive)
            host.CallEffectDisplay(*effect);
        host.EndFrame();

        std::vector<sim::HostEvent> drawing;
        for (sim::HostEvent& event : host.trace) {
            if (IsOriginal(event.call))
                unredirected.insert(event.call);
            if (event.call == HostCall::DrawShadow || event.call == HostCall::DrawSprite3D)
                drawing.push_back(std::move(event));
        }
        host.trace.clear();

        if (frame < run.ringCycle) {
            StripCell cell;
            cell.hostFrame = counter;
            if (const sim::HostEvent* draw = FirstDrawOf(run, drawing, "OBJ_RING")) {
                cell.drawn = true;
                cell.sprite = *draw;
            }
            run.ringStrip.push_back(cell);
        }
        if (effectAlive) {
            StripCell cell;
            cell.hostFrame = counter;
            if (const sim::HostEvent* draw = FirstDrawOf(run, drawing, "EFF_RING")) {
                cell.drawn = true;
                cell.sprite = *draw;
            }
            cell.retired = effect->state == 3;
            run.effectStrip.push_back(cell);
            effectAlive = !cell.retired;
            run.effectRetired = cell.retired;
        }
        run.frames.push_back(std::move(drawing));
    }
    run.framesPlayed = static_cast<int>(run.frames.size());

    // The effect's middle call, so that the picture shows it playing.
    const int effectCalls = static_cast<int>(run.effectStrip.size());
    run.pictureFrame = std::clamp((effectCalls - 1) / 2, 0, run.framesPlayed - 1);
    run.pictureEvents = run.frames[static_cast<size_t>(run.pictureFrame)];

    // After a start-up error nothing is redirected; the report says why.
    if (started)
        for (HostCall call : unredirected)
            run.notes.push_back("the host's own routine at " + base::Hex(sim::RoutineOf(call).address) +
                                " ran: the module did not redirect it");
    for (const std::string& problem : host.problems)
        run.notes.push_back(problem);
    module.reset();
    return run;
}

}  // namespace preview
