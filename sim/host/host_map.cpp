/*
 * Ties each HostCall to one row that gives its address, its trace name, how its arguments are
 * passed and which letters describe the recorded ones. RoutineOf turns the enum value straight
 * into a row index and checks that the row found carries the same call, so table and enum have to
 * stay in the same order. NameOf goes through RoutineOf and so shares that check. Rows for device
 * methods and for events the simulated host makes itself hold address 0, as there is no host
 * routine to place for them.
 */
#include "sim/host/host_map.h"

#include <stdexcept>

namespace sim {

// clang-format off
const HostRoutine HostRoutines[] = {
    {HostCall::IsVisible,          address::IsVisible,          "HostIsVisible",          Passing::Stack,    "xf"},
    {HostCall::IsPaused,           address::IsPaused,           "HostIsPaused",           Passing::Stack,    ""},
    {HostCall::SetTextureList,     address::SetTextureList,     "HostSetTextureList",     Passing::Stack,    "x"},
    {HostCall::SetBlendMode,       address::SetBlendMode,       "HostSetBlendMode",       Passing::Stack,    "ii"},
    {HostCall::SetMaterialColor,   address::SetMaterialColor,   "HostSetMaterialColor",   Passing::Stack,    "ffff"},
    {HostCall::ResetMaterialColor, address::ResetMaterialColor, "HostResetMaterialColor", Passing::Stack,    ""},
    {HostCall::DrawSprite3D,       address::DrawSprite3D,       "HostDrawSprite3D",       Passing::Stack,    "xix"},
    {HostCall::QueueDrawCallback,  address::QueueDrawCallback,  "HostQueueDrawCallback",  Passing::Stack,    "xifx"},
    {HostCall::PushMatrix,         address::PushMatrix,         "HostPushMatrix",         Passing::Register, "i"},
    {HostCall::PopMatrix,          address::PopMatrix,          "HostPopMatrix",          Passing::Register, "i"},
    {HostCall::Translate,          address::Translate,          "HostTranslate",          Passing::Register, "ifff"},
    {HostCall::Scale,              address::Scale,              "HostScale",              Passing::Register, "ifff"},
    {HostCall::RotateZ,            address::RotateZ,            "HostRotateZ",            Passing::Register, "ii"},
    {HostCall::RotateX,            address::RotateX,            "HostRotateX",            Passing::Register, "ii"},
    {HostCall::PrepareShadow,      address::PrepareShadow,      "HostPrepareShadow",      Passing::Register, "x"},
    {HostCall::DrawShadow,         address::DrawShadow,         "HostDrawShadow",         Passing::Stack,    "xf"},
    {HostCall::OriginalRingDisplay1,          address::RingDisplay1,          "OriginalRingDisplay1",          Passing::Stack, "x"},
    {HostCall::OriginalRingDisplay2,          address::RingDisplay2,          "OriginalRingDisplay2",          Passing::Stack, "x"},
    {HostCall::OriginalRingDisplay3,          address::RingDisplay3,          "OriginalRingDisplay3",          Passing::Stack, "x"},
    {HostCall::OriginalRingDisplayWithHeight, address::RingDisplayWithHeight, "OriginalRingDisplayWithHeight", Passing::Stack, "xf"},
    {HostCall::OriginalEffectDisplay,         address::EffectDisplay,         "OriginalEffectDisplay",         Passing::Esi,   "x"},
    {HostCall::EffectRoutineContinued,        0,                              "EffectRoutineContinued",        Passing::Host,  "xx"},
    {HostCall::GetTextureStageState,          0, "GetTextureStageState",  Passing::Device, "iix"},
    {HostCall::SetTextureStageState,          0, "SetTextureStageState",  Passing::Device, "iii"},
    {HostCall::UnexpectedDeviceCall,          0, "UnexpectedDeviceCall",  Passing::Device, "i"},
    {HostCall::DrawCallback,                  0, "DrawCallback",          Passing::Host,   "xi"},
};
// clang-format on

const std::size_t HostRoutineCount = sizeof HostRoutines / sizeof HostRoutines[0];

// The returned reference points into the constant table, so it stays valid for the whole run. A
// new HostCall needs its row at the same position as in the enum: IsPaused has value 1 and is
// found in the second row.
const HostRoutine& RoutineOf(HostCall call)
{
    const auto index = static_cast<std::size_t>(call);
    // The bounds test comes first, so a value past the end throws before the table is read. The
    // second test catches misplaced rows: with Translate (10) and Scale (11) swapped, looking up
    // Translate would find Scale's row and throw instead of answering with the wrong address.
    if (index >= HostRoutineCount || HostRoutines[index].call != call)
        throw std::logic_error("simulated host: routine table out of order");
    return HostRoutines[index];
}

// Returns the table's own string literal, which the caller must not free; a call without a
// matching row throws as in RoutineOf.
const char* NameOf(HostCall call)
{
    return RoutineOf(call).name;
}

}  // namespace sim
