// JumpHook and WriteBranch on real executable memory: host-like routines are
// laid out in a page, patched, and run through the guarded caller.
#include "code_memory.h"
#include "hooks/jump_hook.h"
#include "sim/callers/guarded_call.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

using code_memory::Bytes;
using sim::FloatBits;
using sim::GuardedCall;

uintptr_t Address(const void* at)
{
    return reinterpret_cast<uintptr_t>(at);
}

// The five bytes of a near jump or call: the opcode, then the displacement in little-endian order.
// BranchBytes(0xE9, 0x100) gives E9 00 01 00 00.
std::vector<uint8_t> BranchBytes(uint8_t opcode, uint32_t displacement)
{
    std::vector<uint8_t> bytes{opcode, 0, 0, 0, 0};
    std::memcpy(bytes.data() + 1, &displacement, 4);
    return bytes;
}

// What the host routine's own code saw, and what stood at its entry meanwhile.
struct OriginalRun {
    int calls = 0;
    int a = 0;
    int b = 0;
    float c = 0;
    const void* object = nullptr;
    std::vector<uint8_t> entryBytes;
};

// A global, since the originals are reached through emitted machine code and have no fixture at
// hand. SetUp clears it, so the counts of one test don't leak into the next.
OriginalRun Ran;
// The entry address that Record reads, so it has to be set before an original runs; SetUp points
// it at the routine under test.
const uint8_t* RunningTarget = nullptr;

void Record(int a, int b, float c)
{
    ++Ran.calls;
    Ran.a = a;
    Ran.b = b;
    Ran.c = c;
    // Copied while the original is running, the only moment at which a temporary removal of the
    // jump can be seen. Before and after the call the patched bytes stand there.
    Ran.entryBytes = Bytes(RunningTarget, BranchSize);
}

// The result keeps the arguments apart for small values: a in the hundreds, b and the truncated
// float below.
int HOST_CDECL CdeclOriginal(int a, int b, float c)
{
    Record(a, b, c);
    return a * 100 + b + static_cast<int>(c);
}

// The same sum as the cdecl original, but a arrives in ECX and b in EDX, and the routine itself
// removes the 4 bytes of the float.
int HOST_FASTCALL FastcallOriginal(int a, int b, float c)
{
    Record(a, b, c);
    return a * 100 + b + static_cast<int>(c);
}

// Returns nothing, so the test can judge it only by what is recorded here.
void HOST_CDECL ShadowLikeOriginal(void* object, float scale)
{
    Record(0, 0, scale);
    Ran.object = object;
}

// The records stand at namespace scope because the replacements, entered by a bare jump from the
// patched code, have to find their own hook. Each test assigns a fresh record before it installs,
// which also drops the state left by an earlier run.
JumpHook CdeclHook{};
JumpHook FastcallHook{};
JumpHook ShadowLikeHook{};

// Replacements that call the host's code around the redirection, with changed
// arguments, so the test sees which of the two ran with what.
int HOST_CDECL CdeclReplacement(int a, int b, float c)
{
    // The arguments change on the way in and 7 is added on the way out, so the result proves that
    // both routines ran, in this order. For (3, 4, 1.5) the original gets (4, 8, 2.0) and returns
    // 410, and the caller sees 417.
    return CdeclHook.CallOriginal<int HOST_CDECL(int, int, float)>(a + 1, b * 2, c + 0.5f) + 7;
}

int HOST_FASTCALL FastcallReplacement(int a, int b, float c)
{
    return FastcallHook.CallOriginal<int HOST_FASTCALL(int, int, float)>(a + 1, b * 2, c + 0.5f) + 7;
}

void HOST_CDECL ShadowLikeReplacement(void* object, float scale)
{
    ShadowLikeHook.CallOriginal<void HOST_CDECL(void*, float)>(object, scale * 2);
}

uint32_t HOST_CDECL ReturnReplacement()
{
    return 0x22222222;
}

uint32_t HOST_CDECL OtherReplacement()
{
    return 0x33333333;
}

// Gives each test a page of its own, so a patch left behind by one test can't reach another. Tests
// build the host routine at target first, then install a hook on it and enter it by address.
class JumpHookTest : public testing::Test {
protected:
    void SetUp() override
    {
        Ran = OriginalRun{};
        page = code_memory::NewCodePage();
        ASSERT_NE(page, nullptr);
        // Some way into the page, so there is mapped memory on both sides of the routine.
        target = page + 0x40;
        RunningTarget = target;
    }

    uint8_t* page = nullptr;
    uint8_t* target = nullptr;
};

TEST_F(JumpHookTest, InstallRedirectsTheTargetToTheReplacement)
{
    code_memory::EmitReturnConstant(target, 0x11111111);
    const std::vector<uint8_t> original = Bytes(target, 6);
    // Runs the routine unpatched first, so a later change of result can only come from the hook.
    ASSERT_EQ(GuardedCall(Address(target), {}).eax, 0x11111111u);

    // Saved bytes, target address and replacement address, in that order; a replacement of 0 marks
    // a record that is not installed.
    JumpHook hook{{}, Address(target), 0};
    hook.Install(&ReturnReplacement);

    EXPECT_EQ(hook.replacement, Address(reinterpret_cast<const void*>(&ReturnReplacement)));
    EXPECT_EQ(Bytes(hook.savedCode, BranchSize), Bytes(original.data(), BranchSize));
    // The displacement counts from the end of the five-byte jump, not from its start.
    EXPECT_EQ(Bytes(target, BranchSize),
              BranchBytes(0xE9, BranchDisplacement(Address(target), hook.replacement)));
    // The mov takes up bytes 0 to 4, so byte 5 is the ret, the first byte behind the patch.
    EXPECT_EQ(target[5], original[5]) << "only five bytes are written";

    const sim::GuardedCallResult result = GuardedCall(Address(target), {1, 2});
    EXPECT_EQ(result.eax, 0x22222222u);
    EXPECT_TRUE(result.calleeSavedKept);
    EXPECT_EQ(result.stackDelta, 0);
}

TEST_F(JumpHookTest, CallOriginalRunsTheHostCodeOfACdeclRoutineWhileHooked)
{
    // The patch covers exactly the five-byte mov of this stub and leaves the jmp eax behind it
    // alone. CallOriginal therefore has to put the mov back; otherwise the call would enter the
    // replacement again without end.
    code_memory::EmitTailJump(target, reinterpret_cast<const void*>(&CdeclOriginal));
    const std::vector<uint8_t> original = Bytes(target, BranchSize);
    CdeclHook = JumpHook{{}, Address(target), 0};
    CdeclHook.Install(&CdeclReplacement);
    // Taken after Install, to check later that CallOriginal writes the very same jump back.
    const std::vector<uint8_t> patched = Bytes(target, BranchSize);

    const sim::GuardedCallResult result = GuardedCall(Address(target), {3, 4, FloatBits(1.5f)});

    EXPECT_EQ(Ran.calls, 1);
    EXPECT_EQ(Ran.a, 4);
    EXPECT_EQ(Ran.b, 8);
    EXPECT_EQ(Ran.c, 2.0f);
    EXPECT_EQ(Ran.entryBytes, original) << "the host's own bytes stand at the entry during the call";
    // The original's 4 * 100 + 8 + 2, plus the 7 the replacement adds.
    EXPECT_EQ(result.eax, 4u * 100 + 8 + 2 + 7);
    EXPECT_TRUE(result.calleeSavedKept);
    EXPECT_EQ(result.stackDelta, 0);
    EXPECT_EQ(Bytes(target, BranchSize), patched);
    EXPECT_EQ(Bytes(CdeclHook.savedCode, BranchSize), original);

    // And again: the jump written back is in force.
    EXPECT_EQ(GuardedCall(Address(target), {0, 0, FloatBits(0.0f)}).eax, 1u * 100 + 0 + 0 + 7);
    EXPECT_EQ(Ran.calls, 2);
}

TEST_F(JumpHookTest, CallOriginalRunsTheHostCodeOfAFastcallRoutineWhileHooked)
{
    code_memory::EmitTailJump(target, reinterpret_cast<const void*>(&FastcallOriginal));
    const std::vector<uint8_t> original = Bytes(target, BranchSize);
    FastcallHook = JumpHook{{}, Address(target), 0};
    FastcallHook.Install(&FastcallReplacement);
    const std::vector<uint8_t> patched = Bytes(target, BranchSize);

    // ECX and EDX carry the integers, the float is on the stack and the callee removes it.
    const sim::GuardedCallResult result = GuardedCall(Address(target), {FloatBits(1.5f)}, 0x5E5E5E5E, 3, 4);

    EXPECT_EQ(Ran.calls, 1);
    EXPECT_EQ(Ran.a, 4);
    EXPECT_EQ(Ran.b, 8);
    EXPECT_EQ(Ran.c, 2.0f);
    EXPECT_EQ(Ran.entryBytes, original);
    EXPECT_EQ(result.eax, 4u * 100 + 8 + 2 + 7);
    EXPECT_TRUE(result.calleeSavedKept);
    // Only the float was on the stack. The replacement, entered by a jump, removes it just as the
    // host's routine would, so the patched entry keeps the calling convention its callers expect.
    EXPECT_EQ(result.stackDelta, 4);
    EXPECT_EQ(Bytes(target, BranchSize), patched);
}

TEST_F(JumpHookTest, CallOriginalRunsTheHostCodeOfARoutineWithoutResultWhileHooked)
{
    code_memory::EmitTailJump(target, reinterpret_cast<const void*>(&ShadowLikeOriginal));
    const std::vector<uint8_t> original = Bytes(target, BranchSize);
    ShadowLikeHook = JumpHook{{}, Address(target), 0};
    ShadowLikeHook.Install(&ShadowLikeReplacement);
    const std::vector<uint8_t> patched = Bytes(target, BranchSize);
    int object = 0;

    const sim::GuardedCallResult result = GuardedCall(Address(target), {code_memory::Address32(&object),
                                                                        FloatBits(1.25f)});

    EXPECT_EQ(Ran.calls, 1);
    EXPECT_EQ(Ran.object, &object);
    // The replacement doubles the scale, so 2.5 shows that the call went through it and not
    // straight to the original.
    EXPECT_EQ(Ran.c, 2.5f);
    EXPECT_EQ(Ran.entryBytes, original);
    EXPECT_TRUE(result.calleeSavedKept);
    EXPECT_EQ(result.stackDelta, 0);
    EXPECT_EQ(Bytes(target, BranchSize), patched);
}

TEST_F(JumpHookTest, NeverInstalledRecordCallsStraightThroughAndWritesNothing)
{
    code_memory::EmitTailJump(target, reinterpret_cast<const void*>(&ShadowLikeOriginal));
    const std::vector<uint8_t> original = Bytes(target, BranchSize);
    // The whole page loses write access, though reading and running still work. Restoring the
    // entry bytes, as an installed hook does, would crash the test here instead of passing
    // unnoticed.
    code_memory::MakeReadOnly(page, 4096);  // a write would fault
    const JumpHook hook{{}, Address(target), 0};
    int object = 0;

    hook.CallOriginal<void HOST_CDECL(void*, float)>(&object, 2.5f);

    EXPECT_EQ(Ran.calls, 1);
    EXPECT_EQ(Ran.object, &object);
    EXPECT_EQ(Ran.c, 2.5f);
    EXPECT_EQ(Bytes(target, BranchSize), original);
    // The saved bytes are still zero, as they are filled by Install and not by CallOriginal.
    EXPECT_EQ(Bytes(hook.savedCode, BranchSize), std::vector<uint8_t>(BranchSize, 0));
}

TEST_F(JumpHookTest, SecondInstallIsRefusedAndChangesNothing)
{
    code_memory::EmitReturnConstant(target, 0x11111111);
    JumpHook hook{{}, Address(target), 0};
    hook.Install(&ReturnReplacement);
    const std::vector<uint8_t> patched = Bytes(target, BranchSize);
    const std::vector<uint8_t> saved = Bytes(hook.savedCode, BranchSize);
    // Jump, saved bytes and replacement are noted together. If a refused Install saved the entry
    // bytes again, it would store the jump itself as the original, and CallOriginal would then
    // loop.
    const uintptr_t replacement = hook.replacement;

    try {
        // A different replacement from the first, so the call at the end tells which of the two is
        // in force.
        hook.Install(&OtherReplacement);
        ADD_FAILURE() << "a second Install was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Cannot apply hook to already hooked function!");
    }

    EXPECT_EQ(Bytes(target, BranchSize), patched);
    EXPECT_EQ(Bytes(hook.savedCode, BranchSize), saved);
    EXPECT_EQ(hook.replacement, replacement);
    EXPECT_EQ(GuardedCall(Address(target), {}).eax, 0x22222222u);
}

TEST_F(JumpHookTest, BranchDisplacementsWrapModulo2To32)
{
    struct Case {
        const char* name;
        uint8_t opcode;
        intptr_t destinationFromAddress;
        uint32_t displacement;
    };
    // The displacement is destination - (address + 5), taken modulo 2^32. From -0x40 this gives
    // -0x45, or 0xFFFFFFBB, and a branch to itself gives -5, or 0xFFFFFFFB.
    const Case cases[] = {
        {"to the next instruction", 0xE9, 5, 0x00000000},
        {"to itself", 0xE8, 0, 0xFFFFFFFB},
        {"forward", 0xE9, 0x105, 0x00000100},
        {"backward", 0xE8, -0x40, 0xFFFFFFBB},
    };
    for (const Case& c : cases) {
        // These branches are only compared as bytes, never run: some of them lead to places that
        // hold no code.
        WriteBranch(Address(target), c.opcode, Address(target) + c.destinationFromAddress);
        EXPECT_EQ(Bytes(target, BranchSize), BranchBytes(c.opcode, c.displacement)) << c.name;
    }
    // 0 - 0x1005 is 0xFFFFEFFB. In the next line the end of the branch is 0xFFFFFFF5, and from
    // there to 0x10 are 0x1B bytes across the top of the address space.
    EXPECT_EQ(BranchDisplacement(0x00001000, 0x00000000), 0xFFFFEFFBu);
    EXPECT_EQ(BranchDisplacement(0xFFFFFFF0, 0x00000010), 0x0000001Bu);

    // A jump of displacement 0 runs straight on into what follows it.
    WriteBranch(Address(target), 0xE9, Address(target) + 5);
    code_memory::EmitReturnConstant(target + 5, 0x44444444);
    EXPECT_EQ(GuardedCall(Address(target), {}).eax, 0x44444444u);
}

TEST(JumpHookUnwritableTarget, InstallRaisesAStartupErrorNamingTheAddressAndChangesNothing)
{
    for (const code_memory::UnwritableTarget& unwritable : code_memory::UnwritableTargets()) {
        SCOPED_TRACE(unwritable.name);
        std::vector<uint8_t> before;
        // Reading the other targets would fault, so their bytes are neither noted nor compared.
        // Eight bytes cover the five of the branch and three behind it.
        if (unwritable.readable)
            before = Bytes(reinterpret_cast<const void*>(unwritable.address), 8);
        JumpHook hook{{}, unwritable.address, 0};

        try {
            hook.Install(&ReturnReplacement);
            ADD_FAILURE() << "Install wrote to an unwritable target";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Cannot make the code at " + CodeAddressText(unwritable.address) + " writable");
        }
        // A failed Install leaves the record as it was, still marked as not installed and with no
        // saved bytes.
        EXPECT_EQ(hook.replacement, 0u);
        EXPECT_EQ(Bytes(hook.savedCode, BranchSize), std::vector<uint8_t>(BranchSize, 0));

        // The lower-level write must refuse the target as well. The destination is just a number
        // for the displacement; nothing jumps to it.
        EXPECT_THROW(WriteBranch(unwritable.address, 0xE9, 0x00401000), std::runtime_error);
        if (unwritable.readable) {
            EXPECT_EQ(Bytes(reinterpret_cast<const void*>(unwritable.address), 8), before);
        }
    }
}

TEST(JumpHookMessages, AddressesAreWrittenAsEightHexDigits)
{
    // Leading zeros are kept, so the text has the same width for small addresses, down to 0.
    EXPECT_EQ(CodeAddressText(0x0044F6B0), "0x0044F6B0");
    EXPECT_EQ(CodeAddressText(0), "0x00000000");
}

TEST_F(JumpHookTest, ANullReplacementIsRefusedAndLeavesTheRecordInstallable)
{
    code_memory::EmitReturnConstant(target, 0x11111111);
    const std::vector<uint8_t> original = Bytes(target, BranchSize);
    JumpHook hook{{}, Address(target), 0};

    // A null replacement is a caller's mistake and raises invalid_argument, unlike a repeated
    // Install or an unwritable target, which raise runtime_error.
    EXPECT_THROW(hook.Install(static_cast<const void*>(nullptr)), std::invalid_argument);
    EXPECT_EQ(Bytes(target, BranchSize), original);
    EXPECT_EQ(hook.replacement, 0u);
    EXPECT_EQ(GuardedCall(Address(target), {}).eax, 0x11111111u);

    // Works on the same record, so the refused attempt left nothing behind that counts as
    // installed.
    hook.Install(&ReturnReplacement);
    EXPECT_EQ(GuardedCall(Address(target), {}).eax, 0x22222222u);
}

}  // namespace
