// The simulated host's own map of the game: where its routines and globals
// sit and how its records are laid out. Kept apart from the module's view of
// the host on purpose, so that a wrong address or offset in the module shows
// up as a failing test instead of agreeing with itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim {

// Everything the simulated host can report in its trace.
enum class HostCall : uint8_t {
    // The sixteen host routines the module calls.
    IsVisible,
    IsPaused,
    SetTextureList,
    SetBlendMode,
    SetMaterialColor,
    ResetMaterialColor,
    DrawSprite3D,
    QueueDrawCallback,
    PushMatrix,
    PopMatrix,
    Translate,
    Scale,
    RotateZ,
    RotateX,
    PrepareShadow,
    DrawShadow,
    // The host's own code of the five routines the module redirects: seeing
    // one of these means the redirection did not take the call.
    OriginalRingDisplay1,
    OriginalRingDisplay2,
    OriginalRingDisplay3,
    OriginalRingDisplayWithHeight,
    OriginalEffectDisplay,
    // The call layout of the effect target: the host's routine went on after
    // the five-byte call at the target.
    EffectRoutineContinued,
    // The Direct3D 8 device.
    GetTextureStageState,
    SetTextureStageState,
    UnexpectedDeviceCall,
    // The host running a queued draw callback at the end of a frame.
    DrawCallback,
};

enum class Passing : uint8_t {
    Stack,     // cdecl
    Register,  // ECX, EDX, then floats on the stack removed by the callee
    Esi,       // the entity in ESI, nothing on the stack
    Device,    // stdcall method of the device
    Host,      // made by the simulated host itself
};

struct HostRoutine {
    HostCall call;
    uint32_t address;  // 0 when it is not a host routine
    const char* name;
    Passing passing;
    // One letter per recorded argument: 'i' signed, 'x' address or bits in
    // hex, 'f' float. Register arguments come first (ECX, EDX).
    const char* arguments;
};

// Indexed by HostCall.
extern const HostRoutine HostRoutines[];
extern const std::size_t HostRoutineCount;
const HostRoutine& RoutineOf(HostCall call);
const char* NameOf(HostCall call);

namespace address {
inline constexpr uint32_t IsVisible = 0x00403330;
inline constexpr uint32_t IsPaused = 0x00414D70;
inline constexpr uint32_t SetTextureList = 0x00403070;
inline constexpr uint32_t SetBlendMode = 0x004030D0;
inline constexpr uint32_t SetMaterialColor = 0x004128A0;
inline constexpr uint32_t ResetMaterialColor = 0x004128F0;
inline constexpr uint32_t DrawSprite3D = 0x0077E390;
inline constexpr uint32_t QueueDrawCallback = 0x00404840;
inline constexpr uint32_t PushMatrix = 0x007850F0;
inline constexpr uint32_t PopMatrix = 0x00785140;
inline constexpr uint32_t Translate = 0x00784BE0;
inline constexpr uint32_t Scale = 0x00784C70;
inline constexpr uint32_t RotateZ = 0x00784FB0;
inline constexpr uint32_t RotateX = 0x00784EE0;
inline constexpr uint32_t PrepareShadow = 0x00420F90;
inline constexpr uint32_t DrawShadow = 0x00407B00;

inline constexpr uint32_t RingDisplay1 = 0x0044F6B0;
inline constexpr uint32_t RingDisplay2 = 0x00614D10;
inline constexpr uint32_t RingDisplay3 = 0x0061F290;
inline constexpr uint32_t RingDisplayWithHeight = 0x0044F960;
inline constexpr uint32_t EffectDisplay = 0x0044F7A0;
// The call layout: a larger routine that holds the effect target as a
// five-byte call, and the routine that call reaches.
inline constexpr uint32_t EffectCallingRoutine = 0x0044F790;
inline constexpr uint32_t EffectCalledRoutine = 0x0044F7C0;

inline constexpr uint32_t SkipDraw = 0x03B1117C;
inline constexpr uint32_t FrameCounter = 0x03ABDF5C;
inline constexpr uint32_t Device = 0x03D128B0;
inline constexpr uint32_t ShadowObject = 0x008BF3A4;
}  // namespace address

// The host's entity record as far as it matters here. Fields the module must
// not read are kept too, and filled with values that would show.
struct Entity {
    uint8_t state;
    uint8_t filler01[7];
    float effectClock;
    uint32_t filler0C[2];
    int32_t angleX;
    int32_t angleY;
    int32_t angleZ;
    float x;
    float y;
    float z;
    float scaleX;
    float scaleY;
    float scaleZ;
    uint32_t filler38[2];
};
static_assert(offsetof(Entity, effectClock) == 0x08);
static_assert(offsetof(Entity, angleX) == 0x14);
static_assert(offsetof(Entity, angleZ) == 0x1C);
static_assert(offsetof(Entity, x) == 0x20);
static_assert(offsetof(Entity, y) == 0x24);
static_assert(offsetof(Entity, z) == 0x28);
static_assert(offsetof(Entity, scaleY) == 0x30);
static_assert(sizeof(Entity) == 0x40);

struct Task {
    uint32_t filler00[8];
    Entity* entity;
    uint32_t filler24[7];
};
static_assert(offsetof(Task, entity) == 0x20);

// The sprite records the module hands the host (the host's layouts).
struct SpriteFrameView {
    int16_t width, height, centerX, centerY, u0, v0, u1, v1, textureIndex, attributes;
};
static_assert(sizeof(SpriteFrameView) == 20);
struct TextureNameView {
    const char* name;
    uint32_t attributes;
    uint32_t texture;
};
static_assert(sizeof(TextureNameView) == 12);
struct TextureListView {
    const TextureNameView* textures;
    uint32_t count;
};
static_assert(sizeof(TextureListView) == 8);
struct SpriteRecordView {
    float x, y, z, scaleX, scaleY;
    int32_t angle;
    const TextureListView* textureList;
    const SpriteFrameView* frames;
};
static_assert(sizeof(SpriteRecordView) == 32);

// Direct3D 8 texture-stage state types the trace names.
inline constexpr uint32_t MagFilterState = 16;
inline constexpr uint32_t MinFilterState = 17;
inline constexpr uint32_t MipFilterState = 18;
inline constexpr int GetTextureStageStateSlot = 62;
inline constexpr int SetTextureStageStateSlot = 63;

}  // namespace sim
