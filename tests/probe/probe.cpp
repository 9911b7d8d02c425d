#include "probe.h"

#include "entry/options.h"
#include "platform/abi.h"

namespace {
const ModuleProbe Probe = {
    &FilterMode,
    &ShadowEnabled,
};
}  // namespace

extern "C" FLIPRINGS_EXPORT const ModuleProbe* FlipringsProbe()
{
    return &Probe;
}
