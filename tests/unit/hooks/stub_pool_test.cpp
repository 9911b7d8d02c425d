// The stub pool, with the system's services counted (and made to fail) by
// the test through the module's memory services, the seam the start-up fault
// tests use too. Each test has a fresh pool.
#include "code_memory.h"
#include "hooks/stub_pool.h"
#include "platform/memory.h"
#include "sim/callers/guarded_call.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Checks how the pool cuts executable pages into blocks at multiples of 16, when it asks for
// another page, and what it keeps after a failed request. The fixture points two entries of the
// ModuleMemory table at static functions, which count the page-size queries and log the page
// requests. Their state is static as well, so SetUp resets it before each test and TearDown puts
// the saved table back. The last test has no fixture and runs on the module's own services.
struct FakeSystem {
    static inline int32_t pageSize = 256;
    static inline int pageSizeQueries = 0;
    static inline std::vector<std::size_t> pageRequests;
    static inline bool refusePages = false;

    static int32_t QueryPageSize()
    {
        ++pageSizeQueries;
        return pageSize;
    }

    // The size is logged before the refusal is decided, so a refused request counts too. Each
    // pretended 256-byte page is backed by a request for 4096 bytes, more than the pool will hand
    // out from it.
    static void* AllocatePages(std::size_t size)
    {
        pageRequests.push_back(size);
        // The system's own routine, not the table's: the table holds this one.
        return refusePages ? nullptr : AllocateExecutablePages(4096);
    }
};

class StubPoolTest : public testing::Test {
protected:
    void SetUp() override
    {
        FakeSystem::pageSize = 256;
        FakeSystem::pageSizeQueries = 0;
        FakeSystem::pageRequests.clear();
        FakeSystem::refusePages = false;
        ModuleMemory.querySystemPageSize = &FakeSystem::QueryPageSize;
        ModuleMemory.allocateExecutablePages = &FakeSystem::AllocatePages;
    }

    void TearDown() override { ModuleMemory = real; }

    uint8_t* Allocate(int32_t size) { return static_cast<uint8_t*>(pool.Allocate(size)); }

    // Copied while the fixture is constructed, before SetUp changes the table, so it holds the
    // original services. Calling SetUp again cannot overwrite it.
    const MemoryServices real = ModuleMemory;
    StubPool pool;
};

TEST_F(StubPoolTest, ThunkThenStubShareTheFirstPage)
{
    EXPECT_EQ(pool.PageSize(), -1);
    uint8_t* thunk = Allocate(12);
    EXPECT_EQ(thunk, pool.CurrentPage());
    EXPECT_EQ(pool.CurrentOffset(), 16);
    uint8_t* stub = Allocate(8);
    EXPECT_EQ(stub, thunk + 16);
    // 16 + 8 = 24, rounded up to 32.
    EXPECT_EQ(pool.CurrentOffset(), 32);
    EXPECT_EQ(FakeSystem::pageRequests, std::vector<std::size_t>{256});
}

TEST_F(StubPoolTest, OffsetsRoundUpToSixteen)
{
    struct Case { int32_t size; int32_t offsetAfter; };
    // A request of 0 bytes leaves the offset at 0. The pool is new for each case, so the offset
    // shows that one request's rounding.
    for (const Case& c : {Case{0, 0}, Case{1, 16}, Case{15, 16}, Case{16, 16}, Case{17, 32}, Case{256, 256}}) {
        StubPool fresh;
        fresh.Allocate(c.size);
        EXPECT_EQ(fresh.CurrentOffset(), c.offsetAfter) << c.size << " bytes";
    }
}

TEST_F(StubPoolTest, ExactFitIsServedFromTheCurrentPage)
{
    uint8_t* first = Allocate(12);
    // 240 bytes from offset 16 end at 256, exactly the page size, so no second page is needed.
    uint8_t* rest = Allocate(256 - 16);
    EXPECT_EQ(rest, first + 16);
    EXPECT_EQ(pool.CurrentOffset(), 256);
    EXPECT_EQ(FakeSystem::pageRequests.size(), 1u);
}

TEST_F(StubPoolTest, OneByteOverTakesANewPageAndTheRestOfTheOldIsNeverServed)
{
    uint8_t* first = Allocate(12);
    // 241 bytes from offset 16 would end at 257, one past the page.
    uint8_t* over = Allocate(256 - 15);
    EXPECT_EQ(FakeSystem::pageRequests.size(), 2u);
    EXPECT_EQ(over, pool.CurrentPage());
    EXPECT_NE(over, first + 16);

    // The next page is full to its rounded end too; the old page's 240 free
    // bytes are not offered even to a small request.
    uint8_t* small = Allocate(8);
    EXPECT_EQ(FakeSystem::pageRequests.size(), 3u);
    // The system may place a new page below or above the first, so the block is checked to lie
    // outside all 256 bytes of the old one.
    EXPECT_TRUE(small < first || small >= first + 256);
    EXPECT_EQ(small, pool.CurrentPage());
}

TEST_F(StubPoolTest, PageSizeIsAskedOnceAndKept)
{
    // The first 100 bytes move the offset to 112, the second to 224, and a third would end at 324.
    // Two blocks fit a page, so 40 requests take 20 pages.
    for (int i = 0; i < 40; ++i)
        Allocate(100);
    EXPECT_EQ(FakeSystem::pageSizeQueries, 1);
    EXPECT_EQ(pool.PageSize(), 256);
    EXPECT_EQ(FakeSystem::pageRequests, std::vector<std::size_t>(20, 256));
}

TEST_F(StubPoolTest, NoPageIsAStartupErrorAndLeavesThePoolAsItWas)
{
    uint8_t* first = Allocate(200);
    FakeSystem::refusePages = true;
    try {
        Allocate(100);
        ADD_FAILURE() << "a block was served without a page";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Cannot allocate an executable page for code stubs");
    }
    EXPECT_EQ(pool.CurrentPage(), first);
    EXPECT_EQ(pool.CurrentOffset(), 208);

    // The 200 bytes rounded up to 208, and 208 + 48 = 256 just fits, so this succeeds while pages
    // are still refused.
    EXPECT_EQ(Allocate(48), first + 208) << "what the page still holds is served";
    FakeSystem::refusePages = false;
    EXPECT_NE(Allocate(100), nullptr);
}

TEST_F(StubPoolTest, AnUnknownPageSizeIsAStartupErrorAndIsAskedAgain)
{
    // None, negative, or one that would leave a stub unaligned at 16.
    for (const int32_t unusable : {0, -4096, 4100}) {
        SCOPED_TRACE(unusable);
        // Run by hand to clear the query count for each value; the 2 expected below is the failed
        // query plus the repeated one.
        SetUp();
        FakeSystem::pageSize = unusable;
        EXPECT_THROW(Allocate(12), std::runtime_error);
        EXPECT_EQ(pool.PageSize(), -1);
        EXPECT_TRUE(FakeSystem::pageRequests.empty());
        FakeSystem::pageSize = 256;
        EXPECT_NE(Allocate(12), nullptr);
        EXPECT_EQ(FakeSystem::pageSizeQueries, 2);
        // Without a new pool the next pass would find 256 already stored and would not throw.
        pool = StubPool{};
    }
}

TEST_F(StubPoolTest, RequestsBeyondAPageAreRefused)
{
    EXPECT_THROW(Allocate(257), std::invalid_argument);
    EXPECT_THROW(Allocate(-1), std::invalid_argument);
    // The size is rejected before a page is asked for, so a bad request costs nothing.
    EXPECT_TRUE(FakeSystem::pageRequests.empty());
    EXPECT_EQ(pool.CurrentOffset(), 0);
}

TEST(StubPoolOnTheSystem, BlocksAreAlignedExecutableMemoryOfTheSystemPageSize)
{
    StubPool pool;
    uint8_t* a = static_cast<uint8_t*>(pool.Allocate(12));
    uint8_t* b = static_cast<uint8_t*>(pool.Allocate(8));
    EXPECT_EQ(pool.PageSize(), QuerySystemPageSize());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % static_cast<uintptr_t>(pool.PageSize()), 0u);
    EXPECT_EQ(b, a + 16);
    // Writing a small function into the second block and running it shows that the memory is both
    // writable and executable.
    code_memory::EmitReturnConstant(b, 0x5709C0DE);
    EXPECT_EQ(sim::GuardedCall(reinterpret_cast<uintptr_t>(b), {}).eax, 0x5709C0DEu);
}

}  // namespace
