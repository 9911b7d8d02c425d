// Init as the loader's boundary, in the loaded module: whatever goes wrong
// inside, nothing leaves it but a report, even when memory runs out for the
// report itself.
#include "tests/e2e/sprite_reading.h"
#include "tests/support/allocation_gate.h"

#include <gtest/gtest.h>

namespace {

using sprite_reading::SpriteStartup;

// The gate the loaded module's allocations go through.
allocation_gate::State& ModuleGate(const ModuleProbe& probe)
{
#if defined(_WIN32)
    return probe.allocationGate();
#else
    (void)probe;
    return allocation_gate::Gate();
#endif
}

TEST(StartupBoundary, MemoryRunningOutEverywhereIsReportedAndNothingEscapes)
{
    SpriteStartup startup("[Object]\nTextureCount=8\n");
    allocation_gate::State& gate = ModuleGate(startup.Probe());
    const std::string folder = startup.folder.InitPath();
    // From the loader's first answer on, every allocation is refused: the
    // work stops, and so would a report that needed memory.
    startup.loader.onResolvePath = [&gate] { allocation_gate::Arm(gate, {0, 1, true}); };
    sim::StartupReports reports;
    bool escaped = false;
    try {
        startup.module->Init(folder.c_str(), startup.loader.Services());
    } catch (...) {
        escaped = true;
    }
    allocation_gate::Disarm(gate);

    EXPECT_FALSE(escaped) << "an exception left Init for the loader";
    EXPECT_GE(gate.refused, 1);
    EXPECT_EQ(reports.Text(), "fliprings: start-up stopped: std::bad_alloc\n");
    ASSERT_EQ(startup.loader.calls.size(), 1u) << "nothing registered";
    sprite_reading::ExpectNoRecords(startup.Ring());
}

}  // namespace
