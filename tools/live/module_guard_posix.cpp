/*
 * Makes each call directly on the caller's thread, without time limit; exceptions pass straight
 * through.
 */
#include "live/module_guard.h"

namespace live {

GuardOutcome RunOnGuardedThread(const std::function<void()>& call, int, const std::function<void()>&)
{
    call();
    return {};
}

GuardOutcome RunGuardedHere(const std::function<void()>& call)
{
    call();
    return {};
}

}  // namespace live
