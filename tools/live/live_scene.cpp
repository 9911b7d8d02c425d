/*
 * Runs a module's start and then its frames behind guards, and keeps the frame count and the
 * timing of the effect's replays itself. The constructor builds a player whose load, Init and
 * frames go through the guards, and failures in Init or a frame are stored as text. Step counts
 * the advancing frames, and Restart and SeekTo work on the same counters.
 */
#include "live/live_scene.h"

namespace live {

LiveScene::LiveScene(const base::ShownPath& folder, const std::filesystem::path& moduleFile, SceneOptions options,
                     std::unique_ptr<LiveScene> previous)
{
    previous.reset();
    preview::PlayerOptions playerOptions;
    playerOptions.device = options.device;
    playerOptions.rings = options.rings;
    // A copy of its own, because the frame guard keeps it for the player's life. The load and Init
    // guards hold the constructor's locals by reference and must not be called after it ends.
    const int timeoutMs = options.initTimeoutMs;
    // Nothing is done meanwhile: the load holds the system's loader, which
    // the window's messages and the device may need.
    playerOptions.runLoad = [&](const std::function<void()>& load) {
        const GuardOutcome loaded = RunOnGuardedThread(load, timeoutMs, nullptr);
        return loaded.kind == GuardOutcome::Kind::Returned
                   ? std::string()
                   : "it " + DescribeOutcome(loaded, "DllMain or a static constructor", timeoutMs);
    };
    GuardOutcome outcome;
    playerOptions.runInit = [&](const std::function<void()>& init) {
        outcome = RunOnGuardedThread(init, timeoutMs, options.whileInitRuns);
        return outcome.kind == GuardOutcome::Kind::Returned;
    };
    // Every frame, for the player's life.
    playerOptions.runFrame = [this, timeoutMs](const std::function<void()>& calls) {
        const GuardOutcome drawn = RunGuardedHere(calls);
        if (drawn.kind != GuardOutcome::Kind::Returned)
            displayFailure =
                DescribeOutcome(drawn, "its display routines at host frame " + std::to_string(hostFrame), timeoutMs);
        return drawn.kind == GuardOutcome::Kind::Returned;
    };
    player = std::make_unique<preview::ScenePlayer>(folder, moduleFile, playerOptions);
    if (outcome.kind != GuardOutcome::Kind::Returned)
        initFailure = DescribeOutcome(outcome, "Init", timeoutMs);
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
        // Retired at host frame 60, the effect waits 40 more advancing steps and plays again at
        // 100; on the first round from frame 0, that is also the cycle's length.
        effectRestartsIn = EffectPause;
    } else if (!player->EffectAlive() && --effectRestartsIn <= 0) {
        player->ReplayEffect();
        // As after a restart, but for the counter.
        if (!cycle && effectStarted == 0)
            cycle = hostFrame;
        effectStarted = hostFrame;
    }
    return frame;
}

// The measured cycle is kept, so a seek after a restart can skip at once.
void LiveScene::Restart()
{
    player->Restart();
    hostFrame = 0;
    effectRestartsIn = 0;
    effectStarted = 0;
}

void LiveScene::SeekTo(int frame)
{
    if (frame < hostFrame)
        Restart();
    while (hostFrame < frame) {
        // A skip begins where the effect begins, so the jump lands at the same point of a later
        // cycle. With a cycle of 100, a seek from 130 to 450 steps to 200, jumps to 400 and steps
        // the last 50.
        if (cycle && hostFrame == effectStarted && frame - hostFrame >= cycle) {
            hostFrame += (frame - hostFrame) / cycle * cycle;
            effectStarted = hostFrame;
            player->JumpTo(hostFrame);
            continue;
        }
        Step(true, nullptr);
    }
}

EffectState LiveScene::Effect() const
{
    return {player->EffectAlive(), player->EffectClock(), effectRestartsIn};
}

}  // namespace live
