#include "hooks/redirection_chain.h"

#include "hooks/jump_hook.h"
#include "hooks/register_argument_hook.h"
#include "platform/memory.h"
#include "platform/modules.h"

#include <cstring>

namespace {

constexpr uint8_t ShortJump = 0xEB;
constexpr uint8_t Indirect = 0xFF;
constexpr uint8_t IndirectJumpMemory = 0x25;  // ModRM of jmp [abs32]
constexpr uint8_t PushImmediate = 0x68;

struct Hop {
    enum Kind : uint8_t { None, Branch, ShortBranch, Unreadable } kind = None;
    uintptr_t to = 0;
};

bool Read(uintptr_t at, void* into, std::size_t size)
{
    return ModuleMemory.readMemory(reinterpret_cast<const void*>(at), into, size);
}

uint32_t Word(const uint8_t* bytes)
{
    uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

uintptr_t RelativeTo(uintptr_t at, std::size_t length, uint32_t displacement)
{
    return static_cast<uint32_t>(at + length + displacement);
}

// The bytes at `at`, as many of the eight as can be read (a branch near the
// end of readable memory is shorter than that); 0 when none can.
std::size_t ReadCode(uintptr_t at, uint8_t (&code)[8])
{
    for (const std::size_t size : {std::size_t{8}, std::size_t{6}, std::size_t{5}, std::size_t{2}})
        if (Read(at, code, size))
            return size;
    return 0;
}

// One instruction's worth: the branch that stands at `at`, if any.
Hop DecodeHop(uintptr_t at, bool callSite, bool relay)
{
    uint8_t code[8];
    const std::size_t length = ReadCode(at, code);
    if (length < 2)
        return {};
    if (code[0] == ShortJump)
        return {Hop::ShortBranch, static_cast<uint32_t>(at + 2 + static_cast<int8_t>(code[1]))};
    if (length >= 6 && code[0] == Indirect && code[1] == IndirectJumpMemory) {
        uint32_t destination;
        if (!Read(Word(code + 2), &destination, sizeof destination))
            return {Hop::Unreadable, Word(code + 2)};
        return {Hop::Branch, destination};
    }
    if (length < 5)
        return {};
    if (code[0] == BranchJump || (callSite && code[0] == BranchCall))
        return {Hop::Branch, RelativeTo(at, 5, Word(code + 1))};
    if (length >= 6 && code[0] == PushImmediate && code[5] == stub_code::Ret)
        return {Hop::Branch, Word(code + 1)};
    // A fliprings entry stub (push esi; call; pop esi; ret) leads on to the
    // copy whose replacement it calls.
    if (relay && length == 8 && code[0] == stub_code::PushEsi && code[1] == BranchCall &&
        code[6] == stub_code::PopEsi && code[7] == stub_code::Ret)
        return {Hop::Branch, RelativeTo(at + 1, 5, Word(code + 2))};
    return {};
}

Chain EndingAt(uintptr_t at)
{
    const uintptr_t module = ModuleHolding(at);
    if (module == 0)
        return {ChainEnd::NoModule, at, 0};
    return {CarriesFlipringsSignature(module) ? ChainEnd::Fliprings : ChainEnd::Module, at, module};
}

}  // namespace

Chain FollowRedirection(uintptr_t target, bool callSite)
{
    uintptr_t at = target;
    bool branched = false;  // a short jump alone stays within the routine
    for (int hop = 0; hop < MaxChainHops; ++hop) {
        // Beyond the target itself, only relay code is followed: memory of
        // no module, or the game's own bytes that a short jump reached.
        const Hop next = DecodeHop(at, callSite && hop == 0, hop > 0);
        if (next.kind == Hop::None)
            break;
        if (next.kind == Hop::Unreadable)
            return {ChainEnd::UnreadablePointer, next.to, 0};
        at = next.to;
        if (next.kind == Hop::ShortBranch)
            continue;
        branched = true;
        if (InHostImage(at))
            return {ChainEnd::HostCode, at, 0};
        if (ModuleHolding(at) != 0)
            break;
    }
    if (!branched)
        return {};
    return EndingAt(at);
}
