#include "render/effect_display.h"

// Built at load, after the sprite sets' release is registered: its call
// thunk is the stub pool's first block.
RegisterArgumentHook<HostEffectDisplayAddress> EffectHook FLIPRINGS_INIT_ORDER(InitOrderStubs);

void InstallEffectHook()
{
    EffectHook.Install(&RingEffectDisplay);
}
