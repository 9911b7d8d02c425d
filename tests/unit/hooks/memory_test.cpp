// The memory layer under the code patching.
#include "code_memory.h"
#include "platform/memory.h"
#include "sim/callers/guarded_call.h"

#include <gtest/gtest.h>

namespace {

TEST(Memory, PageSizeIsAPowerOfTwo)
{
    const int32_t pageSize = QuerySystemPageSize();
    EXPECT_GE(pageSize, 4096);
    // n & (n - 1) clears the lowest set bit, so it is 0 only when a single bit was set: 4096 &
    // 4095 is 0. The check above rules out 0 itself, which would pass too.
    EXPECT_EQ(pageSize & (pageSize - 1), 0);
}

TEST(Memory, ExecutablePagesAreWholePagesThatRunCode)
{
    EXPECT_EQ(AllocateExecutablePages(0), nullptr);
    uint8_t* page = static_cast<uint8_t*>(AllocateExecutablePages(100));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(page) % 4096, 0u);
    // The routine is six bytes long, so from 4090 it ends with the page's last byte, 4095. That is
    // far beyond the 100 bytes asked for, which shows that the size is rounded up to a whole page.
    code_memory::EmitReturnConstant(page + 4090, 0x12345678);
    EXPECT_EQ(sim::GuardedCall(reinterpret_cast<uintptr_t>(page + 4090), {}).eax, 0x12345678u);
}

TEST(Memory, ReadOnlyCodeAcrossAPageBoundaryBecomesWritableAndStaysExecutable)
{
    // Code as the host's is: image pages on Windows, where write-copy applies.
    const std::size_t pageSize = static_cast<std::size_t>(QuerySystemPageSize());
    uint8_t* pages = code_memory::HostPage(0x02100000, 2 * pageSize);
    // The pages arrive writable, so write access has to be taken away first, or the call under
    // test would have nothing to change.
    code_memory::MakeReadOnly(pages, 2 * pageSize);
    uint8_t* const routine = pages + pageSize - 2;  // three of its bytes on the second page

    // The range is the length of the routine written next. If only the page of its first byte were
    // changed, that write would fault on the second page.
    ASSERT_TRUE(MakeCodeWritable(routine, 6));
    code_memory::EmitReturnConstant(routine, 0x0BADF00D);
    EXPECT_EQ(sim::GuardedCall(reinterpret_cast<uintptr_t>(routine), {}).eax, 0x0BADF00Du);
}

TEST(Memory, PagesThatAreWritableAlreadyAreAccepted)
{
    // On Windows these refuse write-copy; the bytes are writable all the same.
    uint8_t* page = code_memory::NewCodePage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(MakeCodeWritable(page + 0x100, 5));
    // The last of the five bytes asked for; the write would crash the test if the success reported
    // above were untrue.
    page[0x104] = 0x90;
}

TEST(Memory, BytesThatCannotBeMadeWritableAreReported)
{
    for (const code_memory::UnwritableTarget& unwritable : code_memory::UnwritableTargets())
        EXPECT_FALSE(MakeCodeWritable(reinterpret_cast<void*>(unwritable.address), 5)) << unwritable.name;
    uint8_t* page = code_memory::NewCodePage();
    // The page itself is writable, so the refusal can come only from the size of 0.
    EXPECT_FALSE(MakeCodeWritable(page, 0)) << "an empty range is no target";
}

TEST(Memory, ReadMemoryCopiesReadableBytesAndNothingElse)
{
    const uint8_t bytes[8] = {0xE9, 1, 2, 3, 4, 0xFF, 0x25, 7};
    uint8_t copy[8] = {};
    ASSERT_TRUE(ReadMemory(bytes, copy, sizeof copy));
    EXPECT_EQ(code_memory::Bytes(copy, 8), code_memory::Bytes(bytes, 8));

    // What cannot be read is refused, and nothing is copied.
    for (const code_memory::UnwritableTarget& target : code_memory::UnwritableTargets()) {
        // The fill shows a partial copy as well: one byte changed before the refusal would break
        // the comparison below.
        uint8_t into[5] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
        EXPECT_EQ(ReadMemory(reinterpret_cast<const void*>(target.address), into, sizeof into), target.readable)
            << target.name;
        if (!target.readable) {
            EXPECT_EQ(code_memory::Bytes(into, 5), std::vector<uint8_t>(5, 0xAA)) << target.name;
        }
    }
    EXPECT_FALSE(ReadMemory(bytes, copy, 0)) << "an empty range";
    // The start plus 8 passes the top of the address space and comes out as 5, so a check that
    // merely compared start and end would be misled.
    EXPECT_FALSE(ReadMemory(reinterpret_cast<const void*>(UINTPTR_MAX - 2), copy, 8)) << "a range that wraps";
}

}  // namespace
