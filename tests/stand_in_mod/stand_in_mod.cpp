/*
 * Writes x86 redirections over a host routine in the form asked for, leading to an empty routine,
 * to a fresh page or back into the host. Both exports make the target's bytes writable first and
 * then assemble instructions with small helpers that work on 32-bit addresses. The overwritten
 * bytes are not kept, so nothing here can undo a redirection.
 */
#include "tests/stand_in_mod/stand_in_mod.h"

#include "tests/stand_in_mod/pages.h"

#include <cstring>

#if defined(_WIN32)
#define STAND_IN_EXPORT __declspec(dllexport)
#else
#define STAND_IN_EXPORT __attribute__((visibility("default")))
#endif

namespace {

using stand_in::Form;

// What the stand-in's redirections reach: a routine that keeps the host's
// registers and takes nothing off the stack, so it serves every target.
extern "C" void StandInDisplay() {}

// The stand-in's own pointer for its indirect jumps.
const void* volatile DisplayPointer = reinterpret_cast<const void*>(&StandInDisplay);

uint32_t Address(const volatile void* pointer)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

uint8_t* At(uint32_t address)
{
    return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address));
}

void Put32(uint8_t* at, uint32_t value)
{
    std::memcpy(at, &value, sizeof value);
}

void Branch(uint8_t* at, uint8_t opcode, uint32_t destination)
{
    at[0] = opcode;
    // A relative branch counts from the end of its five bytes: from 0x1000 to 0x1020 it stores
    // 0x1B. A backward distance wraps round in unsigned arithmetic to the right negative value.
    Put32(at + 1, destination - (Address(at) + 5));
}

// The operand is the address of a slot that holds the destination, not the destination itself, so
// the slot must outlive the jump.
void IndirectJump(uint8_t* at, uint32_t pointer)
{
    at[0] = 0xFF;
    at[1] = 0x25;
    Put32(at + 2, pointer);
}

}  // namespace

extern "C" STAND_IN_EXPORT uint32_t StandInRelay(uint32_t target, uint32_t destination)
{
    uint8_t* const relay = stand_in::NewPage(true);
    if (!relay || !stand_in::MakeWritable(target, 5))
        return stand_in::Failed;
    // The jump fills bytes 0 to 5, so its pointer sits at 8, clear of the code. The relay is
    // complete before the target is made to lead to it.
    IndirectJump(relay, Address(relay + 8));
    Put32(relay + 8, destination);
    Branch(At(target), 0xE9, Address(relay));
    return 0;
}

extern "C" STAND_IN_EXPORT uint32_t StandInRedirect(uint32_t target, Form form)
{
    const uint32_t display = Address(reinterpret_cast<const void*>(&StandInDisplay));
    // Five bytes before the entry for the hot patch's long jump, and six from the entry for the
    // longest forms: 5 + 6 = 11.
    if (!stand_in::MakeWritable(target - 5, 11))
        return stand_in::Failed;
    uint8_t* const code = At(target);
    switch (form) {
    case Form::Jump:
        Branch(code, 0xE9, display);
        return 0;
    case Form::HotPatch:
        Branch(code - 5, 0xE9, display);
        // A short jump counts from its own end, code + 2, so going back 7 lands on code - 5.
        code[0] = 0xEB;
        code[1] = 0xF9;  // back 7: to the jump before the entry
        return 0;
    case Form::IndirectJump:
        IndirectJump(code, Address(&DisplayPointer));
        return 0;
    case Form::PushReturn:
        code[0] = 0x68;
        Put32(code + 1, display);
        code[5] = 0xC3;
        return 0;
    case Form::Call:
        Branch(code, 0xE8, display);
        return 0;
    case Form::RelayPage:
        return StandInRelay(target, display);
    case Form::UnreadablePointer: {
        uint8_t* const nowhere = stand_in::NewPage(false);
        if (!nowhere)
            return stand_in::Failed;
        IndirectJump(code, Address(nowhere));
        return Address(nowhere);
    }
    case Form::NoModule: {
        uint8_t* const page = stand_in::NewPage(true);
        if (!page)
            return stand_in::Failed;
        page[0] = 0xC3;  // ret
        Branch(code, 0xE9, Address(page));
        return Address(page);
    }
    case Form::RelayLoop: {
        uint8_t* const page = stand_in::NewPage(true);
        if (!page)
            return stand_in::Failed;
        page[0] = 0xEB;
        page[1] = 0xFE;  // back 2: to itself
        Branch(code, 0xE9, Address(page));
        return Address(page);
    }
    case Form::IntoTheHost:
        Branch(code, 0xE9, target + 0x20);
        return 0;
    }
    // Reached only with a value outside the enumeration, since every case returns.
    return stand_in::Failed;
}
