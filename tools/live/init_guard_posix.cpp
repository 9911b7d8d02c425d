/*
 * Runs Init on the caller's own thread, without a time limit.
 */
#include "live/init_guard.h"

namespace live {

InitOutcome RunGuardedInit(const std::function<void()>& init, int, const std::function<void()>&)
{
    init();
    return {};
}

}  // namespace live
