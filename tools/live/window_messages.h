// The live window's messages as the run takes them (Windows only): a key
// as a platform-free code, a character typed, a click and the wheel over
// it, files and folders dropped on it (their wide names, the system's drop
// handle given back), the window closed.
#pragma once

#include "live/live_seam.h"

#include <cstdint>

namespace live {

// The event a message of the window `window` makes; false for a message
// that makes none (a key the run does not use, a character it does not
// type).
bool EventOfMessage(void* window, unsigned message, uintptr_t w, intptr_t l, InputEvent& event);

}  // namespace live
