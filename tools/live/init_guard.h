// The module's Init, called so that a module that faults or never returns
// (a modder's own build) cannot take the window with it. Init runs on a
// thread of its own; a fault on that thread ends the thread instead of the
// process, and a thread that has not returned when the time is up is given
// up. On Linux, where the window does not exist, Init is simply called.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace live {

struct InitOutcome {
    enum class Kind { Returned, Faulted, TimedOut };
    Kind kind = Kind::Returned;
    uint32_t exceptionCode = 0;  // Faulted: the system's code (0xC0000005: an access violation)
    uint32_t faultAddress = 0;   // Faulted: where it happened
};

// Runs `init`, calling `waiting` every few milliseconds while it runs (the
// window keeps answering), for at most `timeoutMs`.
InitOutcome RunGuardedInit(const std::function<void()>& init, int timeoutMs, const std::function<void()>& waiting);

// "faulted in Init (exception 0xC0000005 at 0x6D4C1234)" / "did not return
// from Init within 4 s"
std::string DescribeOutcome(const InitOutcome& outcome, int timeoutMs);

}  // namespace live
