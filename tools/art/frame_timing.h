// An animated GIF's speed in the game's terms: the game shows each frame
// for FrameIncrement host frames, and the host draws 60 frames a second.
#pragma once

#include <string>
#include <vector>

namespace art {

inline constexpr int HostFramesPerSecond = 60;

struct GifTiming {
    int frameIncrement = 1;
    double gifMs = 0;       // the GIF's mean time a frame, as a viewer plays it
    double gameMs = 0;      // the game's time a frame at that FrameIncrement
    double errorPercent = 0;  // + the game plays slower, - faster
    int shortestMs = 0, longestMs = 0;  // the GIF's own delays
    int raisedDelays = 0;  // delays under 20 ms that viewers play as 100 ms
};

// The FrameIncrement nearest to the GIF's speed, from each frame's delay in
// milliseconds.
GifTiming ChooseFrameIncrement(const std::vector<int>& delaysMs);

// What the choice means, in one or two sentences.
std::string DescribeTiming(const GifTiming& timing);

}  // namespace art
