// RegisterArgumentHook on real code at fixed addresses in the host's range:
// host-like routines that take their argument in ESI, patched and entered
// through the guarded caller.
#include "code_memory.h"
#include "hooks/register_argument_hook.h"
#include "platform/abi.h"
#include "sim/callers/guarded_call.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using code_memory::Bytes;
using code_memory::Emit;
using code_memory::Emit32;
using code_memory::Read32;
using sim::GuardedCall;

// Built by the load-time static initialisation, like the module's own hook.
RegisterArgumentHook<0x0044F7A0> LoadTimeHook FLIPRINGS_INIT_ORDER(InitOrderStubs);

// The tests share this page, and it keeps its contents from one to the next, so each puts its
// routine at an offset of its own. The address is a compile-time constant because the hook takes
// its target as a template argument.
constexpr uintptr_t HostTestPage = 0x02000000;

// Volatile, because emitted machine code writes some of these where the compiler can't see it;
// each read after a guarded call has to go to memory.
volatile uint32_t ReceivedArgument = 0;
volatile uint32_t ReplacementCalls = 0;
volatile uint32_t HostCalleeRan = 0;

struct Entity {
    uint32_t value;
};

// Follows the pointer it gets, so ESI must hold the address of a live Entity whenever a routine
// hooked with it is entered.
void HOST_CDECL EntityReplacement(Entity* entity)
{
    ReplacementCalls = ReplacementCalls + 1;
    ReceivedArgument = entity->value;
}

// A replacement that reads its stack argument and leaves ESI changed, so only
// the stub's pop can give ESI back: mov eax,[esp+4]; mov [ReceivedArgument],eax;
// mov esi,0x0BADF00D; ret.
void(HOST_CDECL* EsiClobberingReplacement())(void*)
{
    // Built on the first call and kept for the rest of the process, so hooks installed by
    // different tests can go on pointing at it.
    static uint8_t* code = nullptr;
    if (!code) {
        code = code_memory::NewCodePage();
        uint8_t* at = Emit(code, {0x8B, 0x44, 0x24, 0x04, 0xA3});
        at = Emit32(at, code_memory::Address32(const_cast<uint32_t*>(&ReceivedArgument)));
        at = Emit(at, {0xBE});
        at = Emit32(at, 0x0BADF00D);
        Emit(at, {0xC3});
    }
    return reinterpret_cast<void(HOST_CDECL*)(void*)>(code);
}

// mov eax, esi; add eax, 0x1000; ret
void EmitEsiPlus0x1000(uintptr_t at)
{
    // A five-byte patch overwrites the mov and the first three bytes of the add, so once it is
    // hooked this routine can't be resumed behind the patch.
    Emit(reinterpret_cast<uint8_t*>(at), {0x89, 0xF0, 0x05, 0x00, 0x10, 0x00, 0x00, 0xC3});
}

// The EntryStub that the patch at `target` leads to, checked byte for byte.
const uint8_t* CheckedEntryStub(uintptr_t target, uint8_t opcode, const void* replacement)
{
    const uint8_t* patch = reinterpret_cast<const uint8_t*>(target);
    EXPECT_EQ(patch[0], opcode);
    // Follows the branch as the processor does: the displacement counts from the end of the
    // five-byte patch and wraps in 32 bits, so a stub below the target is found too.
    const uint8_t* stub = reinterpret_cast<const uint8_t*>(target + 5 + Read32(patch + 1));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(stub) % 16, 0u);
    // The stub is push esi, call replacement, pop esi, ret. The pushed ESI serves twice: it is the
    // replacement's cdecl argument, and since the callee leaves it on the stack, the pop both
    // restores ESI and clears the stack.
    EXPECT_EQ(stub[0], 0x56);
    EXPECT_EQ(stub[1], 0xE8);
    // The call starts at stub + 1, so its displacement is worked out from there and not from the
    // start of the stub.
    EXPECT_EQ(Read32(stub + 2), BranchDisplacement(reinterpret_cast<uintptr_t>(stub + 1),
                                                   reinterpret_cast<uintptr_t>(replacement)));
    EXPECT_EQ(stub[6], 0x5E);
    EXPECT_EQ(stub[7], 0xC3);
    return stub;
}

class RegisterArgumentHookTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Returns the same page each time, with old routines and patches still in it. Only the
        // variables below are really reset between tests.
        host = code_memory::HostPage(HostTestPage);
        ReceivedArgument = 0;
        ReplacementCalls = 0;
        HostCalleeRan = 0;
    }

    uint8_t* host = nullptr;
};

TEST_F(RegisterArgumentHookTest, JumpTargetIsReplacedAndTheReplacementGetsEsiOnTheStack)
{
    constexpr uintptr_t Target = HostTestPage + 0x10;
    EmitEsiPlus0x1000(Target);
    const std::vector<uint8_t> original = Bytes(reinterpret_cast<void*>(Target), BranchSize);
    RegisterArgumentHook<Target> hook;
    const auto replacement = EsiClobberingReplacement();

    hook.Install(replacement);

    EXPECT_TRUE(hook.Hooked());
    EXPECT_EQ(Bytes(hook.SavedCode(), BranchSize), original);
    // The routine didn't begin with a call, so the patch is a jump. The stub's ret then returns
    // straight to the routine's caller and the rest of the host code is skipped.
    CheckedEntryStub(Target, 0xE9, reinterpret_cast<const void*>(replacement));

    const sim::GuardedCallResult result = GuardedCall(Target, {}, 0x00ABCDEF);
    EXPECT_EQ(ReceivedArgument, 0x00ABCDEFu);
    // The replacement leaves its argument in EAX, while the host's routine would have returned
    // 0x00ABDDEF.
    EXPECT_NE(result.eax, 0x00ABCDEFu + 0x1000) << "the host's own code ran";
    EXPECT_EQ(result.esiAfter, 0x00ABCDEFu);
    EXPECT_TRUE(result.calleeSavedKept);
    EXPECT_EQ(result.stackDelta, 0);
}

TEST_F(RegisterArgumentHookTest, CallTargetCallsTheStubAndTheHostCarriesOnAfterIt)
{
    // call HostCallee; mov eax, esi; inc eax; ret. HostCallee marks that it ran.
    constexpr uintptr_t Target = HostTestPage + 0x100;
    uint8_t* target = reinterpret_cast<uint8_t*>(Target);
    // Far enough behind the short routine not to overlap it, and still below the offsets the other
    // tests use.
    uint8_t* callee = target + 0x80;
    uint8_t* at = Emit(target, {0xE8});
    at = Emit32(at, BranchDisplacement(Target, reinterpret_cast<uintptr_t>(callee)));
    Emit(at, {0x89, 0xF0, 0x40, 0xC3});
    at = Emit(callee, {0xC7, 0x05});
    at = Emit32(at, code_memory::Address32(const_cast<uint32_t*>(&HostCalleeRan)));
    at = Emit32(at, 1);
    Emit(at, {0xC3});
    // The unpatched routine first: it returns 0x77 + 1 and its callee sets the mark. The mark is
    // then cleared, so that a later 1 could come only from the hooked run.
    ASSERT_EQ(GuardedCall(Target, {}, 0x77).eax, 0x78u);
    ASSERT_EQ(HostCalleeRan, 1u);
    HostCalleeRan = 0;

    RegisterArgumentHook<Target> hook;
    const auto replacement = EsiClobberingReplacement();
    hook.Install(replacement);
    // A target that starts with a call keeps the call opcode and only gets a new destination. The
    // stub therefore returns to target + 5, where the host's code goes on.
    CheckedEntryStub(Target, 0xE8, reinterpret_cast<const void*>(replacement));
    EXPECT_EQ(hook.SavedCode()[0], 0xE8);

    const sim::GuardedCallResult result = GuardedCall(Target, {}, 0x77);
    EXPECT_EQ(ReceivedArgument, 0x77u);
    EXPECT_EQ(HostCalleeRan, 0u);
    // The host computes this from ESI after the stub returns. Had the replacement's ESI survived,
    // the result would be 0x0BADF00E.
    EXPECT_EQ(result.eax, 0x78u) << "the host carries on at target + 5 with ESI as it was";
    EXPECT_TRUE(result.calleeSavedKept);
    EXPECT_EQ(result.stackDelta, 0);
}

TEST_F(RegisterArgumentHookTest, OrdinaryRoutineOfOnePointerIsAReplacement)
{
    constexpr uintptr_t Target = HostTestPage + 0x400;
    EmitEsiPlus0x1000(Target);
    RegisterArgumentHook<Target> hook;
    hook.Install(&EntityReplacement);
    // ESI will carry the address of this object, and the value shows that the replacement followed
    // the right pointer.
    Entity entity{0x600DCAFE};

    const sim::GuardedCallResult result = GuardedCall(Target, {}, code_memory::Address32(&entity));
    EXPECT_EQ(ReplacementCalls, 1u);
    EXPECT_EQ(ReceivedArgument, 0x600DCAFEu);
    EXPECT_EQ(result.esiAfter, code_memory::Address32(&entity));
    EXPECT_TRUE(result.calleeSavedKept);
    EXPECT_EQ(result.stackDelta, 0);
}

TEST_F(RegisterArgumentHookTest, CallThunkRunsTheTargetWithItsArgumentInEsi)
{
    constexpr uintptr_t Target = HostTestPage + 0x200;
    EmitEsiPlus0x1000(Target);
    RegisterArgumentHook<Target> hook;
    // The thunk can be had without Install: it serves calls into the host's routine, while the
    // entry stub serves calls out of it.
    const uint8_t* thunk = static_cast<const uint8_t*>(hook.CallThunk());
    ASSERT_NE(thunk, nullptr);
    EXPECT_FALSE(hook.Hooked());

    // push esi; mov esi, [esp+8]. After the push the saved ESI is at [esp], the return address at
    // [esp+4] and the argument at [esp+8].
    EXPECT_EQ(Bytes(thunk, 5), (std::vector<uint8_t>{0x56, 0x8B, 0x74, 0x24, 0x08}));
    EXPECT_EQ(thunk[5], 0xE8);
    EXPECT_EQ(Read32(thunk + 6), BranchDisplacement(reinterpret_cast<uintptr_t>(thunk + 5), Target));
    // pop esi; ret. The argument stays for the caller to remove, so the thunk behaves as a cdecl
    // routine of one argument and gives ESI back.
    EXPECT_EQ(Bytes(thunk + 10, 2), (std::vector<uint8_t>{0x5E, 0xC3}));

    const sim::GuardedCallResult result = GuardedCall(reinterpret_cast<uintptr_t>(thunk), {0x300});
    // The argument 0x300 went through ESI and the target added 0x1000.
    EXPECT_EQ(result.eax, 0x1300u);
    EXPECT_EQ(result.esiAfter, 0x5E5E5E5Eu);
    EXPECT_TRUE(result.calleeSavedKept);
    EXPECT_EQ(result.stackDelta, 0);
}

TEST_F(RegisterArgumentHookTest, SecondInstallIsRefusedBeforeAnythingIsAllocatedOrWritten)
{
    constexpr uintptr_t Target = HostTestPage + 0x300;
    EmitEsiPlus0x1000(Target);
    RegisterArgumentHook<Target> hook;
    hook.Install(&EntityReplacement);
    const std::vector<uint8_t> patched = Bytes(reinterpret_cast<void*>(Target), BranchSize);
    const std::vector<uint8_t> saved = Bytes(hook.SavedCode(), BranchSize);
    // Page and offset together mark how much of the stub pool is used. If they haven't moved, the
    // refusal came before a stub was taken.
    const uint8_t* page = Stubs.CurrentPage();
    const int32_t offset = Stubs.CurrentOffset();

    try {
        hook.Install(EsiClobberingReplacement());
        ADD_FAILURE() << "a second Install was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Attempted to hook already hooked function!");
    }

    EXPECT_TRUE(hook.Hooked());
    EXPECT_EQ(Bytes(reinterpret_cast<void*>(Target), BranchSize), patched);
    EXPECT_EQ(Bytes(hook.SavedCode(), BranchSize), saved);
    EXPECT_EQ(Stubs.CurrentPage(), page);
    EXPECT_EQ(Stubs.CurrentOffset(), offset);
    // The other replacement doesn't count its calls, so a count of 1 can come only from the first
    // one.
    Entity entity{5};
    GuardedCall(Target, {}, code_memory::Address32(&entity));
    EXPECT_EQ(ReplacementCalls, 1u) << "the first replacement is still the one reached";
}

TEST(RegisterArgumentHookRefused, UnwritableTargetRaisesAStartupErrorAndChangesNothing)
{
    RegisterArgumentHook<0x00001000> hook;  // nothing is mapped there
    // Noted after the hook is constructed, so that the comparison below measures only what Install
    // takes from the pool.
    const uint8_t* page = Stubs.CurrentPage();
    const int32_t offset = Stubs.CurrentOffset();

    try {
        hook.Install(&EntityReplacement);
        ADD_FAILURE() << "Install wrote to an unwritable target";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Cannot make the code at 0x00001000 writable");
    }

    EXPECT_FALSE(hook.Hooked());
    EXPECT_EQ(Bytes(hook.SavedCode(), BranchSize), std::vector<uint8_t>(BranchSize, 0));
    EXPECT_EQ(Stubs.CurrentPage(), page);
    EXPECT_EQ(Stubs.CurrentOffset(), offset) << "no stub was allocated";
}

TEST(RegisterArgumentHookRefused, NullReplacementIsRefused)
{
    RegisterArgumentHook<HostTestPage + 0x500> hook;
    // The cast gives the null the type of a replacement.
    EXPECT_THROW(hook.Install(static_cast<void(HOST_CDECL*)(void*)>(nullptr)), std::invalid_argument);
    EXPECT_FALSE(hook.Hooked());
}

TEST(RegisterArgumentHookAtLoad, CallThunkIsBuiltByStaticInitialisationAtTheStartOfThePool)
{
    const uint8_t* thunk = static_cast<const uint8_t*>(LoadTimeHook.CallThunk());
    ASSERT_NE(thunk, nullptr);
    EXPECT_FALSE(LoadTimeHook.Hooked());
    // A block at the very start of a page means that nothing was taken from that page before it,
    // so this hook was the first to draw on the pool.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(thunk) % static_cast<uintptr_t>(Stubs.PageSize()), 0u)
        << "the first block of the pool";
    EXPECT_EQ(Read32(thunk + 6), BranchDisplacement(reinterpret_cast<uintptr_t>(thunk + 5), 0x0044F7A0));

    // The host's routine: mov eax, esi; inc eax; ret.
    code_memory::HostPage(0x0044F000);
    Emit(reinterpret_cast<uint8_t*>(0x0044F7A0), {0x89, 0xF0, 0x40, 0xC3});
    const sim::GuardedCallResult result = GuardedCall(reinterpret_cast<uintptr_t>(thunk), {41});
    EXPECT_EQ(result.eax, 42u);
    EXPECT_TRUE(result.calleeSavedKept);

    // Comes last, since from here on the target's entry leads to the replacement, and the thunk,
    // which calls that entry, would no longer reach the host's routine.
    LoadTimeHook.Install(&EntityReplacement);
    Entity entity{0xEFFEC7};
    EXPECT_TRUE(GuardedCall(0x0044F7A0, {}, code_memory::Address32(&entity)).calleeSavedKept);
    EXPECT_EQ(ReceivedArgument, 0xEFFEC7u);
}

}  // namespace
