// The host's own drop shadow beneath a ring, smaller the farther the ring is
// from the height it is cast onto.
#pragma once

#include "hooks/jump_hook.h"

struct HostEntity;

// Never installed: it only calls HostDrawShadow through CallOriginal.
extern JumpHook ShadowDrawHook;

// Does nothing when shadows are off.
void DrawRingShadow(HostEntity* entity, float height);
