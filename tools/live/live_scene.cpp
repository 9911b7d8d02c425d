#include "live/live_scene.h"

#include "base/files/narrow_path.h"
#include "preview/scene.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <system_error>

namespace live {

namespace {

namespace fs = std::filesystem;

std::atomic<int> imagesMade{0};

std::string TrimmedLine(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

}  // namespace

ModuleImage::ModuleImage(const fs::path& source, const fs::path& workFolder)
{
    fs::create_directories(workFolder);
    // A name not used before in this process: a loaded module is found
    // again by its name, and then Init would not run afresh.
    copy = workFolder / ("module-" + std::to_string(imagesMade++) + source.extension().string());
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
    module = std::make_unique<sim::Module>(copy);
}

ModuleImage::~ModuleImage()
{
    if (kept) {
        (void)module.release();
        return;
    }
    module.reset();
    std::error_code ignored;
    fs::remove(copy, ignored);
}

LiveScene::LiveScene(const std::string& folder, const fs::path& moduleFile, const fs::path& workFolder,
                     SceneOptions options, std::unique_ptr<LiveScene> previous)
{
    if (previous)
        previous->host.reset();
    host = std::make_unique<sim::Host>();
    // The host's routines are laid anew: nothing leads into the previous
    // image any more.
    previous.reset();
    if (options.device)
        host->device = options.device;

    std::error_code error;
    const fs::path folderPath = fs::absolute(base::PathFromNarrow(folder), error);
    fs::path source = moduleFile;
    if (!source.has_parent_path())
        source = sim::Module::BinaryFolder() / source;
    image = std::make_unique<ModuleImage>(source, workFolder);

    loader = std::make_unique<sim::Loader>();
    loader->resolvedPath = base::NarrowName(folderPath / "system" / "sprite.ini");
    const std::string initFolder = base::NarrowName(folderPath);
    InitOutcome outcome;
    {
        sim::StartupReports reports;
        outcome = RunGuardedInit([&] { image->Module().Init(initFolder, *loader); }, options.initTimeoutMs,
                                 options.whileInitRuns);
        startupReport = TrimmedLine(reports.Text());
    }
    if (outcome.kind != InitOutcome::Kind::Returned) {
        image->KeepLoaded();
        initFailure = DescribeOutcome(outcome, options.initTimeoutMs);
    }
    started = outcome.kind == InitOutcome::Kind::Returned && startupReport.empty();
    for (const sim::LoaderCall& call : loader->calls)
        if (call.kind == sim::LoaderCall::Kind::RegisterArchive)
            archives.push_back({static_cast<uint32_t>(reinterpret_cast<uintptr_t>(call.textureList)), call.archiveName});
    host->trace.clear();
    PlaceWorld(options.rings);
}

LiveScene::~LiveScene()
{
    // The host before the module: the host's code leads into it.
    host.reset();
    image.reset();
}

void LiveScene::PlaceWorld(int count)
{
    using Kind = preview::RingSlot::Kind;
    if (count <= 0) {
        for (const preview::RingSlot& slot : preview::SceneSlots()) {
            sim::Entity& entity = host->NewEntity(slot.position);
            entity.scaleY = preview::FloorY - 0.4f;
            if (slot.kind == Kind::Collected) {
                effect = &entity;
                continue;
            }
            rings.push_back({&host->NewTask(entity), slot.routine});
            if (slot.kind == Kind::Hidden)
                hidden.push_back(slot.position);
        }
    } else {
        // Rows of 25 across the floor, going back, at heights that vary.
        namespace a = sim::address;
        const uint32_t routines[] = {a::RingDisplay1, a::RingDisplay2, a::RingDisplay3};
        for (int i = 0; i < count; ++i) {
            const int column = i % 25, row = i / 25;
            const sim::Vec3 position{-48.0f + column * 4.0f, 3.0f + static_cast<float>((i * 7) % 30),
                                     -6.0f * static_cast<float>(row)};
            sim::Entity& entity = host->NewEntity(position);
            entity.scaleY = preview::FloorY - 0.4f;
            rings.push_back({&host->NewTask(entity), routines[i % 3]});
        }
        sim::Entity& entity = host->NewEntity({42, 7, 8});
        entity.scaleY = preview::FloorY - 0.4f;
        effect = &entity;
    }
    effectAtStart = *effect;
    const std::vector<sim::Vec3> out = hidden;
    host->visibility = [out](sim::Vec3 position, float) {
        return std::find(out.begin(), out.end(), position) == out.end();
    };
}

void LiveScene::Step(bool advance, const std::function<void(const sim::HostEvent&)>& onShadow)
{
    const int32_t counter = host->frameCounter;
    host->paused = !advance;
    auto shadows = [&] {
        if (onShadow)
            for (const sim::HostEvent& event : host->trace)
                if (event.call == sim::HostCall::DrawShadow)
                    onShadow(event);
        host->trace.clear();
    };
    if (started) {
        for (const Ring& ring : rings) {
            host->CallRingDisplay(ring.routine, *ring.task);
            shadows();
        }
        if (effectPlaying) {
            host->CallEffectDisplay(*effect);
            shadows();
        }
    }
    host->EndFrame();
    host->trace.clear();
    if (!advance) {
        host->frameCounter = counter;
        return;
    }
    if (effectPlaying && effect->state == 3) {
        effectPlaying = false;
        effectRestartsIn = EffectPause;
    } else if (!effectPlaying && --effectRestartsIn <= 0) {
        *effect = effectAtStart;
        effectPlaying = true;
    }
}

void LiveScene::Restart()
{
    host->frameCounter = 0;
    *effect = effectAtStart;
    effectPlaying = true;
    effectRestartsIn = 0;
}

void LiveScene::SeekTo(int frame)
{
    if (frame < HostFrame())
        Restart();
    const auto draw = std::move(host->duringSpriteDraw);
    host->duringSpriteDraw = nullptr;
    while (HostFrame() < frame)
        Step(true, nullptr);
    host->duringSpriteDraw = draw;
}

EffectState LiveScene::Effect() const
{
    return {effectPlaying, effect->effectClock, effectRestartsIn};
}

}  // namespace live
