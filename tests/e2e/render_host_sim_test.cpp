// The simulated host itself: every routine answers at its address with the
// host's calling convention, the transform behaves as a matrix stack, queued
// callbacks run as the host runs them, and the fake device and the host's own
// code of the redirected routines are where the module expects them.
#include "sim/host/host.h"
#include "sim/host/host_memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using sim::FloatBits;
using sim::GuardedCall;
using sim::HostCall;
namespace address = sim::address;

// The slots of a guarded call are 32 bits wide, so only the low 32 bits of a pointer are kept; the
// result is a usable address only if the pointer fits in them.
uint32_t Address(const void* pointer)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Scratch host code for routines that misbehave on purpose.
uint32_t WriteScratchCode(std::initializer_list<uint8_t> bytes)
{
    constexpr uint32_t scratch = 0x00500000;
    // The address is fixed, so a second call would overwrite the routines of the first; a caller
    // that needs several puts them into one list. The list must fit the 64 bytes mapped here.
    sim::MapHostRange(scratch, 64);
    std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(scratch)), bytes.begin(), bytes.size());
    return scratch;
}

struct RoutineCase {
    const char* name;
    uint32_t address;
    std::vector<uint32_t> stack;
    uint32_t ecx, edx;
    HostCall call;
    // What the trace must hold. Recorded registers come before stack arguments, so Translate with
    // 0 in ecx and three floats gives four values.
    std::vector<uint32_t> recorded;
    // Translate and Scale take three floats of 4 bytes and remove 12; the other rows expect 0 and
    // leave the stack to the caller.
    int32_t removed;  // bytes of arguments the routine removes itself
};

TEST(SimulatedHost, EachRoutineAnswersAtItsAddressWithItsConvention)
{
    sim::Host host;
    const float position[3] = {1.0f, 2.0f, 3.0f};
    const uint32_t pos = Address(position);
    const uint32_t f40 = FloatBits(40.0f), fHalf = FloatBits(0.5f), fTwo = FloatBits(2.0f), fMinus = FloatBits(-3.0f);
    const uint32_t depth = FloatBits(-100000.0f);
    // One host serves the whole table, so the row order counts: PushMatrix has to come before
    // PopMatrix, as a pop of nothing is a reported problem. 0xEEEE fills edx where a routine does
    // not use it and must not show up in the recorded values. The queued 0x4321 is no routine, so
    // this test may not end a frame.
    const std::vector<RoutineCase> cases = {
        {"IsVisible", 0x00403330, {pos, f40}, 0, 0, HostCall::IsVisible, {pos, f40}, 0},
        {"IsPaused", 0x00414D70, {}, 0, 0, HostCall::IsPaused, {}, 0},
        {"SetTextureList", 0x00403070, {0x1234}, 0, 0, HostCall::SetTextureList, {0x1234}, 0},
        {"SetBlendMode", 0x004030D0, {1, 6}, 0, 0, HostCall::SetBlendMode, {1, 6}, 0},
        {"SetMaterialColor", 0x004128A0, {fHalf, fTwo, fMinus, f40}, 0, 0, HostCall::SetMaterialColor,
         {fHalf, fTwo, fMinus, f40}, 0},
        {"ResetMaterialColor", 0x004128F0, {}, 0, 0, HostCall::ResetMaterialColor, {}, 0},
        {"DrawSprite3D", 0x0077E390, {0, 3, 0x32}, 0, 0, HostCall::DrawSprite3D, {0, 3, 0x32}, 0},
        {"QueueDrawCallback", 0x00404840, {0x4321, 7, depth, 2}, 0, 0, HostCall::QueueDrawCallback,
         {0x4321, 7, depth, 2}, 0},
        {"PushMatrix", 0x007850F0, {}, 0, 0xEEEE, HostCall::PushMatrix, {0}, 0},
        {"Translate", 0x00784BE0, {fHalf, fTwo, fMinus}, 0, 0xEEEE, HostCall::Translate, {0, fHalf, fTwo, fMinus}, 12},
        {"Scale", 0x00784C70, {fTwo, fHalf, f40}, 0, 0xEEEE, HostCall::Scale, {0, fTwo, fHalf, f40}, 12},
        {"RotateZ", 0x00784FB0, {}, 0, 0x4000, HostCall::RotateZ, {0, 0x4000}, 0},
        {"RotateX", 0x00784EE0, {}, 0, 0xC000, HostCall::RotateX, {0, 0xC000}, 0},
        {"PopMatrix", 0x00785140, {}, 1, 0xEEEE, HostCall::PopMatrix, {1}, 0},
        {"PrepareShadow", 0x00420F90, {}, 0xABCD0, 0xEEEE, HostCall::PrepareShadow, {0xABCD0}, 0},
        {"DrawShadow", 0x00407B00, {0x8BF000, fHalf}, 0, 0, HostCall::DrawShadow, {0x8BF000, fHalf}, 0},
    };
    for (const RoutineCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.trace.clear();
        sim::GuardedCallBlock block{c.address, c.stack.data(), static_cast<uint32_t>(c.stack.size()),
                                    0x5E5E5E5E, c.ecx, c.edx, 0, 0, 0, 0};
        sim::sim_guarded_call(&block);
        EXPECT_EQ(block.kept, 1u);
        EXPECT_EQ(block.stackDelta, c.removed);
        ASSERT_EQ(host.trace.size(), 1u);
        EXPECT_EQ(host.trace[0].call, c.call);
        EXPECT_EQ(host.trace[0].args, c.recorded);
    }
    EXPECT_EQ(host.trace.size(), 1u);
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(host.problems.empty()) << host.problems.front();
}

TEST(SimulatedHost, AnswersYesOrNoInAlOnly)
{
    sim::Host host;
    const float position[3] = {4.0f, 5.0f, 6.0f};
    std::vector<sim::Vec3> asked;
    // The radius alone decides, so one point can get both answers: 40 is above 10 and gives a yes,
    // 5 gives a no. Keeping each point shows that the host read the three floats behind the
    // pointer.
    host.visibility = [&](sim::Vec3 p, float radius) {
        asked.push_back(p);
        return radius > 10.0f;
    };
    const auto near = GuardedCall(address::IsVisible, {Address(position), FloatBits(40.0f)});
    const auto far = GuardedCall(address::IsVisible, {Address(position), FloatBits(5.0f)});
    EXPECT_EQ(near.eax & 0xFF, 1u);
    EXPECT_EQ(far.eax & 0xFF, 0u);
    EXPECT_NE(far.eax, 0u) << "only AL carries the answer";
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], (sim::Vec3{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(host.trace[0].position, (sim::Vec3{4.0f, 5.0f, 6.0f}));

    EXPECT_EQ(GuardedCall(address::IsPaused, {}).eax & 0xFF, 0u);
    host.paused = true;
    EXPECT_EQ(GuardedCall(address::IsPaused, {}).eax & 0xFF, 1u);
}

// Floats travel as their bit patterns, since each stack slot is a uint32_t. The last argument goes
// in ecx and is the selector: 0 here and for a push, 1 for a pop.
void Translate(float x, float y, float z)
{
    GuardedCall(address::Translate, {FloatBits(x), FloatBits(y), FloatBits(z)}, 0x5E5E5E5E, 0);
}

// Each new operation acts on a point before the ones already in the matrix. The point (1, 0, 0) is
// doubled to (2, 0, 0), turned to (0, 2, 0) and moved by (1, 2, 3) to (1, 4, 3).
TEST(SimulatedHost, TransformComposesInCallOrder)
{
    sim::Host host;
    GuardedCall(address::PushMatrix, {}, 0x5E5E5E5E, 0);
    Translate(1, 2, 3);
    GuardedCall(address::RotateZ, {}, 0x5E5E5E5E, 0, 0x4000);  // a quarter turn
    GuardedCall(address::Scale, {FloatBits(2), FloatBits(2), FloatBits(2)}, 0x5E5E5E5E, 0);
    // Scaled first, then turned (+x to +y), then moved.
    EXPECT_EQ(host.CurrentTransform().Apply({1, 0, 0}), (sim::Vec3{1, 4, 3}));
    EXPECT_EQ(host.MatrixDepth(), 1);

    // The second push starts from the current transform, so the new turn acts before the older
    // steps: (0, 1, 0) turns to (0, 0, 1), doubles to (0, 0, 2), which the turn about z leaves
    // alone, and moves to (1, 2, 5).
    GuardedCall(address::PushMatrix, {}, 0x5E5E5E5E, 0);
    GuardedCall(address::RotateX, {}, 0x5E5E5E5E, 0, 0x4000);  // +y to +z
    EXPECT_EQ(host.CurrentTransform().Apply({0, 1, 0}), (sim::Vec3{1, 2, 5}));
    GuardedCall(address::PopMatrix, {}, 0x5E5E5E5E, 1);
    EXPECT_EQ(host.CurrentTransform().Apply({1, 0, 0}), (sim::Vec3{1, 4, 3}));
    GuardedCall(address::PopMatrix, {}, 0x5E5E5E5E, 1);
    EXPECT_EQ(host.CurrentTransform(), sim::Matrix::Identity());
    EXPECT_TRUE(host.problems.empty());

    // Misuse on purpose, placed after the check that the balanced calls raised no problem. The
    // stack is already empty for this pop, and the push carries the pop's selector 1.
    GuardedCall(address::PopMatrix, {}, 0x5E5E5E5E, 1);
    GuardedCall(address::PushMatrix, {}, 0x5E5E5E5E, 1);
    EXPECT_EQ(host.problems.size(), 2u) << "a pop of nothing and a wrong push selector";
}

struct CallbackRun {
    int32_t argument;
    sim::Matrix transform;
};
// Shared with the callback through globals, because the host hands it nothing but the integer
// argument. A test has to clear the runs and set the host pointer before it ends a frame.
std::vector<CallbackRun> callbackRuns;
sim::Host* callbackHost = nullptr;

// The cdecl convention leaves the argument for the host to remove; a callback that removes it
// itself is reported, as the test of broken conventions checks.
void __attribute__((cdecl)) RecordingCallback(int32_t argument)
{
    callbackRuns.push_back({argument, callbackHost->CurrentTransform()});
}

TEST(SimulatedHost, QueuedCallbacksRunAtFrameEndUnderTheirTransform)
{
    sim::Host host;
    callbackHost = &host;
    callbackRuns.clear();
    const uint32_t callback = Address(reinterpret_cast<const void*>(&RecordingCallback));
    const uint32_t depth = FloatBits(-100000.0f);
    // The first request is queued inside the push at (10, 0, 0), the second after the pop. Both
    // run later, with the stack back at its base, so only a transform stored with the request can
    // give the first one its origin.
    GuardedCall(address::PushMatrix, {}, 0x5E5E5E5E, 0);
    Translate(10, 0, 0);
    GuardedCall(address::QueueDrawCallback, {callback, 3, depth, 2});
    GuardedCall(address::PopMatrix, {}, 0x5E5E5E5E, 1);
    GuardedCall(address::QueueDrawCallback, {callback, 4, depth, 2});
    EXPECT_TRUE(callbackRuns.empty()) << "nothing runs before the frame ends";
    ASSERT_EQ(host.Queued().size(), 2u);

    // Starting from a value other than 0 shows that the end of the frame adds one to the counter
    // and does not just set it.
    host.frameCounter = 41;
    host.EndFrame();
    ASSERT_EQ(callbackRuns.size(), 2u);
    EXPECT_EQ(callbackRuns[0].argument, 3);
    EXPECT_EQ(callbackRuns[0].transform.Origin(), (sim::Vec3{10, 0, 0}));
    EXPECT_EQ(callbackRuns[1].argument, 4);
    EXPECT_EQ(callbackRuns[1].transform, sim::Matrix::Identity());
    EXPECT_EQ(host.EventsOf(HostCall::DrawCallback).size(), 2u);
    EXPECT_EQ(host.frameCounter, 42);
    EXPECT_TRUE(host.Queued().empty());
    EXPECT_TRUE(host.problems.empty());
}

TEST(SimulatedHost, CallbacksThatBreakTheHostsConventionAreReported)
{
    sim::Host host;
    const uint32_t depth = FloatBits(-100000.0f);
    // Two routines in one block: the first takes offsets 0 to 2, the nop 0x90 fills offset 3, and
    // ret 4 starts at offset 4. Under cdecl a callee has to preserve ebx and leave its argument on
    // the stack, so each routine breaks one rule.
    const uint32_t clobbersEbx = WriteScratchCode({0x31, 0xDB, 0xC3, 0x90, 0xC2, 0x04, 0x00});  // xor ebx,ebx; ret
    const uint32_t removesItsArgument = clobbersEbx + 4;                                      // ret 4
    GuardedCall(address::QueueDrawCallback, {clobbersEbx, 0, depth, 2});
    GuardedCall(address::QueueDrawCallback, {removesItsArgument, 0, depth, 2});
    host.EndFrame();
    ASSERT_EQ(host.problems.size(), 2u);
    EXPECT_NE(host.problems[0].find("did not keep"), std::string::npos) << host.problems[0];
    EXPECT_NE(host.problems[1].find("removed 4 bytes"), std::string::npos) << host.problems[1];
}

TEST(SimulatedHost, DeviceKeepsTextureStageStatesAndReportsEveryOtherMethod)
{
    sim::Host host;
    // The fixed address holds a pointer to the device, not the device itself, hence two steps: one
    // reads the 32-bit pointer, the other treats it as the object.
    const auto* device = reinterpret_cast<const sim::Host::DeviceObject*>(
        static_cast<uintptr_t>(*reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(address::Device))));
    ASSERT_EQ(Address(device), host.FakeDevice(0));
    const uint32_t get = Address(device->methods[62]);
    const uint32_t set = Address(device->methods[63]);

    auto stored = GuardedCall(set, {host.device, 0, 16, 2});
    // Device methods remove their own arguments, the device pointer included: four values of 4
    // bytes make 16. The call on slot 5 passes the pointer alone and so removes 4.
    EXPECT_EQ(stored.stackDelta, 16);
    EXPECT_EQ(stored.eax, 0u);
    EXPECT_EQ(host.StageState(0, 16), 2u);
    uint32_t value = 0;
    auto read = GuardedCall(get, {host.device, 0, 17, Address(&value)});
    EXPECT_EQ(read.stackDelta, 16);
    EXPECT_EQ(value, 1u) << "minification filter starts at point";
    EXPECT_EQ(host.Transcript(), (std::vector<std::string>{
                                     "SetTextureStageState(0, 16, 2)",
                                     "GetTextureStageState(0, 17, " + Hex(Address(&value)) + ")"}));
    EXPECT_TRUE(host.problems.empty());

    // Any other slot is reported, whatever its number.
    const auto other = GuardedCall(Address(device->methods[5]), {host.device});
    EXPECT_EQ(other.stackDelta, 4);
    EXPECT_EQ(host.trace.back().call, HostCall::UnexpectedDeviceCall);
    EXPECT_EQ(host.trace.back().args, (std::vector<uint32_t>{5}));
    EXPECT_EQ(host.problems.size(), 1u);

    // A call on a device other than the one the host holds now is reported.
    host.problems.clear();
    host.swapDeviceAfterEachCall = true;
    // Kept from before the swap. The first call below uses it while the host still holds it, and
    // only afterwards does FakeDevice(1) take its place, so the second call with the same pointer
    // goes to a device the host no longer holds.
    const uint32_t first = host.device;
    GuardedCall(set, {first, 0, 18, 2});
    EXPECT_EQ(host.device, host.FakeDevice(1));
    EXPECT_TRUE(host.problems.empty());
    GuardedCall(set, {first, 0, 18, 2});
    EXPECT_EQ(host.problems.size(), 1u);
}

TEST(SimulatedHost, RedirectedRoutinesRecordThatTheHostsOwnCodeRan)
{
    sim::Host host;
    sim::Task& ring = host.PlaceRing(1, 2, 3);
    for (uint32_t target : {address::RingDisplay1, address::RingDisplay2, address::RingDisplay3})
        host.CallRingDisplay(target, ring);
    host.CallRingDisplayWithHeight(ring, 2.5f);
    host.CallEffectDisplay(*ring.entity);
    // The ring routines are recorded with the task, the effect routine with the entity, so the two
    // addresses have to be kept apart in the expected lines.
    const uint32_t task = Address(&ring), entity = Address(ring.entity);
    EXPECT_EQ(host.Transcript(), (std::vector<std::string>{
                                     sim::Describe(HostCall::OriginalRingDisplay1, {task}),
                                     sim::Describe(HostCall::OriginalRingDisplay2, {task}),
                                     sim::Describe(HostCall::OriginalRingDisplay3, {task}),
                                     sim::Describe(HostCall::OriginalRingDisplayWithHeight, {task, FloatBits(2.5f)}),
                                     sim::Describe(HostCall::OriginalEffectDisplay, {entity}),
                                 }));
    EXPECT_NE(*reinterpret_cast<const uint8_t*>(address::EffectDisplay), 0xE8) << "a routine entry, not a call";
    EXPECT_TRUE(host.problems.empty());
}

TEST(SimulatedHost, EffectTargetCanBeACallInsideALargerRoutine)
{
    sim::Host host({.effectTargetIsCall = true});
    sim::Entity& entity = host.NewEntity();
    EXPECT_EQ(*reinterpret_cast<const uint8_t*>(address::EffectDisplay), 0xE8);
    // In this layout the address lies in the middle of a routine, so showing an effect has to
    // begin at the entry of the enclosing routine instead.
    EXPECT_EQ(host.EffectEntry(), address::EffectCallingRoutine);
    const auto result = host.CallEffectDisplay(entity);
    EXPECT_TRUE(result.calleeSavedKept);
    const uint32_t e = Address(&entity);
    // The called code returns into the larger routine, which then runs on; the two values recorded
    // there must both still be the entity.
    EXPECT_EQ(host.Calls(), (std::vector<HostCall>{HostCall::OriginalEffectDisplay, HostCall::EffectRoutineContinued}));
    EXPECT_EQ(host.trace[0].args, (std::vector<uint32_t>{e}));
    EXPECT_EQ(host.trace[1].args, (std::vector<uint32_t>{e, e}));
}

TEST(SimulatedHost, EveryHostStartsFromTheHostsOwnCode)
{
    {
        sim::Host first;
        first.skipDraw = 1;
        first.frameCounter = 99;
        first.shadowObject = 0x1234;
        // Something patched a ring display routine.
        uint8_t* target = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address::RingDisplay1));
        // 0xCC is the int3 breakpoint instruction. If it were still there, the RingDisplay1 call
        // at the end would trap instead of recording the host's own code.
        target[0] = 0xCC;
    }
    sim::Host host;
    EXPECT_EQ(host.skipDraw, 0);
    EXPECT_EQ(host.frameCounter, 0);
    EXPECT_EQ(host.shadowObject, 0u);
    EXPECT_EQ(host.device, host.FakeDevice(0));
    sim::Task& ring = host.PlaceRing(0, 0, 0);
    host.CallRingDisplay(address::RingDisplay1, ring);
    EXPECT_EQ(host.Calls(), (std::vector<HostCall>{HostCall::OriginalRingDisplay1}));
}

TEST(SimulatedHost, SpriteDrawsCarryWhatTheRecordShowsAndTheStateAtTheCall)
{
    sim::Host host;
    static const char* const names[] = {"ring0", "ring1"};
    sim::TextureNameView textures[2] = {{names[0], 0, 0}, {names[1], 0, 0}};
    sim::TextureListView list{textures, 2};
    sim::SpriteFrameView frames[2] = {{16, 16, 8, 8, 0, 0, 255, 255, 0, 0}, {16, 16, 8, 8, 0, 0, 255, 255, 1, 0}};
    sim::SpriteRecordView record{0, 0, 0, 0.3f, 0.3f, 0, &list, frames};

    host.SetFilterStates(2, 2, 2);
    GuardedCall(address::SetMaterialColor, {FloatBits(0.5f), FloatBits(1), FloatBits(1), FloatBits(0.25f)});
    Translate(0, 5, 0);
    GuardedCall(address::DrawSprite3D, {Address(&record), 1, 0x32});
    GuardedCall(address::DrawSprite3D, {Address(&record), 2, 0x32});

    const auto draws = host.EventsOf(HostCall::DrawSprite3D);
    ASSERT_EQ(draws.size(), 2u);
    const sim::HostEvent& draw = draws[0];
    EXPECT_TRUE(draw.sprite.frameInTable);
    EXPECT_EQ(draw.sprite.textureName, "ring1");
    EXPECT_EQ(draw.sprite.record.scaleX, 0.3f);
    EXPECT_EQ(draw.state.transform.Origin(), (sim::Vec3{0, 5, 0}));
    EXPECT_TRUE(draw.state.materialSet);
    EXPECT_EQ(draw.state.material[0], 0.5f);
    EXPECT_EQ(draw.state.material[3], 0.25f);
    EXPECT_EQ(draw.state.filter[0], 2u);
    EXPECT_EQ(draw.state.filter[2], 2u);
    EXPECT_FALSE(draws[1].sprite.frameInTable) << "frame 2 lies outside a table of two";
}

// The host indexes its texture list with a frame's 16-bit texture index as
// it stands; one outside the list is a fault the host reports.
TEST(SimulatedHost, ATextureIndexOutsideTheListIsReported)
{
    sim::Host host;
    static const char* const names[] = {"ring0", "ring1"};
    sim::TextureNameView textures[2] = {{names[0], 0, 0}, {names[1], 0, 0}};
    sim::TextureListView list{textures, 2};
    struct Case {
        int16_t textureIndex;
        const char* problem;  // null: none
    };
    // The index is taken as signed, so -1 is reported as -1 and not as 65535. With two textures, 1
    // is the last index accepted and 2 the first one refused; -32768 is the lowest an int16_t can
    // hold.
    const Case cases[] = {
        {1, nullptr},
        {2, "HostDrawSprite3D: frame 0 has texture index 2, outside the texture list of 2"},
        {-1, "HostDrawSprite3D: frame 0 has texture index -1, outside the texture list of 2"},
        {-32768, "HostDrawSprite3D: frame 0 has texture index -32768, outside the texture list of 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textureIndex);
        host.problems.clear();
        sim::SpriteFrameView frame{16, 16, 8, 8, 0, 0, 255, 255, c.textureIndex, 0};
        sim::SpriteRecordView record{0, 0, 0, 1, 1, 0, &list, &frame};
        GuardedCall(address::DrawSprite3D, {Address(&record), 0, 0x32});
        EXPECT_EQ(host.problems, c.problem ? std::vector<std::string>{c.problem} : std::vector<std::string>{});
        // The trace keeps growing over the cases, so back() picks this case's draw; a draw with a
        // bad index is still recorded.
        EXPECT_EQ(host.EventsOf(HostCall::DrawSprite3D).back().sprite.textureName, c.problem ? "" : "ring1");
    }
}

}  // namespace
