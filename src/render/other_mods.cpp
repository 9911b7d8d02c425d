#include "render/other_mods.h"

#include "hooks/jump_hook.h"
#include "hooks/redirection_chain.h"
#include "platform/memory.h"
#include "platform/modules.h"
#include "platform/report.h"
#include "render/host.h"

#include <cstring>

bool RedirectionsChecked = false;

namespace {

struct Target {
    uintptr_t address;
    const char* routine;  // as the reports name it, after "the host's"
    bool callSite;        // the host's effect site may hold a call of its own
};

// In the order Init redirects them.
constexpr Target Targets[] = {
    {HostRingDisplayAddresses[0], "ring display", false},
    {HostRingDisplayAddresses[1], "ring display", false},
    {HostRingDisplayAddresses[2], "ring display", false},
    {HostRingDisplayWithHeightAddress, "ring display with a height", false},
    {HostEffectDisplayAddress, "ring-collect effect display", true},
};
constexpr std::size_t TargetCount = sizeof Targets / sizeof Targets[0];

// What start-up found at each target, and what it wrote there.
constinit Chain Found[TargetCount] = {};
constinit uint8_t Written[TargetCount][BranchSize] = {};
bool WrittenKept = false;

constexpr std::size_t PathRoom = 520;

void AddModule(ReportLine& line, uintptr_t module)
{
    char path[PathRoom];
    if (ModuleShownPath(module, path, sizeof path) && path[0] != '\0') {
        line.AddShown(path);
    } else {
        line.Add("the module at ");
        line.AddAddress(module);
    }
}

// "into mods\OtherMod\other.dll", "into memory of no module at 0A001000",
// or "through a pointer at 00A00000 that cannot be read".
void AddWhereItLeads(ReportLine& line, const Chain& chain)
{
    if (chain.end == ChainEnd::UnreadablePointer) {
        line.Add("through a pointer at ");
        line.AddAddress(chain.at);
        line.Add(" that cannot be read");
        return;
    }
    line.Add("into ");
    if (chain.end == ChainEnd::NoModule) {
        line.Add("memory of no module at ");
        line.AddAddress(chain.at);
    } else {
        AddModule(line, chain.module);
    }
}

void AddTarget(ReportLine& line, const Target& target)
{
    line.Add("fliprings: the host's ");
    line.Add(target.routine);
    line.Add(" at ");
    line.AddAddress(target.address);
}

bool IsOtherMods(const Chain& chain)
{
    return chain.end == ChainEnd::Module || chain.end == ChainEnd::NoModule ||
           chain.end == ChainEnd::UnreadablePointer;
}

}  // namespace

bool LookAtTargetsBeforeInstalling() noexcept
{
    const uintptr_t self = OwnModule();
    for (std::size_t i = 0; i < TargetCount; ++i) {
        Found[i] = FollowRedirection(Targets[i].address, Targets[i].callSite);
        // A chain that leads back into this copy is no other mod's.
        if (Found[i].end != ChainEnd::Fliprings || Found[i].module == self)
            continue;
        ReportLine line;
        line.Add("fliprings: another copy of fliprings is already active (");
        AddModule(line, Found[i].module);
        line.Add("); this copy (");
        AddModule(line, self);
        line.Add(") stays off");
        line.Send();
        return false;
    }
    return true;
}

void ReportReplacedRedirections() noexcept
{
    bool kept = true;
    for (std::size_t i = 0; i < TargetCount; ++i)
        kept = ModuleMemory.readMemory(reinterpret_cast<const void*>(Targets[i].address), Written[i], BranchSize) &&
               kept;
    WrittenKept = kept;
    for (std::size_t i = 0; i < TargetCount; ++i) {
        if (!IsOtherMods(Found[i]))
            continue;
        ReportLine line;
        AddTarget(line, Targets[i]);
        line.Add(" was already redirected ");
        AddWhereItLeads(line, Found[i]);
        line.Add("; fliprings replaced it, so that mod's change there no longer runs");
        line.Send();
    }
}

void CheckRedirectionsOnce() noexcept
{
    // First, so that a display the report itself leads to does not look again.
    RedirectionsChecked = true;
    if (!WrittenKept)
        return;
    for (std::size_t i = 0; i < TargetCount; ++i) {
        uint8_t now[BranchSize];
        if (ModuleMemory.readMemory(reinterpret_cast<const void*>(Targets[i].address), now, sizeof now) &&
            std::memcmp(now, Written[i], sizeof now) == 0)
            continue;
        const Chain chain = FollowRedirection(Targets[i].address, Targets[i].callSite);
        // Relay code that leads straight back into this copy still runs its
        // display: nothing to say.
        if (chain.end == ChainEnd::Fliprings && chain.module == OwnModule())
            continue;
        ReportLine line;
        AddTarget(line, Targets[i]);
        if (IsOtherMods(chain) || chain.end == ChainEnd::Fliprings) {
            line.Add(" was redirected again after fliprings started, ");
            AddWhereItLeads(line, chain);
            line.Add("; fliprings' display there runs only if that mod passes the call on");
        } else {
            line.Add(" was changed after fliprings started; fliprings' display there no longer runs");
        }
        line.Send();
    }
}
