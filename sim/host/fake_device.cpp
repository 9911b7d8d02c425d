// The fake Direct3D 8 device of the simulated host: a COM-shaped object
// whose method table has every slot filled. Slots 62 and 63 (Get and
// SetTextureStageState) keep a texture-stage table; every other slot is
// reported as an unexpected call.
#include "sim/host/host.h"

#include "base/text/hex.h"

#include <array>
#include <cstdio>
#include <utility>

#define SIM_STDCALL __attribute__((stdcall))

namespace sim {

using code::Address;

namespace {

// Direct3D 8's device has 97 methods; a few spare slots cost nothing.
constexpr int DeviceSlots = 100;
constexpr uint32_t DeviceOk = 0;
constexpr uint32_t DeviceFail = 0x80004005;

}  // namespace

struct Host::Device {
    static Host* DeviceHost(const void* self, const char* method)
    {
        Host* host = Host::Active(method);
        if (host == nullptr)
            return nullptr;
        if (Address(self) != host->device)
            host->Problem(std::string(method) + " called on " + base::Hex(Address(self)) +
                          " while the device pointer is " + base::Hex(host->device));
        return host;
    }

    static void AfterDeviceCall(Host* host)
    {
        if (host->swapDeviceAfterEachCall)
            host->device = host->device == host->FakeDevice(0) ? host->FakeDevice(1) : host->FakeDevice(0);
    }

    static uint32_t SIM_STDCALL GetTextureStageState(const void* self, uint32_t stage, uint32_t type, uint32_t* value)
    {
        Host* host = DeviceHost(self, "GetTextureStageState");
        if (host == nullptr)
            return DeviceFail;
        host->Record(HostCall::GetTextureStageState, {stage, type, Address(value)});
        uint32_t result = DeviceFail;
        if (stage < 8 && type < 32 && value != nullptr) {
            *value = host->stageStates[stage][type];
            result = DeviceOk;
        } else {
            host->Problem("GetTextureStageState(" + std::to_string(stage) + ", " + std::to_string(type) + ", " +
                          base::Hex(Address(value)) + ") is out of range");
        }
        AfterDeviceCall(host);
        return result;
    }

    static uint32_t SIM_STDCALL SetTextureStageState(const void* self, uint32_t stage, uint32_t type, uint32_t value)
    {
        Host* host = DeviceHost(self, "SetTextureStageState");
        if (host == nullptr)
            return DeviceFail;
        host->Record(HostCall::SetTextureStageState, {stage, type, value});
        uint32_t result = DeviceFail;
        if (stage < 8 && type < 32) {
            host->stageStates[stage][type] = value;
            result = DeviceOk;
        } else {
            host->Problem("SetTextureStageState(" + std::to_string(stage) + ", " + std::to_string(type) +
                          ") is out of range");
        }
        AfterDeviceCall(host);
        return result;
    }

    // Any other slot: the caller's arguments are unknown, so only `self` is
    // removed, which is right for the methods without arguments and wrong
    // for the rest; the message comes first in case the caller cannot
    // survive it.
    template <int Slot>
    static uint32_t SIM_STDCALL Unexpected(const void* self)
    {
        std::fprintf(stderr, "simulated host: unexpected call of device method %d\n", Slot);
        if (Host* host = Host::Active("an unexpected device method")) {
            host->Record(HostCall::UnexpectedDeviceCall, {static_cast<uint32_t>(Slot)});
            host->Problem("unexpected call of device method " + std::to_string(Slot) + " on " + base::Hex(Address(self)));
        }
        return DeviceFail;
    }

    template <std::size_t... Slots>
    static std::array<void*, DeviceSlots> MakeMethods(std::index_sequence<Slots...>)
    {
        std::array<void*, DeviceSlots> methods{reinterpret_cast<void*>(&Unexpected<static_cast<int>(Slots)>)...};
        methods[GetTextureStageStateSlot] = reinterpret_cast<void*>(&GetTextureStageState);
        methods[SetTextureStageStateSlot] = reinterpret_cast<void*>(&SetTextureStageState);
        return methods;
    }

    static void* const* Methods()
    {
        static const std::array<void*, DeviceSlots> methods = MakeMethods(std::make_index_sequence<DeviceSlots>());
        return methods.data();
    }
};

void* const* Host::DeviceMethods()
{
    return Device::Methods();
}

uint32_t Host::StageState(uint32_t stage, uint32_t type) const
{
    return stageStates[stage % 8][type % 32];
}

void Host::SetStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    stageStates[stage % 8][type % 32] = value;
}

void Host::SetFilterStates(uint32_t mag, uint32_t min, uint32_t mip)
{
    SetStageState(0, MagFilterState, mag);
    SetStageState(0, MinFilterState, min);
    SetStageState(0, MipFilterState, mip);
}

uint32_t Host::FakeDevice(int which) const
{
    return Address(&devices[which == 0 ? 0 : 1]);
}

}  // namespace sim
