// The moving picture: the preview's scene over every host frame it played
// (whole ring cycles, at least two seconds, until the effect has retired),
// as an animated GIF that loops. GIF counts time in hundredths of a second
// and many players show a frame of less than two hundredths for a tenth, so
// the host's 60 frames a second cannot be shown one by one: a GIF frame is
// written where the picture changes instead, at its host frame's time
// rounded to the nearest hundredth. A change that comes less than two
// hundredths after the last one (or before the end) waits for the next host
// frame at which it may start.
#pragma once

#include "base/image/image.h"
#include "preview/scene.h"
#include "preview/textures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace preview {

inline constexpr int HostFramesPerSecond = 60;
inline constexpr int ShortestDelay = 2;  // hundredths of a second

// When host frame `hostFrame` begins, in hundredths of a second, rounded.
int Centiseconds(int hostFrame);

struct Animation {
    int width = 0, height = 0;
    int hostFrames = 0;            // how many host frames it spans
    std::vector<int> starts;       // the host frame each GIF frame starts at
    std::vector<int> delays;       // each GIF frame's delay, in hundredths
    std::vector<uint8_t> file;     // the GIF file
};

Animation ComposeAnimation(const SceneRun& run, TextureBank& textures);

}  // namespace preview
