// The host's routines as the module meets them: each a jump to a recorder
// of its calling convention, and the host's own code of the routines the
// module redirects.
#include "sim/host/host.h"

#include <cstring>
#include <string>

// The module calls these routines by fixed address, so the compiler cannot check that both sides
// agree. cdecl passes everything on the stack and the caller pops it; fastcall passes the first
// two integer or pointer arguments in ECX and EDX, and the callee pops the rest. A wrong attribute
// would read junk arguments or leave ESP off.
#define SIM_CDECL __attribute__((cdecl))
#define SIM_FASTCALL __attribute__((fastcall))

namespace sim {

using code::Address;

namespace {

// Yes/no answers: AL holds the answer, the rest of EAX junk.
constexpr uint32_t AnswerJunk = 0x5A5A5A00;

}  // namespace

// The host's routines, each with its calling convention. They find the host
// through `active`.
struct Host::Recorders {
    static Host* Current(const char* routine) { return Host::Active(routine); }

    // AnswerJunk ends in a zero byte, so with a yesAnswer of 1 a yes is 0x5A5A5A01 and a no is
    // 0x5A5A5A00. Both are nonzero as a whole: a caller that tests EAX instead of AL takes a no
    // for a yes. With no host active the answer is a no.
    static uint32_t SIM_CDECL IsVisible(const float* position, float radius)
    {
        Host* host = Current("HostIsVisible");
        if (host == nullptr)
            return AnswerJunk;
        HostEvent& event = host->Record(HostCall::IsVisible, {Address(position), FloatBits(radius)});
        if (position != nullptr)
            event.position = {position[0], position[1], position[2]};
        const bool answer = host->visibility ? host->visibility(event.position, radius) : host->visible;
        return AnswerJunk | (answer ? host->yesAnswer : 0u);
    }

    static uint32_t SIM_CDECL IsPaused()
    {
        Host* host = Current("HostIsPaused");
        if (host == nullptr)
            return AnswerJunk;
        host->Record(HostCall::IsPaused, {});
        return AnswerJunk | (host->paused ? host->yesAnswer : 0u);
    }

    static void SIM_CDECL SetTextureList(const void* list)
    {
        if (Host* host = Current("HostSetTextureList")) {
            host->Record(HostCall::SetTextureList, {Address(list)});
            host->drawing.textureList = Address(list);
        }
    }

    static void SIM_CDECL SetBlendMode(int32_t which, int32_t mode)
    {
        if (Host* host = Current("HostSetBlendMode")) {
            host->Record(HostCall::SetBlendMode, {static_cast<uint32_t>(which), static_cast<uint32_t>(mode)});
            // The call is recorded whatever its arguments, but only 0 and 1 index blend: a which
            // of 2 shows in the event and leaves the drawing state alone.
            if (which == 0 || which == 1)
                host->drawing.blend[which] = mode;
        }
    }

    static void SIM_CDECL SetMaterialColor(float a, float r, float g, float b)
    {
        if (Host* host = Current("HostSetMaterialColor")) {
            host->Record(HostCall::SetMaterialColor, {FloatBits(a), FloatBits(r), FloatBits(g), FloatBits(b)});
            host->drawing.materialSet = true;
            const float color[4] = {a, r, g, b};
            std::memcpy(host->drawing.material, color, sizeof color);
        }
    }

    static void SIM_CDECL ResetMaterialColor()
    {
        if (Host* host = Current("HostResetMaterialColor")) {
            host->Record(HostCall::ResetMaterialColor, {});
            // Only the flag is cleared; material keeps the last colour, so its four values count
            // only while materialSet is true.
            host->drawing.materialSet = false;
        }
    }

    // Reads what the draw points to while the module's call is still running: the record, then its
    // frame, then that frame's texture name. It stops at the first that cannot be read and leaves
    // the later fields of draw as they were.
    static void ReadSprite(Host& host, SpriteDraw& draw, const SpriteRecordView* record, int32_t frame)
    {
        if (record == nullptr)
            return;
        draw.record = *record;
        const TextureListView* list = record->textureList;
        // With a count of 4, frames 0 to 3 pass; -1 and 4 end here, with the record copied but
        // frameInTable and frame untouched.
        if (list == nullptr || record->frames == nullptr || frame < 0 ||
            static_cast<uint32_t>(frame) >= list->count)
            return;
        draw.frameInTable = true;
        draw.frame = record->frames[frame];
        // The host indexes its texture list with the frame's 16-bit index as
        // it stands: one outside the list reads beyond it.
        const int32_t texture = draw.frame.textureIndex;
        if (texture < 0 || static_cast<uint32_t>(texture) >= list->count) {
            host.Problem("HostDrawSprite3D: frame " + std::to_string(frame) + " has texture index " +
                         std::to_string(texture) + ", outside the texture list of " + std::to_string(list->count));
            return;
        }
        if (list->textures != nullptr && list->textures[texture].name != nullptr)
            draw.textureName = list->textures[texture].name;
    }

    static void SIM_CDECL DrawSprite3D(const SpriteRecordView* record, int32_t frame, int32_t flags)
    {
        Host* host = Current("HostDrawSprite3D");
        if (host == nullptr)
            return;
        HostEvent& event = host->Record(HostCall::DrawSprite3D, {Address(record), static_cast<uint32_t>(frame),
                                                                 static_cast<uint32_t>(flags)});
        // Filled in before the hook, so duringSpriteDraw sees the record, frame and texture name.
        // The hook runs inside the module's draw call, which returns only after it.
        ReadSprite(*host, event.sprite, record, frame);
        if (host->duringSpriteDraw)
            host->duringSpriteDraw(event);
    }

    static void SIM_CDECL QueueDrawCallback(const void* callback, int32_t argument, float depth, int32_t flags)
    {
        Host* host = Current("HostQueueDrawCallback");
        if (host == nullptr)
            return;
        host->Record(HostCall::QueueDrawCallback, {Address(callback), static_cast<uint32_t>(argument),
                                                   FloatBits(depth), static_cast<uint32_t>(flags)});
        host->queue.push_back({Address(callback), argument, depth, flags, host->matrices.Current()});
    }

    // The selector comes in ECX as fastcall's first argument. A wrong one is noted as a problem
    // but does not stop the caller, which goes on to change the matrix stack: HostPopMatrix given
    // 0 reports "ECX = 0, not 1" and still tries to pop.
    static void Selector(Host* host, const char* routine, int32_t selector, int32_t expected)
    {
        if (selector != expected)
            host->Problem(std::string(routine) + " given ECX = " + std::to_string(selector) + ", not " +
                          std::to_string(expected));
    }

    static void SIM_FASTCALL PushMatrix(int32_t selector)
    {
        if (Host* host = Current("HostPushMatrix")) {
            host->Record(HostCall::PushMatrix, {static_cast<uint32_t>(selector)});
            Selector(host, "HostPushMatrix", selector, 0);
            host->matrices.Push();
        }
    }

    static void SIM_FASTCALL PopMatrix(int32_t selector)
    {
        if (Host* host = Current("HostPopMatrix")) {
            host->Record(HostCall::PopMatrix, {static_cast<uint32_t>(selector)});
            Selector(host, "HostPopMatrix", selector, 1);
            if (!host->matrices.Pop())
                host->Problem("HostPopMatrix with no push to pop");
        }
    }

    static void SIM_FASTCALL Translate(int32_t selector, float x, float y, float z)
    {
        if (Host* host = Current("HostTranslate")) {
            host->Record(HostCall::Translate, {static_cast<uint32_t>(selector), FloatBits(x), FloatBits(y), FloatBits(z)});
            Selector(host, "HostTranslate", selector, 0);
            host->matrices.Compose(Matrix::Translation(x, y, z));
        }
    }

    static void SIM_FASTCALL Scale(int32_t selector, float x, float y, float z)
    {
        if (Host* host = Current("HostScale")) {
            host->Record(HostCall::Scale, {static_cast<uint32_t>(selector), FloatBits(x), FloatBits(y), FloatBits(z)});
            Selector(host, "HostScale", selector, 0);
            // Compose multiplies on the right, so the last operation called reaches the point
            // first: Translate(10, 0, 0) then Scale(2, 2, 2) takes x = 1 to 2 and then to 12; in
            // the other order it ends at 22.
            host->matrices.Compose(Matrix::Scaling(x, y, z));
        }
    }

    // The angle is the second integer argument and comes in EDX. 0x4000 is a quarter turn, which
    // takes +x to +y; a negative angle is recorded as its bit pattern, so -0x4000 shows as
    // 0xFFFFC000.
    static void SIM_FASTCALL RotateZ(int32_t selector, int32_t angle)
    {
        if (Host* host = Current("HostRotateZ")) {
            host->Record(HostCall::RotateZ, {static_cast<uint32_t>(selector), static_cast<uint32_t>(angle)});
            Selector(host, "HostRotateZ", selector, 0);
            host->matrices.Compose(Matrix::RotationZ(angle));
        }
    }

    static void SIM_FASTCALL RotateX(int32_t selector, int32_t angle)
    {
        if (Host* host = Current("HostRotateX")) {
            host->Record(HostCall::RotateX, {static_cast<uint32_t>(selector), static_cast<uint32_t>(angle)});
            Selector(host, "HostRotateX", selector, 0);
            host->matrices.Compose(Matrix::RotationX(angle));
        }
    }

    static void SIM_FASTCALL PrepareShadow(const void* entity)
    {
        if (Host* host = Current("HostPrepareShadow"))
            host->Record(HostCall::PrepareShadow, {Address(entity)});
    }

    static void SIM_CDECL DrawShadow(const void* object, float scale)
    {
        if (Host* host = Current("HostDrawShadow"))
            host->Record(HostCall::DrawShadow, {Address(object), FloatBits(scale)});
    }

    // A template because the three ring displays get the same lone argument: each instantiation
    // leads the entry that WriteRoutines gives it to its own HostCall value and name.
    template <HostCall Call>
    static void SIM_CDECL OriginalWithTask(const void* task)
    {
        if (Host* host = Current(NameOf(Call)))
            host->Record(Call, {Address(task)});
    }

    static void SIM_CDECL OriginalWithHeight(const void* task, float height)
    {
        if (Host* host = Current("OriginalRingDisplayWithHeight"))
            host->Record(HostCall::OriginalRingDisplayWithHeight, {Address(task), FloatBits(height)});
    }

    // Reached from host code that pushed ESI.
    static void SIM_CDECL OriginalEffect(uint32_t esi)
    {
        if (Host* host = Current("OriginalEffectDisplay"))
            host->Record(HostCall::OriginalEffectDisplay, {esi});
    }

    // keptEntity is the ESI saved in EBX before the effect display was called, esi the register
    // after it. The two differ in the event when what ran in between did not preserve ESI.
    static void SIM_CDECL EffectContinued(uint32_t keptEntity, uint32_t esi)
    {
        if (Host* host = Current("EffectRoutineContinued"))
            host->Record(HostCall::EffectRoutineContinued, {keptEntity, esi});
    }
};

void Host::WriteRoutines()
{
    using R = Recorders;
    // Each entry is a jump, not a call, so the arguments and the return address stay where the
    // module put them and the recorder returns straight to the module.
    WriteJump(address::IsVisible, reinterpret_cast<const void*>(&R::IsVisible));
    WriteJump(address::IsPaused, reinterpret_cast<const void*>(&R::IsPaused));
    WriteJump(address::SetTextureList, reinterpret_cast<const void*>(&R::SetTextureList));
    WriteJump(address::SetBlendMode, reinterpret_cast<const void*>(&R::SetBlendMode));
    WriteJump(address::SetMaterialColor, reinterpret_cast<const void*>(&R::SetMaterialColor));
    WriteJump(address::ResetMaterialColor, reinterpret_cast<const void*>(&R::ResetMaterialColor));
    WriteJump(address::DrawSprite3D, reinterpret_cast<const void*>(&R::DrawSprite3D));
    WriteJump(address::QueueDrawCallback, reinterpret_cast<const void*>(&R::QueueDrawCallback));
    WriteJump(address::PushMatrix, reinterpret_cast<const void*>(&R::PushMatrix));
    WriteJump(address::PopMatrix, reinterpret_cast<const void*>(&R::PopMatrix));
    WriteJump(address::Translate, reinterpret_cast<const void*>(&R::Translate));
    WriteJump(address::Scale, reinterpret_cast<const void*>(&R::Scale));
    WriteJump(address::RotateZ, reinterpret_cast<const void*>(&R::RotateZ));
    WriteJump(address::RotateX, reinterpret_cast<const void*>(&R::RotateX));
    WriteJump(address::PrepareShadow, reinterpret_cast<const void*>(&R::PrepareShadow));
    WriteJump(address::DrawShadow, reinterpret_cast<const void*>(&R::DrawShadow));

    // The routines the module redirects start as the host's own code does,
    // with an instruction of their own (mov edi, edi) before the jump to the
    // recorder: a jump at the entry into another module is what another
    // mod's redirection looks like, and the module says so.
    const auto hostEntry = [](uint32_t routine, const void* recorder) {
        CodeWriter(routine, 16).Bytes({0x8B, 0xFF}).Branch(0xE9, Address(recorder));
    };
    hostEntry(address::RingDisplay1, reinterpret_cast<const void*>(&R::OriginalWithTask<HostCall::OriginalRingDisplay1>));
    hostEntry(address::RingDisplay2, reinterpret_cast<const void*>(&R::OriginalWithTask<HostCall::OriginalRingDisplay2>));
    hostEntry(address::RingDisplay3, reinterpret_cast<const void*>(&R::OriginalWithTask<HostCall::OriginalRingDisplay3>));
    hostEntry(address::RingDisplayWithHeight, reinterpret_cast<const void*>(&R::OriginalWithHeight));

    // The effect display takes its entity in ESI: push it for the recorder.
    const uint32_t recordEffect = Address(reinterpret_cast<const void*>(&R::OriginalEffect));
    const uint32_t continued = Address(reinterpret_cast<const void*>(&R::EffectContinued));
    // Has to come before the writers below: run later, it would trap over the code they place
    // within these 0x40 bytes.
    CodeWriter(address::EffectCallingRoutine, 0x40);  // traps over the whole area first
    // Decides what stands at EffectDisplay: without effectTargetIsCall the display routine itself,
    // with it a call instruction in the middle of another routine, whose callee at
    // EffectCalledRoutine is the display.
    if (!options.effectTargetIsCall) {
        // Ten bytes in all. The recorder is cdecl, so the pushed ESI is still on the stack when it
        // returns; without the add, ret would take it for the return address.
        CodeWriter(address::EffectDisplay, 12)
            .Bytes({0x56})                   // push esi
            .Branch(0xE8, recordEffect)      // call OriginalEffect
            .Bytes({0x83, 0xC4, 0x04, 0xC3});  // add esp, 4; ret
        return;
    }
    // The writer's room ends where the called routine begins. From EffectDisplay on, the code
    // takes 5 + 2 + 5 + 5 = 17 bytes, so at least that many must lie between the two addresses.
    CodeWriter routine(address::EffectCallingRoutine, address::EffectCalledRoutine - address::EffectCallingRoutine);
    // A routine must give EBX back unchanged, so it is saved first and popped last; in between it
    // carries the entity across the call. Pushing ESI and then EBX leaves EBX on top, where
    // EffectContinued finds its first argument.
    routine.Bytes({0x53, 0x89, 0xF3})             // push ebx; mov ebx, esi
        .Fill(0x90, address::EffectDisplay)       // nop up to the target
        .Branch(0xE8, address::EffectCalledRoutine)  // the target: call the effect display
        .Bytes({0x56, 0x53})                      // push esi; push ebx
        .Branch(0xE8, continued)                  // call EffectContinued(ebx, esi)
        .Bytes({0x83, 0xC4, 0x08, 0x5B, 0xC3});   // add esp, 8; pop ebx; ret
    CodeWriter(address::EffectCalledRoutine, 12)
        .Bytes({0x56})
        .Branch(0xE8, recordEffect)
        .Bytes({0x83, 0xC4, 0x04, 0xC3});
}

}  // namespace sim
