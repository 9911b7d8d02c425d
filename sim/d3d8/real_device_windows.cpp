/*
 * Loads d3d8.dll at run time and creates a windowed device by calling through raw method tables.
 * The constructor stores library, interface, window and device in members as it obtains them, so
 * Release can give back whatever exists, both after a failed construction and at normal
 * destruction. The texture stage accessors then go through the finished device, and a failed
 * HRESULT becomes a std::runtime_error naming the call.
 */
#include "sim/d3d8/real_device.h"

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace sim {
namespace {

// The few pieces of the Direct3D 8 interface used here, declared from its
// binary interface: COM objects whose first word points at a table of
// __stdcall methods taking the object first.
constexpr UINT SdkVersion = 220;
constexpr UINT DeviceTypeHal = 1;
constexpr DWORD CreateSoftwareVertexProcessing = 0x00000020;
// Leaves the x87 control word alone, so the tests' own arithmetic is unchanged.
constexpr DWORD CreateFpuPreserve = 0x00000002;
constexpr UINT SwapEffectDiscard = 1;
constexpr DWORD PresentFlagLockableBackBuffer = 0x00000001;

// Slots count from 0, and every COM interface starts with QueryInterface, AddRef and Release,
// hence 2 for either object. The others fit only the interface named beside them: on the wrong
// object they would call an unrelated method.
constexpr int SlotRelease = 2;
constexpr int SlotGetAdapterDisplayMode = 8;   // IDirect3D8
constexpr int SlotCreateDevice = 15;           // IDirect3D8
constexpr int SlotGetTextureStageState = 62;   // IDirect3DDevice8
constexpr int SlotSetTextureStageState = 63;   // IDirect3DDevice8

struct DisplayMode {
    UINT width, height, refreshRate;
    UINT format;
};
// GetAdapterDisplayMode writes four 32-bit fields through the caller's pointer; a smaller struct
// would have its neighbours on the stack overwritten.
static_assert(sizeof(DisplayMode) == 16);

struct PresentParameters {
    UINT backBufferWidth, backBufferHeight;
    UINT backBufferFormat;
    UINT backBufferCount;
    UINT multiSampleType;
    UINT swapEffect;
    HWND deviceWindow;
    BOOL windowed;
    BOOL enableAutoDepthStencil;
    UINT autoDepthStencilFormat;
    DWORD flags;
    UINT fullScreenRefreshRate;
    UINT fullScreenPresentationInterval;
};
// Thirteen 4-byte fields make 52 bytes. The window handle is 4 bytes only in a 32-bit build, so a
// 64-bit build stops here.
static_assert(sizeof(PresentParameters) == 52);

using Direct3DCreate8Fn = void*(WINAPI*)(UINT sdkVersion);
using ReleaseFn = ULONG(WINAPI*)(void* self);
using GetAdapterDisplayModeFn = HRESULT(WINAPI*)(void* self, UINT adapter, DisplayMode* mode);
using CreateDeviceFn = HRESULT(WINAPI*)(void* self, UINT adapter, UINT deviceType, HWND focusWindow,
    DWORD behaviorFlags, PresentParameters* parameters, void** device);
using GetTextureStageStateFn = HRESULT(WINAPI*)(void* self, DWORD stage, DWORD type, DWORD* value);
using SetTextureStageStateFn = HRESULT(WINAPI*)(void* self, DWORD stage, DWORD type, DWORD value);

template <typename Fn>
Fn Method(void* object, int slot)
{
    return ComMethod<Fn>(object, slot);
}

// For example, "CreateDevice" with E_FAIL gives "CreateDevice failed: 0x80004005". Longer text is
// cut to 95 characters.
std::string Failed(const char* what, HRESULT result)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s failed: 0x%08lX", what, static_cast<unsigned long>(result));
    return text;
}

constexpr char WindowClass[] = "fliprings-real-device";

// The window stays hidden because the style lacks WS_VISIBLE and nothing shows it. Returns null on
// failure, which the constructor checks.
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

// A constructor that throws never gets its destructor run, so the catch block must call Release
// itself before passing the error on.
RealDevice::RealDevice(void* deviceWindow, int width, int height)
{
    try {
        HMODULE d3d8 = LoadLibraryA("d3d8.dll");
        library = d3d8;
        if (!d3d8)
            throw std::runtime_error("d3d8.dll could not be loaded");
        const auto create = reinterpret_cast<Direct3DCreate8Fn>(
            reinterpret_cast<void*>(GetProcAddress(d3d8, "Direct3DCreate8")));
        if (!create)
            throw std::runtime_error("d3d8.dll has no Direct3DCreate8");
        direct3d = create(SdkVersion);
        if (!direct3d)
            throw std::runtime_error("Direct3DCreate8 failed");

        DisplayMode mode = {};
        if (HRESULT r = Method<GetAdapterDisplayModeFn>(direct3d, SlotGetAdapterDisplayMode)(direct3d, 0, &mode);
            FAILED(r))
            throw std::runtime_error(Failed("GetAdapterDisplayMode", r));

        // A caller's window is not stored in the member, so Release leaves it alone; the caller
        // keeps ownership and should keep it alive as long as the device.
        HWND hidden = static_cast<HWND>(deviceWindow);
        if (!hidden) {
            hidden = MakeHiddenWindow();
            window = hidden;
            ownWindow = true;
            if (!hidden)
                throw std::runtime_error("the device window could not be made");
        }

        // Fields left at zero mean no multisampling, no automatic depth buffer, and the zero
        // refresh rate and default interval that windowed mode requires.
        PresentParameters parameters = {};
        parameters.backBufferWidth = static_cast<UINT>(width);
        parameters.backBufferHeight = static_cast<UINT>(height);
        parameters.backBufferFormat = mode.format;  // a windowed back buffer takes the desktop's format
        parameters.backBufferCount = 1;
        parameters.swapEffect = SwapEffectDiscard;
        parameters.deviceWindow = hidden;
        parameters.windowed = TRUE;
        parameters.flags = PresentFlagLockableBackBuffer;
        if (HRESULT r = Method<CreateDeviceFn>(direct3d, SlotCreateDevice)(direct3d, 0, DeviceTypeHal, hidden,
                CreateSoftwareVertexProcessing | CreateFpuPreserve, &parameters, &device);
            FAILED(r) || !device) {
            // Release calls through any non-null pointer, so nothing a failed call may have left
            // here can stay.
            device = nullptr;
            throw std::runtime_error(Failed("CreateDevice", r));
        }
    } catch (...) {
        Release();
        throw;
    }
}

RealDevice::~RealDevice()
{
    Release();
}

// The library goes last, since the code behind both objects' methods lies in d3d8.dll. Each member
// is tested first because construction may have stopped at any step, and clearing them makes a
// second call do nothing.
void RealDevice::Release()
{
    if (device)
        Method<ReleaseFn>(device, SlotRelease)(device);
    if (direct3d)
        Method<ReleaseFn>(direct3d, SlotRelease)(direct3d);
    // DestroyWindow works only on the thread that created the window, so a device with its own
    // window must be destroyed on the thread that built it.
    if (window && ownWindow)
        DestroyWindow(static_cast<HWND>(window));
    if (library)
        FreeLibrary(static_cast<HMODULE>(library));
    device = direct3d = window = library = nullptr;
}

uint32_t RealDevice::GetTextureStageState(uint32_t stage, uint32_t type) const
{
    // This value reaches the caller only if the call reports success without writing a result.
    DWORD value = 0xDEADBEEF;
    if (HRESULT r = Method<GetTextureStageStateFn>(device, SlotGetTextureStageState)(device, stage, type, &value);
        FAILED(r))
        throw std::runtime_error(Failed("GetTextureStageState", r));
    return value;
}

void RealDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) const
{
    if (HRESULT r = Method<SetTextureStageStateFn>(device, SlotSetTextureStageState)(device, stage, type, value);
        FAILED(r))
        throw std::runtime_error(Failed("SetTextureStageState", r));
}

}  // namespace sim
