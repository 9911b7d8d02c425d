// Start-up in the loaded module when memory runs out: a sprite build that
// stops keeps nothing it reserved, and whatever goes wrong inside Init,
// nothing leaves it but a report, even when memory runs out for the report
// itself.
#include "sim/loader/startup_reports.h"
#include "tests/e2e/sprite_reading.h"
#include "tests/support/allocation_gate.h"

#include <gtest/gtest.h>

namespace {

using sprite_reading::ExpectNoRecords;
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

// Init, with `plan` in force from the loader's first answer on; whether an
// exception came out of it.
bool InitEscapes(SpriteStartup& startup, allocation_gate::State& gate, const allocation_gate::Plan& plan)
{
    const std::string folder = startup.folder.InitPath();
    startup.loader.onResolvePath = [&gate, plan] { allocation_gate::Arm(gate, plan); };
    bool escaped = false;
    try {
        startup.module->Init(folder.c_str(), startup.loader.Services());
    } catch (...) {
        escaped = true;
    }
    allocation_gate::Disarm(gate);
    return escaped;
}

// 30000 ring textures: three reservations of 120000 bytes and more. The
// second is refused, after the first was granted.
TEST(StartupOutOfMemory, AStoppedSpriteBuildKeepsNothingReservedAndSaysWhere)
{
    SpriteStartup startup("[Object]\nTextureCount=30000\n");
    allocation_gate::State& gate = ModuleGate(startup.Probe());
    constexpr std::size_t Reservation = 30000 * sizeof(void*);
    sim::StartupReports reports;
    const std::size_t before = gate.held;

    EXPECT_FALSE(InitEscapes(startup, gate, {Reservation, 2, false}));

    EXPECT_EQ(gate.counted, 2) << "the first reservation was granted";
    EXPECT_EQ(gate.refused, 1);
    EXPECT_LT(gate.held, before + Reservation) << "a reservation stayed held";
    EXPECT_EQ(reports.Text(), "fliprings: start-up stopped: system\\sprite.ini [Object] TextureCount=30000 (line 2): "
                              "more textures than there is memory for\n");
    ASSERT_EQ(startup.loader.calls.size(), 1u) << "nothing registered";
    ExpectNoRecords(startup.Ring());
    ExpectNoRecords(startup.Effect());
}

TEST(StartupOutOfMemory, MemoryRunningOutEverywhereIsReportedAndNothingEscapes)
{
    SpriteStartup startup("[Object]\nTextureCount=8\n");
    allocation_gate::State& gate = ModuleGate(startup.Probe());
    sim::StartupReports reports;

    // The work stops, and so would a report that needed memory.
    EXPECT_FALSE(InitEscapes(startup, gate, {0, 1, true})) << "an exception left Init for the loader";

    EXPECT_GE(gate.refused, 1);
    EXPECT_EQ(reports.Text(), "fliprings: start-up stopped: std::bad_alloc\n");
    ASSERT_EQ(startup.loader.calls.size(), 1u) << "nothing registered";
    ExpectNoRecords(startup.Ring());
}

}  // namespace
