// Executable memory for the hook tests: pages to lay host-like routines out
// in, pages at fixed addresses in the host's range, and addresses whose bytes
// cannot be made writable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace code_memory {

inline constexpr std::size_t Page = 4096;

// One fresh readable, writable, executable page (from the module's own memory
// layer); fails the current test if none can be had.
uint8_t* NewCodePage();

// Read and execute only, so any write to it faults.
void MakeReadOnly(void* address, std::size_t size);

// The readable, writable, executable pages at `pageAddress` in the host's
// range (0x00400000 to 0x03E00000), which the test binaries keep free. Like
// the host's code, they are image pages on Windows.
uint8_t* HostPage(uintptr_t pageAddress, std::size_t size = 4096);

// One fresh readable, writable, executable page whose next page cannot be
// read at all: bytes at its end are the last readable ones.
uint8_t* PageBeforeUnreadable();

// The first address past the game's own image, as the module's lookups see
// it: the launcher's image on Windows, the host's fixed range on Linux.
uintptr_t GameImageEnd();

struct UnwritableTarget {
    std::string name;
    uintptr_t address;
    bool readable;  // its bytes can be read, so a test can see they stayed
};

// Addresses whose five bytes cannot be made writable: no memory at all, and
// where the platform offers one, a readable page that refuses the change.
std::vector<UnwritableTarget> UnwritableTargets();

// Host-like routines, byte for byte.
inline uint8_t* Emit(uint8_t* at, std::initializer_list<uint8_t> bytes)
{
    for (uint8_t byte : bytes)
        *at++ = byte;
    return at;
}

inline uint8_t* Emit32(uint8_t* at, uint32_t value)
{
    std::memcpy(at, &value, sizeof value);
    return at + sizeof value;
}

inline uint32_t Address32(const void* address)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
}

// mov eax, value; ret
inline void EmitReturnConstant(uint8_t* at, uint32_t value)
{
    at = Emit(at, {0xB8});
    at = Emit32(at, value);
    Emit(at, {0xC3});
}

// mov eax, destination; jmp eax. A host routine whose body is a routine of the
// test, with the caller's stack and ECX/EDX untouched.
inline void EmitTailJump(uint8_t* at, const void* destination)
{
    at = Emit(at, {0xB8});
    at = Emit32(at, Address32(destination));
    Emit(at, {0xFF, 0xE0});
}

inline std::vector<uint8_t> Bytes(const void* at, std::size_t count)
{
    const uint8_t* begin = static_cast<const uint8_t*>(at);
    return std::vector<uint8_t>(begin, begin + count);
}

inline uint32_t Read32(const void* at)
{
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace code_memory
