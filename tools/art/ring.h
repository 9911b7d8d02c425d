// The ring: a gold band turning about its vertical axis.
#pragma once

#include "art/picture.h"

namespace art {

// Frame `frame` of `frameCount` frames that together make half a turn, the
// first one facing the viewer. A ring looks the same after half a turn, so
// the frames loop without a jump: frame `frameCount` would be frame 0 again.
base::Image RingFrame(int frame, int frameCount, int side);

}  // namespace art
