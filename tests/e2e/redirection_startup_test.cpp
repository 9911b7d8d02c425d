// Start-up to the end: what static initialisation leaves in the stub pool
// when the module is loaded, what Init asks of the loader, and the five
// redirections it writes last, or leaves unwritten when start-up stops.
#include "sim/loader/startup_reports.h"
#include "tests/e2e/ring_world.h"

#include "hooks/jump_hook.h"
#include "hooks/register_argument_hook.h"
#include "hooks/stub_pool.h"

#include <array>

namespace {

using namespace ring_world;
namespace address = sim::address;

using Code = std::vector<uint8_t>;

// Follows the module through its two steps, Load and then Init, and compares the code bytes each
// leaves behind. The tests copy the host's first bytes between the steps, since Init overwrites
// them, and later hold the copies against the hooks' saved code or the untouched targets. Branches
// are decoded to see where they lead: four ring routines jump straight into the module, while the
// effect routine goes through a stub in the pool.
Code BytesAt(const void* at, std::size_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(at);
    return Code(bytes, bytes + count);
}

// For host addresses, which are plain 32-bit numbers; CodeAt turns them into something readable.
Code BytesAt(uint32_t address, std::size_t count)
{
    return BytesAt(CodeAt(address), count);
}

// Five bytes is the length of a near jump or call, opcode plus 32-bit displacement, and so of what
// a redirection overwrites. The order is that of RedirectedTargets, with the effect routine last.
std::array<Code, 5> TargetBytes()
{
    std::array<Code, 5> bytes;
    for (std::size_t i = 0; i < 5; ++i)
        bytes[i] = BytesAt(RedirectedTargets[i], 5);
    return bytes;
}

// Must be given the address of the opcode byte itself, such as thunk + 5 below, where the 0xE8
// stands.
uint32_t BranchFrom(const uint8_t* at)
{
    return BranchDestination(Address(at));
}

using RedirectionStartup = RingWorldTest;

TEST_F(RedirectionStartup, LoadBuildsTheEffectCallThunkAsThePoolsFirstBlockAndInitItsEntryStubNext)
{
    Load();
    const StubPool& pool = *probe().stubs;
    const auto& hook = *probe().effectHook;
    const auto* thunk = static_cast<const uint8_t*>(hook.CallThunk());

    // At load: push esi; mov esi,[esp+8]; call 0x0044F7A0; pop esi; ret.
    ASSERT_NE(pool.CurrentPage(), nullptr);
    EXPECT_EQ(thunk, pool.CurrentPage());
    // The thunk takes 12 bytes (1 + 4 + 5 + 1 + 1), yet the next block starts at 16.
    EXPECT_EQ(pool.CurrentOffset(), 16);
    EXPECT_FALSE(hook.Hooked());
    // After the push, the saved ESI is at esp and the return address at esp + 4, so the caller's
    // argument is at esp + 8. It goes into ESI, where the host's routine expects it.
    EXPECT_EQ(BytesAt(thunk, 6), (Code{0x56, 0x8B, 0x74, 0x24, 0x08, 0xE8}));
    EXPECT_EQ(BranchFrom(thunk + 5), address::EffectDisplay);
    EXPECT_EQ(BytesAt(thunk + 10, 2), (Code{0x5E, 0xC3}));
    // Copied before Init, which puts a jump over these bytes.
    const Code hostCode = BytesAt(address::EffectDisplay, 5);

    world->Init();

    // After Init: push esi; call RingEffectDisplay; pop esi; ret, at page + 16,
    // reached by a jump from the host's routine.
    const uint8_t* stub = pool.CurrentPage() + 16;
    EXPECT_EQ(thunk, pool.CurrentPage()) << "same page";
    EXPECT_EQ(pool.CurrentOffset(), 32);
    EXPECT_TRUE(hook.Hooked());
    EXPECT_EQ(BytesAt(hook.SavedCode(), 5), hostCode);
    // The pushed ESI is the argument for the module's routine, and the pop takes it off the stack
    // again before returning.
    EXPECT_EQ(BytesAt(stub, 2), (Code{0x56, 0xE8}));
    EXPECT_EQ(BranchFrom(stub + 1), Address(probe().ringEffectDisplay));
    EXPECT_EQ(BytesAt(stub + 6, 2), (Code{0x5E, 0xC3}));
    EXPECT_EQ(*CodeAt(address::EffectDisplay), 0xE9);
    EXPECT_EQ(BranchDestination(address::EffectDisplay), Address(stub));
}

TEST_F(RedirectionStartup, InitAsksTheLoaderInOrderThenRedirectsFiveRoutinesIntoTheModule)
{
    Load();
    // Has to be taken before Init; afterwards only the hooks' savedCode holds these bytes.
    const std::array<Code, 5> hostCode = TargetBytes();
    world->Init();

    const auto& calls = world->loader.calls;
    // An assertion, because the three entries are indexed next.
    ASSERT_EQ(calls.size(), 3u) << "no other loader service, no trap slot";
    EXPECT_EQ(calls[0].kind, sim::LoaderCall::Kind::ResolvePath);
    EXPECT_EQ(calls[0].path, "system\\sprite.ini");
    EXPECT_EQ(calls[1].kind, sim::LoaderCall::Kind::RegisterArchive);
    EXPECT_EQ(calls[1].archiveName, "OBJ_RING");
    EXPECT_EQ(calls[1].textureList, RingList());
    EXPECT_EQ(calls[2].kind, sim::LoaderCall::Kind::RegisterArchive);
    EXPECT_EQ(calls[2].archiveName, "EFF_RING");
    EXPECT_EQ(calls[2].textureList, EffectList());

    const ModuleProbe& p = probe();
    // The first three routines share one replacement; the fourth takes a height as well and has
    // its own.
    const uint32_t replacements[4] = {Address(p.ringDisplay), Address(p.ringDisplay), Address(p.ringDisplay),
                                      Address(p.ringDisplayWithHeight)};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(RedirectedTargets[i]);
        const JumpHook& hook = p.ringDisplayHooks[i];
        EXPECT_EQ(hook.target, RedirectedTargets[i]) << "installed in this order";
        EXPECT_EQ(hook.replacement, replacements[i]);
        EXPECT_EQ(BytesAt(hook.savedCode, 5), hostCode[i]);
        EXPECT_EQ(*CodeAt(RedirectedTargets[i]), 0xE9);
        EXPECT_EQ(BranchDestination(RedirectedTargets[i]), replacements[i]);
    }
    EXPECT_EQ(*CodeAt(address::EffectDisplay), 0xE9);
    // The effect routine leads to the entry stub behind the thunk, not to the module's function,
    // because its argument arrives in ESI and must be pushed first.
    EXPECT_EQ(BranchDestination(address::EffectDisplay), Address(p.stubs->CurrentPage() + 16));
}

TEST_F(RedirectionStartup, EffectTargetThatIsACallIsPatchedWithACall)
{
    Load({.host = {.effectTargetIsCall = true}});
    world->Init();
    // 0xE8 is a call and 0xE9 a jump. Keeping the call means a return address is still pushed, as
    // the code around it expects.
    EXPECT_EQ(*CodeAt(address::EffectDisplay), 0xE8);
    EXPECT_EQ(BranchDestination(address::EffectDisplay), Address(probe().stubs->CurrentPage() + 16));
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(*CodeAt(RedirectedTargets[i]), 0xE9);
}

TEST_F(RedirectionStartup, RejectedSpriteSettingLeavesEveryHostRoutineItsOwn)
{
    Load({.spriteIni = "[Object]\nSpriteScale=big\n"});
    const std::array<Code, 5> hostCode = TargetBytes();
    {
        sim::StartupReports reports;
        world->Init();
        EXPECT_NE(reports.Text().find("invalid stof argument"), std::string::npos) << reports.Text();
    }

    // The path of sprite.ini is resolved before its contents are rejected, so one call remains and
    // no archive is registered.
    ASSERT_EQ(world->loader.calls.size(), 1u);
    EXPECT_EQ(world->loader.calls[0].kind, sim::LoaderCall::Kind::ResolvePath);
    EXPECT_EQ(TargetBytes(), hostCode);
    EXPECT_FALSE(probe().effectHook->Hooked());
    // Still 16, the thunk built at load; an entry stub would have moved it to 32.
    EXPECT_EQ(probe().stubs->CurrentOffset(), 16) << "no entry stub";

    // The host's own code runs for each of the five.
    host().trace.clear();
    sim::Task& task = host().PlaceRing(1.0f, 2.0f, 3.0f);
    ShowRing(task, address::RingDisplay1);
    ShowRing(task, address::RingDisplay2);
    ShowRing(task, address::RingDisplay3);
    ShowRingWithHeight(task, 5.0f);
    ShowEffect(*task.entity);
    const uint32_t t = Address(&task);
    // The transcript keeps the order of the calls above. The ring routines receive the task, the
    // effect routine its entity.
    EXPECT_EQ(Calls(), (Lines{
                           Line(HostCall::OriginalRingDisplay1, {t}),
                           Line(HostCall::OriginalRingDisplay2, {t}),
                           Line(HostCall::OriginalRingDisplay3, {t}),
                           Line(HostCall::OriginalRingDisplayWithHeight, {t, FloatBits(5.0f)}),
                           Line(HostCall::OriginalEffectDisplay, {Address(task.entity)}),
                       }));
}

}  // namespace
