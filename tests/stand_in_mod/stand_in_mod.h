// A stand-in for another mod that changes the host routines fliprings
// redirects: a module of its own (built by the tests, loaded from its own
// folder), which writes its redirection at a host routine in one of the
// forms that mods and hook libraries use.
#pragma once

#include <cstdint>

namespace stand_in {

enum class Form : int32_t {
    Jump,               // E9 rel32 into the stand-in
    HotPatch,           // EB back to an E9 into the stand-in just before the entry
    IndirectJump,       // FF 25 through a pointer in the stand-in's data
    PushReturn,         // push imm32 / ret
    Call,               // E8 rel32 into the stand-in (at a call site)
    RelayPage,          // E9 into a page of no module holding FF 25 into the stand-in
    UnreadablePointer,  // FF 25 through a pointer into memory that cannot be read
    NoModule,           // E9 into a page of no module that holds plain code
    RelayLoop,          // E9 into a page of no module whose short jump reaches itself
    IntoTheHost,        // E9 further into the host's own image
};

inline constexpr const char* RedirectExport = "StandInRedirect";

// Writes the redirection at `target`. Answers the address a report names
// besides the module (the unreadable pointer, the page of no module), 0 when
// there is none, and 0xFFFFFFFF when it could not be written.
using RedirectFn = uint32_t (*)(uint32_t target, Form form);

inline constexpr uint32_t Failed = 0xFFFFFFFF;

// A hook library's relay in front of whatever stood at `target`: E9 into a
// page of no module that holds FF 25 on to `destination`. 0, or Failed.
inline constexpr const char* RelayExport = "StandInRelay";
using RelayFn = uint32_t (*)(uint32_t target, uint32_t destination);

}  // namespace stand_in
