// Init as the loader's boundary: whatever goes wrong inside, nothing leaves
// it but a report, even when memory runs out for the report itself.
#include "entry/loader.h"
#include "sim/loader/loader.h"
#include "tests/support/allocation_gate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Registrations = 0;

const char* HOST_CDECL ResolveToNothing(const char*)
{
    return nullptr;
}

void HOST_CDECL CountRegistration(const ArchiveEntry*)
{
    ++Registrations;
}

TEST(InitBoundary, MemoryRunningOutEverywhereIsReportedAndNothingEscapes)
{
    LoaderServices services{};
    services.ResolvePath = &ResolveToNothing;
    services.RegisterArchive = &CountRegistration;
    sim::StartupReports reports;
    bool escaped = false;
    int refused = 0;
    {
        // From Init's first allocation on, every one is refused: the work
        // stops, and so would a report that needed memory.
        const allocation_gate::Refusing refusing({0, 1, true});
        try {
            Init("folder", &services);
        } catch (...) {
            escaped = true;
        }
        refused = refusing.Refused();
    }
    EXPECT_FALSE(escaped) << "an exception left Init for the loader";
    EXPECT_GE(refused, 1);
    EXPECT_EQ(reports.Text(), "fliprings: start-up stopped: std::bad_alloc\n");
    EXPECT_EQ(Registrations, 0);
}

}  // namespace
