// The host's display routine for the effect of a collected ring, redirected
// so that the effect plays the effect flip-book once and then retires.
#pragma once

#include <cstdint>

#include "hooks/register_argument_hook.h"
#include "platform/abi.h"
#include "render/host.h"

// Built at load time: its call thunk takes the stub pool's first page.
extern RegisterArgumentHook<HostEffectDisplayAddress> EffectHook;

// An ordinary cdecl routine of one argument, reached through the hook's
// entry stub with the entity the host passed in ESI.
void HOST_CDECL RingEffectDisplay(HostEntity* entity);

// Start-up, the last redirection. Raises the hook's error if it is installed
// already.
void InstallEffectHook();
