// The host game as the module sees it: its routines, globals and records at
// their fixed addresses, and the two methods of its Direct3D 8 device that the
// draw pass uses. Nothing here is ours; every address is the host's own.
//
// Calling conventions: "stack" routines are cdecl (arguments on the stack,
// first lowest, removed by the caller). "Register" routines take their
// integers in ECX, then EDX, and floats on the stack removed by the callee:
// that is fastcall. Every routine keeps EBX, ESI, EDI and EBP. A yes/no
// answer is AL alone, any non-zero value meaning yes: it is read as a byte,
// since a bool result would be taken to hold exactly 0 or 1.
//
// The globals are references to volatile objects so that every use reads the
// host's current value; the module never keeps a copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/abi.h"

struct TextureList;
struct SpriteRecord;

// Records ------------------------------------------------------------------

struct HostVector3 {
    float x;
    float y;
    float z;
};
static_assert(sizeof(HostVector3) == 12);

// The parts of a host entity that the module reads or writes; the host's
// record is larger.
struct HostEntity {
    uint8_t state;        // 3 retires an effect
    uint8_t unused01[7];
    float effectClock;
    uint8_t unused0C[8];
    int32_t angleX;       // host angle units, passed on unchanged
    uint8_t unused18[4];
    int32_t angleZ;
    HostVector3 position;
    uint8_t unused2C[4];
    float scaleY;
};
static_assert(offsetof(HostEntity, state) == 0x00);
static_assert(offsetof(HostEntity, effectClock) == 0x08);
static_assert(offsetof(HostEntity, angleX) == 0x14);
static_assert(offsetof(HostEntity, angleZ) == 0x1C);
static_assert(offsetof(HostEntity, position) == 0x20);
static_assert(offsetof(HostEntity, position.y) == 0x24);
static_assert(offsetof(HostEntity, position.z) == 0x28);
static_assert(offsetof(HostEntity, scaleY) == 0x30);

struct HostTask {
    uint8_t unused00[0x20];
    HostEntity* entity;
};
static_assert(offsetof(HostTask, entity) == 0x20);

// Globals ------------------------------------------------------------------

struct Direct3DDevice8;

inline volatile int32_t& HostSkipDraw = *reinterpret_cast<volatile int32_t*>(0x03B1117C);
inline volatile int32_t& HostFrameCounter = *reinterpret_cast<volatile int32_t*>(0x03ABDF5C);
inline Direct3DDevice8* volatile& HostDevice = *reinterpret_cast<Direct3DDevice8* volatile*>(0x03D128B0);
inline void* volatile& HostShadowObject = *reinterpret_cast<void* volatile*>(0x008BF3A4);

// Routines -----------------------------------------------------------------

// What HostQueueDrawCallback later calls with its argument.
using HostDrawCallbackFn = void HOST_CDECL(int32_t argument);

using HostAnswer = uint8_t;  // AL; non-zero is yes
using HostIsVisibleFn = HostAnswer HOST_CDECL(const HostVector3* position, float radius);
using HostIsPausedFn = HostAnswer HOST_CDECL();
using HostSetTextureListFn = void HOST_CDECL(TextureList* list);
using HostSetBlendModeFn = void HOST_CDECL(int32_t which, int32_t mode);
using HostSetMaterialColorFn = void HOST_CDECL(float a, float r, float g, float b);
using HostResetMaterialColorFn = void HOST_CDECL();
using HostDrawSprite3DFn = void HOST_CDECL(SpriteRecord* sprite, int32_t frame, int32_t flags);
using HostQueueDrawCallbackFn = void HOST_CDECL(HostDrawCallbackFn* callback, int32_t argument,
                                                float depth, int32_t flags);
using HostPushMatrixFn = void HOST_FASTCALL(int32_t selector);
using HostPopMatrixFn = void HOST_FASTCALL(int32_t selector);
using HostTranslateFn = void HOST_FASTCALL(int32_t selector, float x, float y, float z);
using HostScaleFn = void HOST_FASTCALL(int32_t selector, float x, float y, float z);
using HostRotateFn = void HOST_FASTCALL(int32_t selector, int32_t angle);
// Not a register routine: the host reads the entity from ECX and nothing from
// the stack, which is what fastcall with one integer does.
using HostPrepareShadowFn = void HOST_FASTCALL(HostEntity* entity);
using HostDrawShadowFn = void HOST_CDECL(void* shadowObject, float scale);

// Where each routine is.
inline constexpr uintptr_t HostIsVisibleAddress = 0x00403330;
inline constexpr uintptr_t HostIsPausedAddress = 0x00414D70;
inline constexpr uintptr_t HostSetTextureListAddress = 0x00403070;
inline constexpr uintptr_t HostSetBlendModeAddress = 0x004030D0;
inline constexpr uintptr_t HostSetMaterialColorAddress = 0x004128A0;
inline constexpr uintptr_t HostResetMaterialColorAddress = 0x004128F0;
inline constexpr uintptr_t HostDrawSprite3DAddress = 0x0077E390;
inline constexpr uintptr_t HostQueueDrawCallbackAddress = 0x00404840;
inline constexpr uintptr_t HostPushMatrixAddress = 0x007850F0;
inline constexpr uintptr_t HostPopMatrixAddress = 0x00785140;
inline constexpr uintptr_t HostTranslateAddress = 0x00784BE0;
inline constexpr uintptr_t HostScaleAddress = 0x00784C70;
inline constexpr uintptr_t HostRotateZAddress = 0x00784FB0;
inline constexpr uintptr_t HostRotateXAddress = 0x00784EE0;
inline constexpr uintptr_t HostPrepareShadowAddress = 0x00420F90;
inline constexpr uintptr_t HostDrawShadowAddress = 0x00407B00;

// The routines the module redirects: the three ring displays that take only
// the ring's task, the one that also takes a height, and the effect display,
// which takes its entity in ESI.
inline constexpr uintptr_t HostRingDisplayAddresses[3] = {0x0044F6B0, 0x00614D10, 0x0061F290};
inline constexpr uintptr_t HostRingDisplayWithHeightAddress = 0x0044F960;
inline constexpr uintptr_t HostEffectDisplayAddress = 0x0044F7A0;

// The routines, as pointers set to those addresses in host.cpp, out of the
// compiler's sight: every call is then one indirect call through the
// pointer. A compiler that sees a constant address may otherwise call it
// PC-relative (clang does), which misses once the module is relocated; and a
// volatile pointer, the other way to hide it, costs a load before each call.
extern HostIsVisibleFn* const HostIsVisible FLIPRINGS_HIDDEN;
extern HostIsPausedFn* const HostIsPaused FLIPRINGS_HIDDEN;
extern HostSetTextureListFn* const HostSetTextureList FLIPRINGS_HIDDEN;
extern HostSetBlendModeFn* const HostSetBlendMode FLIPRINGS_HIDDEN;
extern HostSetMaterialColorFn* const HostSetMaterialColor FLIPRINGS_HIDDEN;
extern HostResetMaterialColorFn* const HostResetMaterialColor FLIPRINGS_HIDDEN;
extern HostDrawSprite3DFn* const HostDrawSprite3D FLIPRINGS_HIDDEN;
extern HostQueueDrawCallbackFn* const HostQueueDrawCallback FLIPRINGS_HIDDEN;
extern HostPushMatrixFn* const HostPushMatrix FLIPRINGS_HIDDEN;
extern HostPopMatrixFn* const HostPopMatrix FLIPRINGS_HIDDEN;
extern HostTranslateFn* const HostTranslate FLIPRINGS_HIDDEN;
extern HostScaleFn* const HostScale FLIPRINGS_HIDDEN;
extern HostRotateFn* const HostRotateZ FLIPRINGS_HIDDEN;
extern HostRotateFn* const HostRotateX FLIPRINGS_HIDDEN;
extern HostPrepareShadowFn* const HostPrepareShadow FLIPRINGS_HIDDEN;
extern HostDrawShadowFn* const HostDrawShadow FLIPRINGS_HIDDEN;

// The selectors that the transform routines are given.
inline constexpr int32_t HostPushSelector = 0;
inline constexpr int32_t HostPopSelector = 1;
inline constexpr int32_t HostTransformSelector = 0;

// Direct3D 8 ---------------------------------------------------------------

// The device is a COM object: its first word points at its method table.
// Only the two texture-stage methods are declared; their slot numbers count
// from QueryInterface at 0.
struct Direct3DDevice8 {
    void* const* methods;
};

using GetTextureStageStateFn = int32_t HOST_STDCALL(Direct3DDevice8* self, uint32_t stage, uint32_t type,
                                                    uint32_t* value);
using SetTextureStageStateFn = int32_t HOST_STDCALL(Direct3DDevice8* self, uint32_t stage, uint32_t type,
                                                    uint32_t value);

inline constexpr int GetTextureStageStateSlot = 62;
inline constexpr int SetTextureStageStateSlot = 63;

inline constexpr uint32_t D3DTSS_MAGFILTER = 16;
inline constexpr uint32_t D3DTSS_MINFILTER = 17;
inline constexpr uint32_t D3DTSS_MIPFILTER = 18;

// Each reads HostDevice at the call, so a device the host replaced is used.
inline void DeviceGetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value)
{
    Direct3DDevice8* device = HostDevice;
    reinterpret_cast<GetTextureStageStateFn*>(device->methods[GetTextureStageStateSlot])(device, stage, type,
                                                                                        value);
}

inline void DeviceSetTextureStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    Direct3DDevice8* device = HostDevice;
    reinterpret_cast<SetTextureStageStateFn*>(device->methods[SetTextureStageStateSlot])(device, stage, type,
                                                                                        value);
}
