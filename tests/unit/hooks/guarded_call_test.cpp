// The guarded caller itself: if it misreports, every test built on it lies.
#include "sim/callers/guarded_call.h"
#include "platform/abi.h"

#include <gtest/gtest.h>

namespace {

// The weights 1, 2 and 3 make the order of the arguments visible: {1, 10, 100} gives 321, but
// reversed it would give 123.
uint32_t HOST_CDECL SumThree(uint32_t a, uint32_t b, uint32_t c)
{
    return a + 2 * b + 3 * c;
}

// Under stdcall the callee takes its two arguments off the stack, which the guarded caller reports
// as a stack delta of 8.
uint32_t HOST_STDCALL Difference(uint32_t a, uint32_t b)
{
    return a - b;
}

// Registers a compiler would never show us: what came in, and what is kept.
__attribute__((naked)) void ClobberEbxEdi()
{
    __asm__("movl $1, %ebx\n\t"
            "movl $2, %edi\n\t"
            "ret");
}

__attribute__((naked)) void ClobberEbx()
{
    __asm__("movl $1, %ebx\n\t"
            "ret");
}

__attribute__((naked)) void ClobberEdi()
{
    __asm__("movl $2, %edi\n\t"
            "ret");
}

__attribute__((naked)) void ClobberEbp()
{
    __asm__("movl $3, %ebp\n\t"
            "ret");
}

// Adds one instead of loading a constant, so the value reported afterwards also shows which value
// ESI had on entry.
__attribute__((naked)) void ChangeEsi()
{
    __asm__("incl %esi\n\t"
            "ret");
}

__attribute__((naked)) void SumEsiEcxEdx()
{
    __asm__("movl %esi, %eax\n\t"
            "addl %ecx, %eax\n\t"
            "addl %edx, %eax\n\t"
            "ret");
}

// At entry ESP points at the return address the call has just pushed, so the result is the
// alignment the callee really gets.
__attribute__((naked)) void StackPointerAtEntry()
{
    __asm__("movl %esp, %eax\n\t"
            "ret");
}

__attribute__((naked)) void ReadEbxEdiEbp()
{
    // EAX := EBX ^ EDI ^ EBP, so a caller that skipped a sentinel shows.
    __asm__("movl %ebx, %eax\n\t"
            "xorl %edi, %eax\n\t"
            "xorl %ebp, %eax\n\t"
            "ret");
}

// Takes a pointer to a routine of any signature, as the guarded caller wants a plain address and
// leaves the calling convention to the callee.
uintptr_t Address(auto* routine)
{
    return reinterpret_cast<uintptr_t>(routine);
}

// A callee that makes a guarded call of its own, as a simulated host might.
uint32_t HOST_CDECL NestedSum(uint32_t a)
{
    // The inner call runs while the outer one is still in progress, so state shared between the
    // two would be overwritten here. A wrong inner report turns the result into 0, which the outer
    // test sees: for a = 43 the expected result is 43 - 1 = 42.
    const sim::GuardedCallResult inner = sim::GuardedCall(Address(&Difference), {a, 1});
    return inner.calleeSavedKept && inner.stackDelta == 8 ? inner.eax : 0;
}

TEST(GuardedCall, CdeclRoutineGetsItsArgumentsInOrderAndKeepsEverything)
{
    const sim::GuardedCallResult result = sim::GuardedCall(Address(&SumThree), {1, 10, 100});
    EXPECT_EQ(result.eax, 1u + 20u + 300u);
    EXPECT_TRUE(result.calleeSavedKept);
    EXPECT_EQ(result.stackDelta, 0);
    // No ESI was asked for, so this is the value the guarded caller presets by default.
    EXPECT_EQ(result.esiAfter, 0x5E5E5E5Eu);
}

TEST(GuardedCall, StdcallRoutineRemovesItsArguments)
{
    const sim::GuardedCallResult result = sim::GuardedCall(Address(&Difference), {50, 8});
    EXPECT_EQ(result.eax, 42u);
    EXPECT_TRUE(result.calleeSavedKept);
    EXPECT_EQ(result.stackDelta, 8);
}

TEST(GuardedCall, ClobberedRegistersAreReportedAsNotKept)
{
    struct Case { const char* name; void (*routine)(); };
    for (const Case& c : {Case{"EBX and EDI", &ClobberEbxEdi}, Case{"EBX", &ClobberEbx},
                          Case{"EDI", &ClobberEdi}, Case{"EBP", &ClobberEbp}, Case{"ESI", &ChangeEsi}}) {
        // One argument is passed though the routines take none. They end in a plain ret, so the
        // argument stays for the caller to remove and the stack delta must still be 0.
        const sim::GuardedCallResult result = sim::GuardedCall(Address(c.routine), {7}, 0x1000);
        EXPECT_FALSE(result.calleeSavedKept) << c.name;
        EXPECT_EQ(result.stackDelta, 0) << c.name;
    }
    // The changed ESI is handed back as the callee left it: 0x1000 + 1.
    EXPECT_EQ(sim::GuardedCall(Address(&ChangeEsi), {}, 0x1000).esiAfter, 0x1001u);
}

TEST(GuardedCall, RegistersArePresetAsAsked)
{
    // Each preset fills its own hex digit, so a register left unset shows as a wrong digit in
    // 0x123.
    EXPECT_EQ(sim::GuardedCall(Address(&SumEsiEcxEdx), {}, 0x100, 0x20, 0x3).eax, 0x123u);
    EXPECT_EQ(sim::GuardedCall(Address(&ReadEbxEdiEbp), {}).eax,
              sim::SentinelEbx ^ sim::SentinelEdi ^ sim::SentinelEbp);
}

TEST(GuardedCall, StackIsAlignedToFourOnlyAtEntry)
{
    // At a 16-aligned call ESP would be 12 mod 16 at entry; the host gives less.
    for (uint32_t count = 0; count < 6; ++count) {
        const uint32_t args[6] = {1, 2, 3, 4, 5, 6};
        // Uses the raw block instead of the wrapper, because the test varies the argument count at
        // run time while the array stays the same.
        sim::GuardedCallBlock block{static_cast<uint32_t>(Address(&StackPointerAtEntry)), args,
                                    count, 0, 0, 0, 0, 0, 0, 0};
        sim::sim_guarded_call(&block);
        // ESP is 8 mod 16 before the call, and the pushed return address brings it to 4. Going
        // from 0 to 5 arguments shows that the caller makes up for the 4 bytes each one adds.
        EXPECT_EQ(block.eax % 16, 4u) << count << " arguments";
        EXPECT_EQ(block.kept, 1u);
    }
}

TEST(GuardedCall, CalleeMayMakeAGuardedCallItself)
{
    const sim::GuardedCallResult result = sim::GuardedCall(Address(&NestedSum), {43}, 0x77);
    EXPECT_EQ(result.eax, 42u);
    EXPECT_TRUE(result.calleeSavedKept);
    EXPECT_EQ(result.stackDelta, 0);
    EXPECT_EQ(result.esiAfter, 0x77u);
}

TEST(GuardedCall, FloatBitsRoundTrip)
{
    // 1.0f has sign 0, a biased exponent of 127 and no fraction bits, hence 0x3F800000. The second
    // value sets the sign bit and an exponent of 128, which is -2.
    EXPECT_EQ(sim::FloatBits(1.0f), 0x3F800000u);
    EXPECT_EQ(sim::BitsFloat(0xC0000000u), -2.0f);
}

}  // namespace
