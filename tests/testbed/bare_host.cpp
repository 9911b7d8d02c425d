/*
 * Replaces the host's routines with tiny stubs written at their fixed addresses. The constructor
 * plants them and publishes the object through `active`; draw requests then land in that object's
 * table, and EndFrame runs and empties it. With one `active` pointer, the host constructed last
 * gets the requests.
 */
#include "tests/testbed/bare_host.h"

#include "sim/callers/guarded_call.h"

namespace testbed {

using sim::code::Address;
namespace address = sim::address;

namespace {

// The redirected routine is called without an object and finds its host here, so requests may come
// only while a host lives.
BareHost* active = nullptr;

// Direct3D 8's device has 97 methods; every slot but the two the module
// uses is null, so any other call faults at once.
constexpr int DeviceSlots = 100;
constexpr uint32_t DeviceOk = 0;

}  // namespace

struct BareHost::Routines {
    static void __attribute__((cdecl)) QueueDrawCallback(const void* callback, int32_t argument, float, int32_t)
    {
        BareHost* host = active;
        // The 1025th request of a frame is counted and dropped, which keeps the table from
        // growing.
        if (host->queued == QueueCapacity) {
            ++host->requestsDropped;
            return;
        }
        host->queue[host->queued++] = {Address(callback), argument};
    }

    // Under stdcall the callee removes the four arguments, so one routine can fill both slots only
    // because they take the same number.
    static uint32_t __attribute__((stdcall)) TextureStageState(const void*, uint32_t, uint32_t, uint32_t)
    {
        return DeviceOk;
    }

    static void* const* DeviceMethods()
    {
        static void* methods[DeviceSlots] = {};
        methods[sim::GetTextureStageStateSlot] = reinterpret_cast<void*>(&TextureStageState);
        methods[sim::SetTextureStageStateSlot] = reinterpret_cast<void*>(&TextureStageState);
        return methods;
    }
};

BareHost::BareHost()
{
    // A plain ret leaves the arguments to the caller, so a stub of the wrong kind would shift the
    // caller's stack pointer.
    const std::initializer_list<uint8_t> ret = {0xC3};
    const std::initializer_list<uint8_t> ret12 = {0xC2, 0x0C, 0x00};  // three floats removed by the callee
    const std::initializer_list<uint8_t> yes = {0xB0, 0x01, 0xC3};    // mov al, 1; ret
    const std::initializer_list<uint8_t> no = {0xB0, 0x00, 0xC3};     // mov al, 0; ret
    sim::CodeWriter(address::IsVisible, 16).Bytes(yes);
    sim::CodeWriter(address::IsPaused, 16).Bytes(no);
    for (uint32_t routine : {address::SetTextureList, address::SetBlendMode, address::SetMaterialColor,
                             address::ResetMaterialColor, address::DrawSprite3D, address::PushMatrix,
                             address::PopMatrix, address::RotateZ, address::RotateX, address::PrepareShadow,
                             address::DrawShadow, address::RingDisplay1, address::RingDisplay2,
                             address::RingDisplay3, address::RingDisplayWithHeight, address::EffectDisplay})
        sim::CodeWriter(routine, 16).Bytes(ret);
    sim::CodeWriter(address::Translate, 16).Bytes(ret12);
    sim::CodeWriter(address::Scale, 16).Bytes(ret12);
    sim::WriteJump(address::QueueDrawCallback, reinterpret_cast<const void*>(&Routines::QueueDrawCallback));
    // Laid out like a COM object, whose first field points to its method table. `device` holds the
    // address of a member, so the host must stay where it was built.
    deviceObject.methods = Routines::DeviceMethods();
    device = Address(&deviceObject);
    active = this;
}

BareHost::~BareHost()
{
    active = nullptr;
}

void BareHost::EndFrame()
{
    // `queued` is read again on each pass, so a request made by a callback still runs in this
    // frame if the table has room.
    for (std::size_t i = 0; i < queued; ++i)
        sim::GuardedCall(queue[i].callback, {static_cast<uint32_t>(queue[i].argument)});
    requestsRun += queued;
    queued = 0;
    AdvanceFrameCounter();
}

}  // namespace testbed
