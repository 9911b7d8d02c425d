#include "bench/startup_cost.h"

#include "sim/loader/loader.h"
#include "sim/loader/module.h"
#include "tests/probe/probe.h"
#include "tests/testbed/bare_host.h"
#include "tests/testbed/mod_folder.h"
#include "tests/testbed/probe_module.h"

#include <chrono>
#include <cstdio>
#include <exception>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Microseconds per call of `routine`, over `rounds` calls.
template <typename Routine>
double Microseconds(int rounds, Routine routine)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < rounds; ++i)
        routine();
    const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
    return spent.count() / rounds;
}

}  // namespace

// The look runs once per start-up; it is timed over many rounds here, first
// on the host's own code (every target a plain routine), then on the five
// that Init redirected into the module: each chain then leads into a module,
// which is looked up and searched for the fliprings signature, as another
// mod's would be.
bool PrintStartupCost()
{
    constexpr int Rounds = 2000;
    try {
        testbed::BareHost host;
        testbed::ModFolder folder;
        sim::Loader loader;
        loader.resolvedPath = folder.SpriteIniPath();
        const sim::Module module(testbed::ProbeModuleName(), folder.Path());
        const ModuleProbe& probe = ProbeFromExport(module.Symbol(ProbeExportName));
        bool clear = true;
        const double untouched = Microseconds(Rounds, [&] { clear = probe.lookAtTargets() && clear; });
        const Clock::time_point start = Clock::now();
        module.Init(folder.InitPath(), loader);
        const std::chrono::duration<double, std::micro> init = Clock::now() - start;
        const double redirected = Microseconds(Rounds, [&] { clear = probe.lookAtTargets() && clear; });
        if (!clear) {
            std::fprintf(stderr, "startup cost: the look found another copy of fliprings\n");
            return false;
        }
        std::printf("  start-up, Init as a whole (settings files read, five routines redirected): %.0f us\n",
                    init.count());
        std::printf("  start-up, the look at the five host routines, the host's own code there: %.1f us\n",
                    untouched);
        std::printf("  start-up, the same look, all five redirected into a module: %.1f us\n", redirected);
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup cost: %s\n", error.what());
        return false;
    }
}

}  // namespace bench
