/*
 * Loads d3d8.dll at run time and builds one windowed device, calling the COM objects through their
 * method tables by slot. The constructor gathers the library, the Direct3D object, the window and
 * the device in that order, each step needing the ones before it. Release undoes whatever part of
 * that exists, so the destructor and a constructor that fails half-way share one clean-up.
 */
#include "sim/d3d8/real_device.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace sim {
namespace {

using namespace d3d8;

constexpr char WindowClass[] = "fliprings-real-device";

HWND MakeHiddenWindow()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = WindowClass;
    RegisterClassA(&windowClass);  // already registered by an earlier device is fine
    return CreateWindowExA(0, WindowClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr, nullptr,
        windowClass.hInstance, nullptr);
}

}  // namespace

RealDevice::RealDevice() : RealDevice(nullptr, 64, 64)
{
}

RealDevice::RealDevice(void* deviceWindow, int width, int height)
{
    try {
        HMODULE d3d8 = LoadLibraryA("d3d8.dll");
        library = d3d8;
        if (!d3d8)
            throw std::runtime_error("d3d8.dll could not be loaded");
        const auto create = reinterpret_cast<Direct3DCreate8Fn*>(
            reinterpret_cast<void*>(GetProcAddress(d3d8, "Direct3DCreate8")));
        if (!create)
            throw std::runtime_error("d3d8.dll has no Direct3DCreate8");
        direct3d = create(SdkVersion);
        if (!direct3d)
            throw std::runtime_error("Direct3DCreate8 failed");

        DisplayMode mode = {};
        Check(Method<GetAdapterDisplayModeFn>(direct3d, direct3d_slot::GetAdapterDisplayMode)(direct3d, 0, &mode),
              "GetAdapterDisplayMode");

        // A window given by the caller is used but not stored in the member, so Release leaves it
        // to its owner.
        HWND hidden = static_cast<HWND>(deviceWindow);
        if (!hidden) {
            hidden = MakeHiddenWindow();
            window = hidden;
            ownWindow = true;
            if (!hidden)
                throw std::runtime_error("the device window could not be made");
        }

        PresentParameters parameters = {};
        parameters.backBufferWidth = static_cast<UINT>(width);
        parameters.backBufferHeight = static_cast<UINT>(height);
        parameters.backBufferFormat = mode.format;  // a windowed back buffer takes the desktop's format
        parameters.backBufferCount = 1;
        parameters.swapEffect = SwapEffectDiscard;
        parameters.deviceWindow = hidden;
        parameters.windowed = TRUE;
        parameters.flags = PresentFlagLockableBackBuffer;
        // FPU preserve keeps the caller's floating-point precision; without it Direct3D 8 switches
        // the thread to single precision. A success code with a null device counts as a failure
        // too.
        if (Result r = Method<CreateDeviceFn>(direct3d, direct3d_slot::CreateDevice)(direct3d, 0, DeviceTypeHal, hidden,
                CreateSoftwareVertexProcessing | CreateFpuPreserve, &parameters, &device);
            Failed(r) || !device) {
            // Cleared so that Release, run by the handler below, does not call through a pointer
            // left by a failed call.
            device = nullptr;
            throw std::runtime_error(FailureText("CreateDevice", r));
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the parts already
        // acquired are released here.
        Release();
        throw;
    }
}

RealDevice::~RealDevice()
{
    Release();
}

// The order matters: the objects' methods are code inside the library, so it is unloaded last, and
// the window outlives the device that draws to it. Null members are skipped, which lets this run
// after any failed step.
void RealDevice::Release()
{
    if (device)
        Method<ReleaseFn>(device, unknown_slot::Release)(device);
    if (direct3d)
        Method<ReleaseFn>(direct3d, unknown_slot::Release)(direct3d);
    if (window && ownWindow)
        DestroyWindow(static_cast<HWND>(window));
    if (library)
        FreeLibrary(static_cast<HMODULE>(library));
    device = direct3d = window = library = nullptr;
}

uint32_t RealDevice::GetTextureStageState(uint32_t stage, uint32_t type) const
{
    // Check throws on a failed call, so this starting value is not returned as a state in that
    // case.
    uint32_t value = 0xDEADBEEF;
    Check(Method<GetTextureStageStateFn>(device, device_slot::GetTextureStageState)(device, stage, type, &value),
          "GetTextureStageState");
    return value;
}

void RealDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) const
{
    Check(Method<SetTextureStageStateFn>(device, device_slot::SetTextureStageState)(device, stage, type, value),
          "SetTextureStageState");
}

}  // namespace sim
