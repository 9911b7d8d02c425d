/*
 * Gets fresh pages from VirtualAlloc and opens code for writing with VirtualProtect.
 */
#include "tests/stand_in_mod/pages.h"

#include <windows.h>

namespace stand_in {

uint8_t* NewPage(bool readable)
{
    // Reserved and never committed: any read of it fails.
    if (!readable)
        return static_cast<uint8_t*>(VirtualAlloc(nullptr, 0x10000, MEM_RESERVE, PAGE_NOACCESS));
    return static_cast<uint8_t*>(VirtualAlloc(nullptr, 0x1000, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE));
}

bool MakeWritable(uint32_t address, std::size_t size)
{
    // VirtualProtect fails without a place for the old protection, so it is received here though
    // nothing reads it.
    DWORD previous = 0;
    return VirtualProtect(reinterpret_cast<void*>(static_cast<uintptr_t>(address)), size, PAGE_EXECUTE_READWRITE,
                          &previous) != 0;
}

}  // namespace stand_in
