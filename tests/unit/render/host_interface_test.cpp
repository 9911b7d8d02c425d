// The module's declarations of the host against the simulated host's own map:
// every routine reached through its typed pointer lands on the right
// recorder with the right arguments, and the records and globals agree.
#include "render_test_support.h"

namespace {

using sim::Describe;
using sim::FloatBits;
using sim::HostCall;

// Calls the host through the module's typed pointers and globals, then compares the result with
// what the simulated host recorded or holds. Calls are checked as an ordered transcript of raw
// 32-bit arguments, and data by writing through one side's types and reading through the other's.
// The fixture adds nothing of its own, but RenderTest's TearDown also demands an empty
// host.problems, so a test can fail there after all its own checks have passed.
class HostInterfaceTest : public RenderTest {};

TEST_F(HostInterfaceTest, EveryRoutineReachesTheHostWithItsArguments)
{
    sim::Entity& ring = host.NewEntity({1.0f, 2.0f, 3.0f});
    auto* entity = reinterpret_cast<HostEntity*>(&ring);
    // The test only compares this number with the recorded argument and never reads through it.
    auto* shadow = reinterpret_cast<void*>(0x008C0010);
    const uint32_t e = AddressOf(entity);
    const uint32_t list = AddressOf(&RingSprites.textureList);
    const uint32_t record = AddressOf(&RingSprites.sprite);
    const uint32_t callback = AddressOf(reinterpret_cast<const void*>(&DrawRingSprite));

    // These calls run in the order of the expected list below. The float arguments within any one
    // call differ from each other, so two that change places show up.
    HostIsVisible(&entity->position, 40.0f);
    HostIsPaused();
    HostSetTextureList(&RingSprites.textureList);
    HostSetBlendMode(0, 8);
    HostSetMaterialColor(0.5f, 0.25f, 0.75f, 1.0f);
    HostResetMaterialColor();
    HostDrawSprite3D(&RingSprites.sprite, 3, 0x32);
    // This only queues the callback. EndFrame is not called here, so the transcript holds no
    // DrawCallback entry.
    HostQueueDrawCallback(&DrawRingSprite, 2, -100000.0f, 2);
    HostPushMatrix(HostPushSelector);
    HostTranslate(HostTransformSelector, 1.5f, -2.0f, 3.25f);
    HostScale(HostTransformSelector, 0.5f, 0.25f, 2.0f);
    HostRotateZ(HostTransformSelector, 0x4000);
    HostRotateX(HostTransformSelector, -0x1000);
    HostPopMatrix(HostPopSelector);
    HostPrepareShadow(entity);
    HostDrawShadow(shadow, 0.125f);

    // Floats are compared by their bits, so 0.5f must arrive as exactly 0x3F000000. Negative
    // integers appear as their unsigned 32-bit form: -0x1000 is 0xFFFFF000.
    EXPECT_EQ(host.Transcript(),
              (std::vector<std::string>{
                  Describe(HostCall::IsVisible, {AddressOf(&ring.x), FloatBits(40.0f)}),
                  Describe(HostCall::IsPaused, {}),
                  Describe(HostCall::SetTextureList, {list}),
                  Describe(HostCall::SetBlendMode, {0, 8}),
                  Describe(HostCall::SetMaterialColor,
                           {FloatBits(0.5f), FloatBits(0.25f), FloatBits(0.75f), FloatBits(1.0f)}),
                  Describe(HostCall::ResetMaterialColor, {}),
                  Describe(HostCall::DrawSprite3D, {record, 3, 0x32}),
                  Describe(HostCall::QueueDrawCallback, {callback, 2, FloatBits(-100000.0f), 2}),
                  Describe(HostCall::PushMatrix, {0}),
                  Describe(HostCall::Translate, {0, FloatBits(1.5f), FloatBits(-2.0f), FloatBits(3.25f)}),
                  Describe(HostCall::Scale, {0, FloatBits(0.5f), FloatBits(0.25f), FloatBits(2.0f)}),
                  Describe(HostCall::RotateZ, {0, 0x4000}),
                  Describe(HostCall::RotateX, {0, static_cast<uint32_t>(-0x1000)}),
                  Describe(HostCall::PopMatrix, {1}),
                  Describe(HostCall::PrepareShadow, {e}),
                  Describe(HostCall::DrawShadow, {0x008C0010, FloatBits(0.125f)}),
              }));
    // The transcript proves only that the right address was passed. This shows that the host found
    // the three coordinates behind it; IsVisible is the first call, hence trace[0].
    EXPECT_EQ(host.trace[0].position, (sim::Vec3{1.0f, 2.0f, 3.0f}));
}

TEST_F(HostInterfaceTest, YesNoAnswersAreReadFromAlAlone)
{
    // The position is the same in both rounds, so the answer can only follow the host's flags. The
    // false round is the one that would fail if a wider value with leftover upper bits were read.
    const HostVector3 position{0, 0, 0};
    for (bool answer : {false, true}) {
        host.visible = answer;
        host.paused = answer;
        EXPECT_EQ(HostIsVisible(&position, 40.0f), answer);
        EXPECT_EQ(HostIsPaused(), answer);
    }
}

TEST_F(HostInterfaceTest, DeviceMethodsReachSlotsSixtyTwoAndSixtyThree)
{
    // Starting from 0 means the 2 can only have come back from the device. The order of the
    // recorded calls then shows that neither method landed in the other's slot.
    uint32_t value = 0;
    DeviceSetTextureStageState(0, D3DTSS_MIPFILTER, 2);
    DeviceGetTextureStageState(0, D3DTSS_MIPFILTER, &value);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(host.Calls(), (std::vector<HostCall>{HostCall::SetTextureStageState, HostCall::GetTextureStageState}));
}

TEST_F(HostInterfaceTest, RecordsAndGlobalsAgreeWithTheHostsLayout)
{
    // Every field gets a value of its own, so a field declared at another field's offset reads the
    // wrong number.
    sim::Entity& ring = host.NewEntity({4.0f, 5.0f, 6.0f});
    ring.state = 7;
    ring.effectClock = 1.25f;
    ring.angleX = 0x111;
    ring.angleZ = 0x333;
    ring.scaleY = 2.5f;
    sim::Task& task = host.NewTask(ring);
    const HostEntity* entity = reinterpret_cast<HostTask*>(&task)->entity;
    // An assertion, because a wrong task layout would yield a stray pointer and the reads below
    // would go through it.
    ASSERT_EQ(AddressOf(entity), AddressOf(&ring));
    EXPECT_EQ(entity->state, 7);
    EXPECT_EQ(entity->effectClock, 1.25f);
    EXPECT_EQ(entity->angleX, 0x111);
    EXPECT_EQ(entity->angleZ, 0x333);
    EXPECT_EQ(entity->position.x, 4.0f);
    EXPECT_EQ(entity->position.y, 5.0f);
    EXPECT_EQ(entity->position.z, 6.0f);
    EXPECT_EQ(entity->scaleY, 2.5f);

    host.skipDraw = 1;
    host.frameCounter = -42;
    host.shadowObject = 0x008C0020;
    EXPECT_EQ(HostSkipDraw, 1);
    EXPECT_EQ(HostFrameCounter, -42);
    EXPECT_EQ(AddressOf(HostShadowObject), 0x008C0020u);
    EXPECT_EQ(AddressOf(HostDevice), host.FakeDevice(0));
}

}  // namespace
