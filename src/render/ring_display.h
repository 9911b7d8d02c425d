// The host's four ring display routines, redirected so that a visible ring
// shows as one frame of the ring flip-book, all rings in step, with the
// host's shadow beneath it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hooks/jump_hook.h"
#include "platform/abi.h"

struct HostTask;

inline constexpr std::size_t RingDisplayHookCount = 4;

// In the order Init installs them: the three routines that take only the
// ring's task (to RingDisplay), then the one that also takes a height (to
// RingDisplayWithHeight).
extern JumpHook RingDisplayHooks[RingDisplayHookCount];

// Entered by the host's own jump, so each has exactly the host routine's
// interface: cdecl, arguments removed by the caller, nothing returned.
void HOST_CDECL RingDisplay(HostTask* task);
void HOST_CDECL RingDisplayWithHeight(HostTask* task, float height);

// The flip-book frame shown at host frame `counter`. Counts below 1 are the
// caller's to refuse; an increment below 1 counts as 1. Floored, so a
// negative counter keeps the cycle going and the frame always lies in
// 0..textureCount-1.
int32_t RingAnimationFrame(int32_t counter, int32_t frameIncrement, int32_t textureCount);

// Start-up, after the archives are registered. Raises the hook's error if
// one is installed already.
void InstallRingDisplayHooks();
