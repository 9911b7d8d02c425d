// Redirecting a host routine that takes its argument in ESI to an ordinary
// routine of one stack argument, through a stub that pushes ESI and calls it.
#pragma once

#include "hooks/jump_hook.h"
#include "hooks/stub_pool.h"
#include "platform/abi.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

// The stubs' machine code, around their branches.
namespace stub_code {
inline constexpr uint8_t PushEsi = 0x56;
inline constexpr uint8_t PopEsi = 0x5E;
inline constexpr uint8_t Ret = 0xC3;
inline constexpr uint8_t LoadEsiFromArgument[4] = {0x8B, 0x74, 0x24, 0x08};  // mov esi, [esp+8]
inline constexpr int32_t EntryStubSize = 8;
inline constexpr int32_t CallThunkSize = 12;
}  // namespace stub_code

template <uintptr_t Target>
class RegisterArgumentHook {
public:
    static constexpr uintptr_t TargetAddress = Target;

    using Replacement = void(HOST_CDECL*)(void*);

    // Runs at load time. A pool that cannot give a page must not stop the
    // load: the thunk is then built, or the error raised, by Install.
    RegisterArgumentHook()
    {
        static_assert(offsetof(RegisterArgumentHook, hooked) == 0 &&
                      offsetof(RegisterArgumentHook, savedCode) == 1 &&
                      offsetof(RegisterArgumentHook, callThunk) == 8 && sizeof(RegisterArgumentHook) == 12);
        try {
            BuildCallThunk();
        } catch (...) {
            callThunk = nullptr;
        }
    }
    RegisterArgumentHook(const RegisterArgumentHook&) = delete;
    RegisterArgumentHook& operator=(const RegisterArgumentHook&) = delete;

    // `replacement` gets the value the host passes in ESI as its one stack
    // argument. Raises "Attempted to hook already hooked function!" on a
    // second call, before anything is allocated or written.
    void Install(Replacement replacement)
    {
        if (hooked)
            throw std::runtime_error("Attempted to hook already hooked function!");
        if (!replacement)
            throw std::invalid_argument("No replacement routine given for the hook at " + CodeAddressText(Target));
        // Every check that can fail comes before the record or the target
        // changes, so a refused Install leaves both as they were.
        RequireWritableCode(Target);
        uint8_t* stub = nullptr;
        try {
            if (!callThunk)
                BuildCallThunk();
            stub = static_cast<uint8_t*>(Stubs.Allocate(stub_code::EntryStubSize));
            // The branch first: its check covers the block's page, so a page
            // that cannot be written gets nothing.
            WriteBranch(reinterpret_cast<uintptr_t>(stub + 1), BranchCall, reinterpret_cast<uintptr_t>(replacement));
            stub[0] = stub_code::PushEsi;
            stub[6] = stub_code::PopEsi;
            stub[7] = stub_code::Ret;
        } catch (const std::runtime_error& error) {
            // The pool's own messages name no hook.
            throw std::runtime_error(std::string(error.what()) + " for the hook at " + CodeAddressText(Target));
        }

        std::memcpy(savedCode, reinterpret_cast<const void*>(Target), BranchSize);
        // A target that is itself a call gets the stub as its callee instead,
        // and the host's code carries on after it.
        const uint8_t opcode = savedCode[0] == BranchCall ? BranchCall : BranchJump;
        WriteBranch(Target, opcode, reinterpret_cast<uintptr_t>(stub));
        hooked = 1;
    }

    template <typename T>
    void Install(void(HOST_CDECL* replacement)(T*))
    {
        Install(reinterpret_cast<Replacement>(replacement));
    }

    bool Hooked() const { return hooked != 0; }
    const uint8_t* SavedCode() const { return savedCode; }
    // A routine of one stack argument, removed by the caller, that runs the
    // code at the target with that argument in ESI; null until built.
    const void* CallThunk() const { return callThunk; }

private:
    void BuildCallThunk()
    {
        uint8_t* const thunk = static_cast<uint8_t*>(Stubs.Allocate(stub_code::CallThunkSize));
        // The branch first, as in Install.
        WriteBranch(reinterpret_cast<uintptr_t>(thunk + 5), BranchCall, Target);
        thunk[0] = stub_code::PushEsi;
        std::memcpy(thunk + 1, stub_code::LoadEsiFromArgument, sizeof stub_code::LoadEsiFromArgument);
        thunk[10] = stub_code::PopEsi;
        thunk[11] = stub_code::Ret;
        callThunk = thunk;
    }

    uint8_t hooked = 0;
    uint8_t savedCode[BranchSize] = {};
    void* callThunk = nullptr;
};
