// Start-up meeting a system that refuses: a protection change or a page of
// stub memory refused at each hook, at load and during Init. Start-up stops
// with the address named, the hooks before the refusal stay, the host keeps
// its own code from there on, and nothing is written where writing was
// refused: a refused page is made read-only for real, so a write would fault.
#include "sim/loader/startup_reports.h"
#include "tests/e2e/redirection_checks.h"

#include "hooks/stub_pool.h"
#include "platform/memory.h"

#include <array>
#include <cstdlib>
#include <ostream>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

using namespace ring_world;
using namespace redirection_checks;
namespace address = sim::address;

constexpr uintptr_t PageBytes = 0x1000;

bool IsHostAddress(uintptr_t at)
{
    return at >= 0x00400000 && at < 0x03E00000;
}

void ProtectPages(uintptr_t first, uintptr_t last, bool writable)
{
    const uintptr_t start = first & ~(PageBytes - 1);
    const std::size_t length = ((last & ~(PageBytes - 1)) - start) + PageBytes;
#if defined(_WIN32)
    DWORD previous = 0;
    const BOOL done = VirtualProtect(reinterpret_cast<void*>(start), length,
                                     writable ? PAGE_EXECUTE_READWRITE : PAGE_EXECUTE_READ, &previous);
    ASSERT_TRUE(done) << "test bed: protection change at " << std::hex << start;
#else
    const int done = mprotect(reinterpret_cast<void*>(start), length,
                              PROT_READ | PROT_EXEC | (writable ? PROT_WRITE : 0));
    ASSERT_EQ(done, 0) << "test bed: protection change at " << std::hex << start;
#endif
}

// What the module's memory services do in a test: the module's own services
// unless the plan says to refuse.
struct RefusalPlan {
    MemoryServices real{};
    uint32_t refuseFrom = 0;        // protection changes touching [from, to)
    uint32_t refuseTo = 0;
    bool refuseOutsideHost = false; // every protection change of a stub page
    int refuseNthProtection = 0;    // counted from 1 since Inject; 0: none
    bool refusePages = false;
    bool refusePageSize = false;

    int protections = 0;
    std::vector<std::pair<uintptr_t, uintptr_t>> locked;  // ranges made read-only
};

RefusalPlan Plan;

bool PlannedProtection(void* address, std::size_t size)
{
    ++Plan.protections;
    const auto at = reinterpret_cast<uintptr_t>(address);
    const bool refused = (at < Plan.refuseTo && at + size > Plan.refuseFrom) ||
                         (Plan.refuseOutsideHost && !IsHostAddress(at)) ||
                         Plan.protections == Plan.refuseNthProtection;
    if (!refused)
        return Plan.real.makeCodeWritable(address, size);
    // As the system would leave it: bytes that cannot be written.
    ProtectPages(at, at + size - 1, false);
    Plan.locked.emplace_back(at, at + size - 1);
    return false;
}

int32_t PlannedPageSize()
{
    return Plan.refusePageSize ? 0 : Plan.real.querySystemPageSize();
}

void* PlannedPages(std::size_t size)
{
    return Plan.refusePages ? nullptr : Plan.real.allocateExecutablePages(size);
}

void SetLoadFault(const char* fault)
{
#if defined(_WIN32)
    SetEnvironmentVariableA(ProbeLoadFaultVariable, fault);
#else
    if (fault)
        setenv(ProbeLoadFaultVariable, fault, 1);
    else
        unsetenv(ProbeLoadFaultVariable);
#endif
}

// Whether `text` is `pattern`, where each "*" stands for any text.
bool Matches(const char* text, const char* pattern)
{
    if (*pattern == '*')
        return Matches(text, pattern + 1) || (*text && Matches(text + 1, pattern));
    if (*pattern == '\0')
        return *text == '\0';
    return *text == *pattern && Matches(text + 1, pattern + 1);
}

bool Matches(const std::string& text, const std::string& pattern)
{
    return Matches(text.c_str(), pattern.c_str());
}

class MemoryFaults : public RingWorldTest {
protected:
    // A fresh host and module; `loadFault` refuses that service while the
    // module loads.
    void Fresh(const char* loadFault = nullptr)
    {
        // The host rewrites its routines as it is made.
        Unlock();
        world.reset();
        SetLoadFault(loadFault);
        Load();
        SetLoadFault(nullptr);
    }

    // The plan takes over the module's services from here on.
    void Inject(const RefusalPlan& plan)
    {
        MemoryServices& memory = *probe().memory;
        Plan = plan;
        Plan.real = memory;
        memory = {&PlannedProtection, &PlannedPageSize, &PlannedPages, Plan.real.readMemory};
        // A stub page that refuses is read-only from the start, so a stub
        // byte stored before asking would fault.
        if (plan.refuseOutsideHost && probe().stubs->CurrentPage()) {
            const auto page = reinterpret_cast<uintptr_t>(probe().stubs->CurrentPage());
            ProtectPages(page, page, false);
            Plan.locked.emplace_back(page, page);
        }
    }

    // Init, returning what it reported.
    std::string InitReports()
    {
        sim::StartupReports reports;
        world->Init();
        return reports.Text();
    }

    void Unlock()
    {
        for (const auto& range : Plan.locked)
            ProtectPages(range.first, range.second, true);
        Plan.locked.clear();
    }

    void TearDown() override
    {
        Unlock();
        RingWorldTest::TearDown();
    }

    void ExpectRedirected(std::size_t ringHooks, bool effectHooked, const std::array<Code, 5>& hostCode)
    {
        redirection_checks::ExpectRedirected(*world, ringHooks, effectHooked, hostCode);
    }

    // Both archives were registered before any hook.
    void ExpectArchivesRegistered()
    {
        const auto& calls = world->loader.calls;
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[1].archiveName, "OBJ_RING");
        EXPECT_EQ(calls[2].archiveName, "EFF_RING");
    }
};

enum class Refusal {
    None,
    ProtectionAt,           // of the five bytes at `at`
    ProtectionOfStubPages,  // of every page outside the host's code
    PagesDuringInit,
};

struct FaultCase {
    const char* name;
    const char* loadFault;  // refused while the module loads; null for none
    Refusal refusal;        // refused during Init
    uint32_t at;
    const char* report;     // null: Init completes and reports nothing
    std::size_t ringHooks;
    bool effectHooked;
};

void PrintTo(const FaultCase& value, std::ostream* out)
{
    *out << value.name;
}

const char* const Stopped = "fliprings: start-up stopped: ";

const FaultCase FaultCases[] = {
    {"RingHook1Unwritable", nullptr, Refusal::ProtectionAt, address::RingDisplay1,
     "Cannot make the code at 0x0044F6B0 writable", 0, false},
    {"RingHook2Unwritable", nullptr, Refusal::ProtectionAt, address::RingDisplay2,
     "Cannot make the code at 0x00614D10 writable", 1, false},
    {"RingHook3Unwritable", nullptr, Refusal::ProtectionAt, address::RingDisplay3,
     "Cannot make the code at 0x0061F290 writable", 2, false},
    {"RingHookWithHeightUnwritable", nullptr, Refusal::ProtectionAt, address::RingDisplayWithHeight,
     "Cannot make the code at 0x0044F960 writable", 3, false},
    {"EffectTargetUnwritable", nullptr, Refusal::ProtectionAt, address::EffectDisplay,
     "Cannot make the code at 0x0044F7A0 writable", 4, false},
    {"EffectStubPageUnwritable", nullptr, Refusal::ProtectionOfStubPages, 0,
     "Cannot make the code at 0x* writable for the hook at 0x0044F7A0", 4, false},
    // The thunk's page holds the entry stub too: Init needs no page.
    {"PagesRefusedDuringInit", nullptr, Refusal::PagesDuringInit, 0, nullptr, 4, true},
    {"LoadPageRefusedAndAgainAtInit", "page", Refusal::PagesDuringInit, 0,
     "Cannot allocate an executable page for code stubs for the hook at 0x0044F7A0", 4, false},
    {"LoadPageRefusedThenGranted", "page", Refusal::None, 0, nullptr, 4, true},
    {"LoadThunkUnwritableAndAgainAtInit", "protect", Refusal::ProtectionOfStubPages, 0,
     "Cannot make the code at 0x* writable for the hook at 0x0044F7A0", 4, false},
    {"LoadPageSizeUnknownAndAgainAtInit", "pagesize", Refusal::PagesDuringInit, 0,
     "Cannot learn the system's page size for code stubs for the hook at 0x0044F7A0", 4, false},
};

class MemoryFaultCases : public MemoryFaults, public testing::WithParamInterface<FaultCase> {};

TEST_P(MemoryFaultCases, StartupStopsWhereRefusedAndTheHostRunsOn)
{
    const FaultCase& c = GetParam();
    Fresh(c.loadFault);
    const auto& hook = *probe().effectHook;
    if (c.loadFault) {
        // The load went on without the thunk; Install builds it.
        EXPECT_EQ(hook.CallThunk(), nullptr);
        EXPECT_EQ(probe().stubs->CurrentPage() == nullptr, std::string(c.loadFault) != "protect");
    } else {
        EXPECT_NE(hook.CallThunk(), nullptr);
    }

    RefusalPlan plan;
    switch (c.refusal) {
    case Refusal::None:
        break;
    case Refusal::ProtectionAt:
        plan.refuseFrom = c.at;
        plan.refuseTo = c.at + 5;
        break;
    case Refusal::ProtectionOfStubPages:
        plan.refuseOutsideHost = true;
        break;
    case Refusal::PagesDuringInit:
        plan.refusePages = true;
        plan.refusePageSize = true;
        break;
    }
    Inject(plan);
    const std::array<Code, 5> hostCode = TargetBytes();
    const std::string reports = InitReports();

    if (c.report) {
        EXPECT_TRUE(Matches(reports, Stopped + std::string(c.report) + "\n")) << reports;
    } else {
        EXPECT_EQ(reports, "");
    }
    ExpectArchivesRegistered();
    ExpectRedirected(c.ringHooks, c.effectHooked, hostCode);
    if (c.effectHooked) {
        // The thunk and the entry stub share the pool's one page.
        ASSERT_NE(hook.CallThunk(), nullptr);
        EXPECT_EQ(BranchDestination(address::EffectDisplay), Address(probe().stubs->CurrentPage() + 16));
    }
}

INSTANTIATE_TEST_SUITE_P(Refused, MemoryFaultCases, testing::ValuesIn(FaultCases),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// Every protection change start-up makes, refused alone, one start-up each:
// it stops at the hook that asked, with that hook's address, and never
// leaves a target half written.
TEST_F(MemoryFaults, EachProtectionChangeOfInitRefusedInTurn)
{
    Fresh();
    Inject({});
    ASSERT_EQ(InitReports(), "");
    const int changes = Plan.protections;
    ASSERT_GE(changes, 5) << "at least one per hook";

    for (int n = 1; n <= changes; ++n) {
        SCOPED_TRACE("protection change " + std::to_string(n));
        Fresh();
        RefusalPlan plan;
        plan.refuseNthProtection = n;
        Inject(plan);
        const std::array<Code, 5> hostCode = TargetBytes();
        const std::string reports = InitReports();

        std::size_t ringHooks = 0;
        while (ringHooks < 4 && probe().ringDisplayHooks[ringHooks].replacement != 0)
            ++ringHooks;
        const std::string stoppedAt = Hex(RedirectedTargets[ringHooks]);
        EXPECT_TRUE(Matches(reports, Stopped + std::string("Cannot make the code at 0x* writable*\n")) &&
                    reports.find(stoppedAt) != std::string::npos)
            << reports;
        ExpectArchivesRegistered();
        ExpectRedirected(ringHooks, false, hostCode);
    }
}

#if !defined(_WIN32)
// No seam: the host's page at 0x00614000 becomes a read-only view of a file,
// which the system will not make writable. The ring hook there is refused
// by the system itself.
class SealedHostPage {
public:
    explicit SealedHostPage(uint32_t page) : at(reinterpret_cast<void*>(static_cast<uintptr_t>(page)))
    {
        char path[] = "/tmp/fliprings-sealed-XXXXXX";
        const int writer = mkstemp(path);
        if (writer < 0 || write(writer, at, PageBytes) != static_cast<ssize_t>(PageBytes))
            throw std::runtime_error("test bed: cannot copy the host page");
        close(writer);
        const int reader = open(path, O_RDONLY);
        unlink(path);
        if (reader < 0 || mmap(at, PageBytes, PROT_READ | PROT_EXEC, MAP_SHARED | MAP_FIXED, reader, 0) != at)
            throw std::runtime_error("test bed: cannot map the sealed host page");
        close(reader);
    }
    ~SealedHostPage()
    {
        // Back to an ordinary page; the next host writes its routines anew.
        mmap(at, PageBytes, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    }
    SealedHostPage(const SealedHostPage&) = delete;
    SealedHostPage& operator=(const SealedHostPage&) = delete;

private:
    void* at;
};

TEST_F(MemoryFaults, HostPageTheSystemWillNotMakeWritable)
{
    Fresh();
    const std::array<Code, 5> hostCode = TargetBytes();
    const SealedHostPage sealed(address::RingDisplay2 & ~uint32_t(PageBytes - 1));
    ASSERT_NE(mprotect(reinterpret_cast<void*>(address::RingDisplay2 & ~uint32_t(PageBytes - 1)), PageBytes,
                       PROT_READ | PROT_WRITE | PROT_EXEC),
              0)
        << "the page was meant to refuse";

    EXPECT_EQ(InitReports(), Stopped + std::string("Cannot make the code at 0x00614D10 writable\n"));
    ExpectArchivesRegistered();
    ExpectRedirected(1, false, hostCode);
}
#endif

}  // namespace
