/*
 * Redirects a host routine by writing a five-byte relative branch over its first bytes. Install
 * saves those bytes before WriteBranch replaces them, and a target that cannot be made writable
 * raises an error with its code unchanged.
 */
#include "hooks/jump_hook.h"

#include "platform/memory.h"

#include <cstdio>
#include <stdexcept>
#include <string>

std::string CodeAddressText(uintptr_t address)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(address));
    return text;
}

void RequireWritableCode(uintptr_t address)
{
    if (!ModuleMemory.makeCodeWritable(reinterpret_cast<void*>(address), BranchSize))
        throw std::runtime_error("Cannot make the code at " + CodeAddressText(address) + " writable");
}

void WriteBranch(uintptr_t address, uint8_t opcode, uintptr_t destination)
{
    RequireWritableCode(address);
    uint8_t* const code = reinterpret_cast<uint8_t*>(address);
    // The displacement counts from the end of the branch: from 0x1000 to 0x1100 it is 0x1100 -
    // 0x1005 = 0xFB.
    const uint32_t displacement = BranchDisplacement(address, destination);
    code[0] = opcode;
    std::memcpy(code + 1, &displacement, sizeof displacement);
}

void JumpHook::Install(const void* replacementRoutine)
{
    if (replacement != 0)
        throw std::runtime_error("Cannot apply hook to already hooked function!");
    if (!replacementRoutine)
        throw std::invalid_argument("No replacement routine given for the hook at " + CodeAddressText(target));
    // A target that cannot be written is refused before anything is read.
    RequireWritableCode(target);
    std::memcpy(savedCode, reinterpret_cast<const void*>(target), BranchSize);
    const uintptr_t destination = reinterpret_cast<uintptr_t>(replacementRoutine);
    WriteBranch(target, BranchJump, destination);
    // Set last, because a non-zero value tells CallOriginal that a branch stands at the target.
    replacement = destination;
}
