// Direct3D 8's binary interface, as the test bed's real device and the live
// window's device call it: the method slots of each object (a COM object's
// first word points at a table of __stdcall methods taking the object
// first; a slot counts from QueryInterface at 0), the types of those
// methods, the records they fill and the values they take. Declared from
// the interface itself; every number of it is written here once.
#pragma once

#include "src/platform/abi.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace sim::d3d8 {

// A method's result (an HRESULT): negative when the call failed.
using Result = int32_t;
inline bool Failed(Result result) { return result < 0; }

// "WHAT failed: 0x8876086C"
inline std::string FailureText(const char* what, Result result)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s failed: 0x%08lX", what, static_cast<unsigned long>(result));
    return text;
}
// Throws std::runtime_error in those words when `result` is a failure.
inline void Check(Result result, const char* what)
{
    if (Failed(result))
        throw std::runtime_error(FailureText(what, result));
}

// A method of a COM object, found through its table.
template <typename Fn>
Fn* Method(void* object, int slot)
{
    return reinterpret_cast<Fn*>((*static_cast<void***>(object))[slot]);
}

// Slots. IUnknown's come first in every object.
namespace unknown_slot {
constexpr int Release = 2;
}
namespace direct3d_slot {  // IDirect3D8
constexpr int GetAdapterDisplayMode = 8;
constexpr int CreateDevice = 15;
}  // namespace direct3d_slot
namespace device_slot {  // IDirect3DDevice8
constexpr int Present = 15;
constexpr int GetBackBuffer = 16;
constexpr int CreateTexture = 20;
constexpr int SetRenderTarget = 31;
constexpr int BeginScene = 34;
constexpr int EndScene = 35;
constexpr int Clear = 36;
constexpr int SetRenderState = 50;
constexpr int SetTexture = 61;
constexpr int GetTextureStageState = 62;
constexpr int SetTextureStageState = 63;
constexpr int DrawPrimitiveUP = 72;
constexpr int SetVertexShader = 76;
}  // namespace device_slot
namespace texture_slot {  // IDirect3DTexture8
constexpr int GetSurfaceLevel = 15;
constexpr int LockRect = 16;
constexpr int UnlockRect = 17;
}  // namespace texture_slot
namespace surface_slot {  // IDirect3DSurface8
constexpr int GetDesc = 8;
constexpr int LockRect = 9;
constexpr int UnlockRect = 10;
}  // namespace surface_slot

// Making the device.
constexpr uint32_t SdkVersion = 220;
constexpr uint32_t DeviceTypeHal = 1;
constexpr uint32_t CreateFpuPreserve = 0x02;  // leaves the x87 control word alone
constexpr uint32_t CreateSoftwareVertexProcessing = 0x20;
constexpr uint32_t SwapEffectDiscard = 1;
constexpr uint32_t PresentFlagLockableBackBuffer = 0x01;

// Formats, pools, usages, locks.
constexpr uint32_t FormatA8R8G8B8 = 21;
constexpr uint32_t FormatX8R8G8B8 = 22;
constexpr uint32_t PoolDefault = 0;
constexpr uint32_t PoolManaged = 1;
constexpr uint32_t UsageRenderTarget = 1;
constexpr uint32_t LockReadOnly = 0x10;
constexpr uint32_t ClearTarget = 1;

// Drawing: the primitive, and the vertex format of a vertex already on the
// screen (position with 1/w, one colour, one pair of coordinates).
constexpr uint32_t PrimitiveTriangleStrip = 5;
constexpr uint32_t VertexXyzRhw = 0x004;
constexpr uint32_t VertexDiffuse = 0x040;
constexpr uint32_t VertexTex1 = 0x100;

// Render states and their values.
constexpr uint32_t RenderZEnable = 7;
constexpr uint32_t RenderAlphaTestEnable = 15;
constexpr uint32_t RenderSrcBlend = 19;
constexpr uint32_t RenderDestBlend = 20;
constexpr uint32_t RenderCullMode = 22;
constexpr uint32_t RenderAlphaBlendEnable = 27;
constexpr uint32_t RenderLighting = 137;
constexpr uint32_t BlendSrcAlpha = 5;
constexpr uint32_t BlendInvSrcAlpha = 6;
constexpr uint32_t CullNone = 1;

// Texture stage states and their values.
constexpr uint32_t StageColorOp = 1;
constexpr uint32_t StageColorArg1 = 2;
constexpr uint32_t StageColorArg2 = 3;
constexpr uint32_t StageAlphaOp = 4;
constexpr uint32_t StageAlphaArg1 = 5;
constexpr uint32_t StageAlphaArg2 = 6;
constexpr uint32_t StageAddressU = 13;
constexpr uint32_t StageAddressV = 14;
constexpr uint32_t StageMagFilter = 16;
constexpr uint32_t StageMinFilter = 17;
constexpr uint32_t StageMipFilter = 18;
constexpr uint32_t OpDisable = 1;
constexpr uint32_t OpModulate = 4;
constexpr uint32_t ArgDiffuse = 0;
constexpr uint32_t ArgTexture = 2;
constexpr uint32_t AddressClamp = 3;
constexpr uint32_t FilterNone = 0;
constexpr uint32_t FilterPoint = 1;
constexpr uint32_t FilterLinear = 2;

// The records the methods fill or take.
struct Rect {
    int32_t left, top, right, bottom;
};
struct DisplayMode {
    uint32_t width, height, refreshRate;
    uint32_t format;
};
static_assert(sizeof(DisplayMode) == 16);
struct PresentParameters {
    uint32_t backBufferWidth, backBufferHeight;
    uint32_t backBufferFormat;
    uint32_t backBufferCount;
    uint32_t multiSampleType;
    uint32_t swapEffect;
    void* deviceWindow;  // an HWND
    int32_t windowed;    // a BOOL
    int32_t enableAutoDepthStencil;
    uint32_t autoDepthStencilFormat;
    uint32_t flags;
    uint32_t fullScreenRefreshRate;
    uint32_t fullScreenPresentationInterval;
};
static_assert(sizeof(PresentParameters) == 52);
struct LockedRect {
    int32_t pitch;
    void* bits;
};
struct SurfaceDesc {
    uint32_t format, type;
    uint32_t usage;
    uint32_t pool, size, multiSampleType, width, height;
};
static_assert(sizeof(SurfaceDesc) == 32);

// The methods' types.
using Direct3DCreate8Fn = void* HOST_STDCALL(uint32_t sdkVersion);
using ReleaseFn = uint32_t HOST_STDCALL(void* self);
using GetAdapterDisplayModeFn = Result HOST_STDCALL(void* self, uint32_t adapter, DisplayMode* mode);
using CreateDeviceFn = Result HOST_STDCALL(void* self, uint32_t adapter, uint32_t deviceType, void* focusWindow,
                                           uint32_t behaviorFlags, PresentParameters* parameters, void** device);
using PresentFn = Result HOST_STDCALL(void* self, const Rect* source, const Rect* destination, void* window,
                                      const void* dirtyRegion);
using GetBackBufferFn = Result HOST_STDCALL(void* self, uint32_t index, uint32_t type, void** surface);
using CreateTextureFn = Result HOST_STDCALL(void* self, uint32_t width, uint32_t height, uint32_t levels,
                                            uint32_t usage, uint32_t format, uint32_t pool, void** texture);
using SetRenderTargetFn = Result HOST_STDCALL(void* self, void* target, void* depthStencil);
using SceneFn = Result HOST_STDCALL(void* self);
using ClearFn = Result HOST_STDCALL(void* self, uint32_t count, const void* rects, uint32_t flags, uint32_t colour,
                                    float z, uint32_t stencil);
using SetRenderStateFn = Result HOST_STDCALL(void* self, uint32_t state, uint32_t value);
using SetTextureFn = Result HOST_STDCALL(void* self, uint32_t stage, void* texture);
using GetTextureStageStateFn = Result HOST_STDCALL(void* self, uint32_t stage, uint32_t type, uint32_t* value);
using SetTextureStageStateFn = Result HOST_STDCALL(void* self, uint32_t stage, uint32_t type, uint32_t value);
using DrawPrimitiveUPFn = Result HOST_STDCALL(void* self, uint32_t primitive, uint32_t count, const void* vertices,
                                              uint32_t stride);
using SetVertexShaderFn = Result HOST_STDCALL(void* self, uint32_t shader);
using GetSurfaceLevelFn = Result HOST_STDCALL(void* self, uint32_t level, void** surface);
using TextureLockRectFn = Result HOST_STDCALL(void* self, uint32_t level, LockedRect* locked, const Rect* rect,
                                              uint32_t flags);
using TextureUnlockRectFn = Result HOST_STDCALL(void* self, uint32_t level);
using SurfaceGetDescFn = Result HOST_STDCALL(void* self, SurfaceDesc* desc);
using SurfaceLockRectFn = Result HOST_STDCALL(void* self, LockedRect* locked, const Rect* rect, uint32_t flags);
using SurfaceUnlockRectFn = Result HOST_STDCALL(void* self);

}  // namespace sim::d3d8
