// Calls into the module, guarded so that a modder's own build cannot take
// the window with it: its load (its DllMain and static constructors run
// then), its Init, and each frame's display routines and draw pass. A
// module that faults, lets an exception escape, calls abort() or, at its
// load and in Init, never returns is stopped there and said so; the window
// goes on. On Linux, where the window does not exist, each call is simply
// made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace live {

struct GuardOutcome {
    enum class Kind {
        Returned,
        Faulted,   // a system error: an access violation, a stack overflow and the like
        Escaped,   // an exception nothing caught: a C++ exception of a runtime that raises it as the system's
        Aborted,   // abort(): what a MinGW module's C++ runtime does with an exception nothing catches
        TimedOut,  // still running when the time was up
    };
    Kind kind = Kind::Returned;
    uint32_t exceptionCode = 0;  // Faulted, Escaped: the system's code (0xC0000005: an access violation)
    uint32_t address = 0;        // Faulted, Escaped: where it was raised
};

// Runs `call` on a thread of its own, calling `waiting` (which may be null)
// every few milliseconds while it runs outside the system's loader (the
// window keeps answering), for at most `timeoutMs`: Init, and the module's
// load. A C++ exception of this program's own that `call` throws is thrown
// on to the caller when the call came back.
GuardOutcome RunOnGuardedThread(const std::function<void()>& call, int timeoutMs,
                                const std::function<void()>& waiting);

// Runs `call` on this thread: a frame's display routines and draw pass,
// which draw with the window's device. A call that never returns is not
// given up.
GuardOutcome RunGuardedHere(const std::function<void()>& call);

// What became of a call into `where` ("Init", "its display routines at host
// frame 31"): "faulted in Init (exception 0xC0000005 at 0x6D4C1234)", "did
// not return from Init within 4 s", "called abort() in ...".
std::string DescribeOutcome(const GuardOutcome& outcome, const std::string& where, int timeoutMs);

}  // namespace live
