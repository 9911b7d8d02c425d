// Redirecting a host routine: its first five bytes become a relative jump to a
// replacement in the module, and the record keeps what stood there so the
// host's own code can still be run around the redirection.
#pragma once

#include "platform/abi.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

inline constexpr uint8_t BranchJump = 0xE9;  // jmp rel32
inline constexpr uint8_t BranchCall = 0xE8;  // call rel32
inline constexpr std::size_t BranchSize = 5;

// The rel32 of a branch at `address` to `destination`, modulo 2^32.
constexpr uint32_t BranchDisplacement(uintptr_t address, uintptr_t destination)
{
    return static_cast<uint32_t>(destination) - (static_cast<uint32_t>(address) + 5u);
}

// "0x0044F7A0": how messages name a code address.
std::string CodeAddressText(uintptr_t address);

// Makes the five bytes at `address` writable for good, or raises a start-up
// error (std::runtime_error) naming the address.
void RequireWritableCode(uintptr_t address);

// Writes one 5-byte branch at `address`. Raises std::runtime_error naming the
// address if the bytes cannot be made writable; nothing is written then.
void WriteBranch(uintptr_t address, uint8_t opcode, uintptr_t destination);

struct JumpHook {
    uint8_t savedCode[BranchSize];  // the target's bytes as Install found them
    uintptr_t target;               // host routine; set where the record is defined
    uintptr_t replacement;          // 0 until Install

    // The replacement must have exactly the host routine's arguments, calling
    // convention and result: the jump enters it with the host's stack as is.
    // Raises "Cannot apply hook to already hooked function!" on a second call.
    void Install(const void* replacementRoutine);

    template <typename Fn>
        requires std::is_function_v<Fn>
    void Install(Fn* replacementRoutine)
    {
        Install(reinterpret_cast<const void*>(replacementRoutine));
    }

    // Runs the host's own code at `target`. `Fn` is the routine's function
    // type with its calling convention, e.g. void HOST_CDECL(void*, float).
    // While installed, the saved bytes stand at the target for the length of
    // the call, so a re-entry meanwhile also runs the host's code.
    template <typename Fn, typename... Args>
        requires std::is_function_v<Fn>
    auto CallOriginal(Args... args) const
    {
        // Volatile, so that the call goes through a register: a compiler
        // that sees a constant target may call it PC-relative (clang does),
        // which misses once the module is relocated.
        Fn* const volatile routine = reinterpret_cast<Fn*>(target);
        if (replacement == 0)
            return routine(args...);

        void* const code = reinterpret_cast<void*>(target);
        uint8_t branch[BranchSize];
        std::memcpy(branch, code, BranchSize);
        // Install left these bytes writable.
        std::memcpy(code, savedCode, BranchSize);
        if constexpr (std::is_void_v<std::invoke_result_t<Fn*, Args...>>) {
            routine(args...);
            std::memcpy(code, branch, BranchSize);
        } else {
            auto result = routine(args...);
            std::memcpy(code, branch, BranchSize);
            return result;
        }
    }
};

static_assert(std::is_standard_layout_v<JumpHook> && std::is_aggregate_v<JumpHook>);
static_assert(offsetof(JumpHook, savedCode) == 0 && offsetof(JumpHook, target) == 8 &&
              offsetof(JumpHook, replacement) == 12 && sizeof(JumpHook) == 16);
