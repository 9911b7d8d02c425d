// The live window (Windows only): the scene drawn through Direct3D 8 on a
// window, following every save of the folder, until it is closed (or, in
// capture mode, until it has drawn its frames or standard input says stop).
#pragma once

#include "live/options.h"

namespace live {

// The exit status: 0 when it ran, 2 when it could not start.
int RunLive(const Options& options);

}  // namespace live
