#include "live/live_scene.h"

namespace live {

LiveScene::LiveScene(const base::ShownPath& folder, const std::filesystem::path& moduleFile, SceneOptions options,
                     std::unique_ptr<LiveScene> previous)
{
    previous.reset();
    preview::PlayerOptions playerOptions;
    playerOptions.device = options.device;
    playerOptions.rings = options.rings;
    InitOutcome outcome;
    playerOptions.runInit = [&](const std::function<void()>& init) {
        outcome = RunGuardedInit(init, options.initTimeoutMs, options.whileInitRuns);
        return outcome.kind == InitOutcome::Kind::Returned;
    };
    player = std::make_unique<preview::ScenePlayer>(folder, moduleFile, playerOptions);
    if (outcome.kind != InitOutcome::Kind::Returned)
        initFailure = DescribeOutcome(outcome, options.initTimeoutMs);
    started = player->InitReturned() && player->StartupReport().empty();
}

preview::SceneFrame LiveScene::Step(bool advance, const std::function<void(const preview::DrawItem&)>& onDraw)
{
    preview::StepOptions step;
    step.paused = !advance;
    step.onDraw = onDraw;
    preview::SceneFrame frame = player->Step(step);
    if (!advance)
        return frame;
    ++hostFrame;
    if (frame.effectRetired) {
        effectRestartsIn = EffectPause;
    } else if (!player->EffectAlive() && --effectRestartsIn <= 0) {
        player->ReplayEffect();
    }
    return frame;
}

void LiveScene::Restart()
{
    player->Restart();
    hostFrame = 0;
    effectRestartsIn = 0;
}

void LiveScene::SeekTo(int frame)
{
    if (frame < hostFrame)
        Restart();
    while (hostFrame < frame)
        Step(true, nullptr);
}

EffectState LiveScene::Effect() const
{
    return {player->EffectAlive(), player->EffectClock(), effectRestartsIn};
}

}  // namespace live
