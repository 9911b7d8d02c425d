#include "preview/scene_player.h"

#include "base/files/narrow_path.h"
#include "base/text/hex.h"
#include "preview/module_copy.h"
#include "preview/scene.h"
#include "sim/host/host.h"
#include "sim/loader/loader.h"
#include "sim/loader/startup_reports.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <system_error>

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

fs::path FolderOf(const base::ShownPath& modFolder)
{
    std::error_code error;
    const fs::path folder = fs::absolute(modFolder.path, error);
    if (!fs::is_directory(folder, error))
        throw std::runtime_error(modFolder.shown + " is not a folder");
    if (const std::string tooLarge = base::SettingsTooLarge(modFolder); !tooLarge.empty())
        throw std::runtime_error(tooLarge + ": the scene is not played");
    return folder;
}

}  // namespace

// In this order: the host first, since starting the module writes into its
// routines; the module goes before the host, since the host's code leads
// into it.
struct ScenePlayer::State {
    State(const base::ShownPath& modFolder, const fs::path& moduleFile, const sim::Module::LoadCall& loadCall)
        : folder(FolderOf(modFolder)), settings(base::ReadModSettings(folder)), module(moduleFile, loadCall)
    {
    }

    fs::path folder;
    base::ModSettings settings;
    sim::Host host;
    sim::Loader loader;
    ModuleCopy module;
    std::vector<Archive> archives;
    std::string startupReport;
    PlayerOptions options;
    std::vector<RingSlot> slots;
    bool initReturned = true;
    bool brokeOff = false;
    std::vector<sim::Task*> rings;
    sim::Entity* effect = nullptr;
    sim::Entity effectAtStart{};
    bool effectAlive = true;
    std::set<HostCall> unredirected;
};

ScenePlayer::ScenePlayer(const base::ShownPath& modFolder, const fs::path& moduleFile, PlayerOptions options)
    : state(std::make_unique<State>(modFolder, moduleFile, options.runLoad))
{
    State& s = *state;
    s.options = std::move(options);
    s.slots = s.options.rings > 0 ? FieldSlots(s.options.rings) : SceneSlots();
    if (s.options.device)
        s.host.device = s.options.device;
    // The module takes its folder, and opens its files, in the ANSI code page,
    // as the loader gives them.
    s.loader.resolvedPath = base::NarrowName(s.folder / "system" / "sprite.ini");
    // Looked up here, not by the call: a throw on the live window's Init
    // thread would end the process. A modder's build may export Init under
    // a decorated name (Init@8, a C++ name), or be another mod's module.
    if (!s.module.Module().Symbol("Init"))
        throw std::runtime_error(base::NarrowName(moduleFile) +
                                 " exports no Init, the function the mod loader starts a module with (extern \"C\","
                                 " cdecl, undecorated)");
    {
        sim::StartupReports reports;
        const std::string folder = base::NarrowName(s.folder);
        const auto init = [&] { s.module.Module().Init(folder, s.loader); };
        if (s.options.runInit)
            s.initReturned = s.options.runInit(init);
        else
            init();
        s.startupReport = reports.Text();
    }
    if (!s.initReturned)
        s.module.KeepLoaded();
    while (!s.startupReport.empty() && (s.startupReport.back() == '\n' || s.startupReport.back() == '\r'))
        s.startupReport.pop_back();
    for (const sim::LoaderCall& call : s.loader.calls)
        if (call.kind == sim::LoaderCall::Kind::RegisterArchive)
            s.archives.push_back(
                {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(call.textureList)), call.archiveName});
    s.host.trace.clear();

    std::vector<sim::Vec3> hidden;
    for (const RingSlot& slot : s.slots) {
        sim::Entity& entity = s.host.NewEntity(slot.position);
        entity.scaleY = FloorY - 0.4f;
        if (slot.kind == RingSlot::Kind::Collected) {
            s.effect = &entity;
            continue;
        }
        s.rings.push_back(&s.host.NewTask(entity));
        if (slot.kind == RingSlot::Kind::Hidden)
            hidden.push_back(slot.position);
    }
    s.host.visibility = [hidden](sim::Vec3 position, float) {
        return std::find(hidden.begin(), hidden.end(), position) == hidden.end();
    };
    s.effectAtStart = *s.effect;
}

ScenePlayer::~ScenePlayer() = default;

const std::vector<Archive>& ScenePlayer::Archives() const { return state->archives; }
const std::string& ScenePlayer::StartupReport() const { return state->startupReport; }
const base::ModSettings& ScenePlayer::Settings() const { return state->settings; }
bool ScenePlayer::EffectAlive() const { return state->effectAlive; }

SceneFrame ScenePlayer::Step(const StepOptions& options)
{
    State& s = *state;
    SceneFrame frame;
    frame.hostFrame = s.host.frameCounter;
    s.host.paused = options.paused;
    // Shadows are drawn at once, during the display routines; a front end
    // sees each as the routine that drew it returns.
    size_t shown = 0;
    auto seen = [&] {
        for (; shown < s.host.trace.size(); ++shown)
            if (options.onDraw && s.host.trace[shown].call == HostCall::DrawShadow)
                options.onDraw(DrawItemOf(s.host.trace[shown]));
    };
    if (options.onDraw)
        s.host.duringSpriteDraw = [&](const sim::HostEvent& draw) { options.onDraw(DrawItemOf(draw)); };
    // A module whose Init did not come back may have left its redirections
    // half written, and one that broke off in a frame its draws half
    // queued: nothing of it runs.
    const bool moduleRuns = s.initReturned && !s.brokeOff;
    frame.effectShown = s.effectAlive && moduleRuns;
    const auto calls = [&] {
        size_t ringIndex = 0;
        for (const RingSlot& slot : s.slots) {
            if (slot.kind == RingSlot::Kind::Collected)
                continue;
            s.host.CallRingDisplay(slot.routine, *s.rings[ringIndex++]);
            seen();
        }
        if (frame.effectShown) {
            s.host.CallEffectDisplay(*s.effect);
            seen();
        }
        s.host.EndFrame();
    };
    if (!moduleRuns) {
        s.host.AdvanceFrameCounter();
    } else if (!s.options.runFrame) {
        calls();
    } else if (!s.options.runFrame(calls)) {
        s.brokeOff = true;
        s.module.KeepLoaded();
        frame.effectShown = false;
    }
    s.host.duringSpriteDraw = nullptr;
    if (options.paused)
        s.host.frameCounter = frame.hostFrame;

    for (sim::HostEvent& event : s.host.trace) {
        if (IsOriginal(event.call))
            s.unredirected.insert(event.call);
        if (event.call == HostCall::DrawShadow || event.call == HostCall::DrawSprite3D)
            frame.events.push_back(std::move(event));
    }
    s.host.trace.clear();
    frame.draws = DrawListOf(frame.events);
    if (frame.effectShown) {
        frame.effectRetired = s.effect->state == 3;
        s.effectAlive = !frame.effectRetired;
    }
    return frame;
}

bool ScenePlayer::InitReturned() const { return state->initReturned; }
bool ScenePlayer::ModuleBrokeOff() const { return state->brokeOff; }

void ScenePlayer::Restart()
{
    state->host.frameCounter = 0;
    ReplayEffect();
}

void ScenePlayer::ReplayEffect()
{
    *state->effect = state->effectAtStart;
    state->effectAlive = true;
}

void ScenePlayer::JumpTo(int frame)
{
    state->host.frameCounter = frame;
}

float ScenePlayer::EffectClock() const { return state->effect->effectClock; }

std::vector<std::string> ScenePlayer::Notes() const
{
    std::vector<std::string> notes;
    // After a start-up error nothing is redirected; the report says why.
    if (state->startupReport.empty())
        for (HostCall call : state->unredirected)
            notes.push_back("the host's own routine at " + base::Hex(sim::RoutineOf(call).address) +
                            " ran: the module did not redirect it");
    for (const std::string& problem : state->host.problems)
        notes.push_back(problem);
    return notes;
}

}  // namespace preview
