// The live window (Windows only): the scene drawn through Direct3D 8 on a
// window, following every save of the folder, until it is closed (or, in
// capture mode, until it has drawn its frames or standard input says stop).
#pragma once

#include "base/mod/shown_path.h"
#include "live/options.h"

namespace live {

// The window on the mod folder `folder`. The exit status: 0 when it ran, 1
// when a frame that capture mode was to write could not be written.
// Throws std::runtime_error when it cannot start.
int RunLive(const Options& options, const base::ShownPath& folder);

}  // namespace live
