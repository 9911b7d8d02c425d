// Calls a routine the way the host does, and checks that it behaved: the
// callee-saved registers are preset to sentinels (ESI to a given value), ECX
// and EDX to given values, and the stack is aligned to 4 bytes only at entry,
// since the host's compiler never aligns it to 16.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace sim {

struct GuardedCallResult {
    uint32_t eax;          // result register as the callee left it (AL for yes/no)
    uint32_t esiAfter;     // ESI after the call
    bool calleeSavedKept;  // EBX, ESI, EDI, EBP equal to what they were set to before the call
    int32_t stackDelta;    // bytes the callee removed from the stack (0 for cdecl, 4*n for callee-cleans)
};

// What the assembly caller reads and fills in; one per call, on the C++ side.
struct GuardedCallBlock {
    uint32_t target;
    const uint32_t* stackArgs;
    uint32_t stackArgCount;
    uint32_t esi;
    uint32_t ecx;
    uint32_t edx;
    uint32_t eax;       // out
    uint32_t esiAfter;  // out
    uint32_t kept;      // out: 1 when EBX, ESI, EDI and EBP came back as set
    int32_t stackDelta; // out
};

// The values EBX, EDI and EBP hold while the callee runs.
inline constexpr uint32_t SentinelEbx = 0xB0B1B2B3;
inline constexpr uint32_t SentinelEdi = 0xD0D1D2D3;
inline constexpr uint32_t SentinelEbp = 0xE0E1E2E3;

extern "C" void sim_guarded_call(GuardedCallBlock* block);

// Calls `target` with the 32-bit stack arguments given (first lowest).
inline GuardedCallResult GuardedCall(uintptr_t target, std::initializer_list<uint32_t> stackArgs,
                                     uint32_t esi = 0x5E5E5E5E, uint32_t ecx = 0, uint32_t edx = 0)
{
    GuardedCallBlock block{static_cast<uint32_t>(target),
                           stackArgs.begin(),
                           static_cast<uint32_t>(stackArgs.size()),
                           esi, ecx, edx, 0, 0, 0, 0};
    sim_guarded_call(&block);
    return GuardedCallResult{block.eax, block.esiAfter, block.kept == 1, block.stackDelta};
}

inline uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float BitsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace sim
