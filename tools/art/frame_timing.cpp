/*
 * Converts a GIF's frame delays into the whole number of host frames nearest to their mean, and
 * puts the result into words. ChooseFrameIncrement fills a GifTiming, and DescribeTiming reads
 * only that struct, so the text needs no second look at the delays. The two share no other state.
 */
#include "art/frame_timing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {

// Browsers and most viewers play a delay under 2/100 s as 1/10 s; so the
// modder has seen it.
namespace {
constexpr int ShortestPlayedMs = 20;
constexpr int PlayedInsteadMs = 100;
}  // namespace

GifTiming ChooseFrameIncrement(const std::vector<int>& delaysMs)
{
    GifTiming timing;
    // No delays leaves the defaults, an increment of 1, and keeps min_element and the mean off an
    // empty list.
    if (delaysMs.empty())
        return timing;
    double total = 0;
    // The extremes are of the delays as stored, the mean of them as played.
    timing.shortestMs = *std::min_element(delaysMs.begin(), delaysMs.end());
    timing.longestMs = *std::max_element(delaysMs.begin(), delaysMs.end());
    for (const int delay : delaysMs) {
        const int played = delay < ShortestPlayedMs ? PlayedInsteadMs : delay;
        timing.raisedDelays += played != delay;
        total += played;
    }
    timing.gifMs = total / static_cast<double>(delaysMs.size());
    // A mean of 40 ms is 2.4 host frames, so the increment is 2: 33.3 ms a frame, 16.7% faster
    // than the GIF.
    const double hostFrames = timing.gifMs * HostFramesPerSecond / 1000.0;
    timing.frameIncrement = std::max(1, static_cast<int>(std::lround(hostFrames)));
    timing.gameMs = timing.frameIncrement * 1000.0 / HostFramesPerSecond;
    timing.errorPercent = (timing.gameMs - timing.gifMs) / timing.gifMs * 100.0;
    return timing;
}

std::string DescribeTiming(const GifTiming& timing)
{
    char text[400];
    // Below 0.05 the text would print 0.0%, so it counts as no difference.
    const double error = std::fabs(timing.errorPercent) < 0.05 ? 0.0 : timing.errorPercent;
    std::snprintf(text, sizeof text,
                  "FrameIncrement=%d: each frame is shown for %d host frames, %.1f ms at %d a second; the GIF "
                  "shows one every %.1f ms, ",
                  timing.frameIncrement, timing.frameIncrement, timing.gameMs, HostFramesPerSecond, timing.gifMs);
    std::string described = text;
    if (error == 0) {
        described += "so the game keeps its speed";
    } else {
        std::snprintf(text, sizeof text, "so the game plays it %.1f%% %s", std::fabs(error),
                      error > 0 ? "slower" : "faster");
        described += text;
    }
    if (timing.shortestMs != timing.longestMs)
        described += "; the GIF's delays differ (" + std::to_string(timing.shortestMs) + " to " +
                     std::to_string(timing.longestMs) + " ms), and the game shows every frame equally long";
    if (timing.raisedDelays)
        described += "; " + std::to_string(timing.raisedDelays) +
                     " delays under 20 ms were taken as 100 ms, as GIF viewers play them";
    return described;
}

}  // namespace art
