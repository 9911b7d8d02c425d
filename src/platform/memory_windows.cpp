#include "platform/memory.h"

#include <windows.h>

#include <cstring>

namespace {

bool ProtectionAllowsWrite(DWORD protection)
{
    if (protection & (PAGE_GUARD | PAGE_NOACCESS))
        return false;
    return (protection & (PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE |
                          PAGE_EXECUTE_WRITECOPY)) != 0;
}

bool ProtectionAllowsRead(DWORD protection)
{
    if (protection & (PAGE_GUARD | PAGE_NOACCESS))
        return false;
    return (protection & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                          PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)) != 0;
}

// Every byte of the range lies in committed memory whose protection passes.
bool BytesAllow(uintptr_t start, std::size_t size, bool (*allows)(DWORD protection))
{
    const uintptr_t end = start + size;
    uintptr_t at = start;
    while (at < end) {
        MEMORY_BASIC_INFORMATION region;
        if (VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region) == 0)
            return false;
        if (region.State != MEM_COMMIT || !allows(region.Protect))
            return false;
        const uintptr_t regionEnd = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
        if (regionEnd <= at)
            return false;
        at = regionEnd;
    }
    return true;
}

}  // namespace

bool MakeCodeWritable(void* address, std::size_t size)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(address);
    if (size == 0 || start + size < start)
        return false;
    // Write-copy keeps a shared image page private to this process once
    // written. Pages from VirtualAlloc refuse it, but those are writable.
    DWORD previous = 0;
    if (VirtualProtect(address, size, PAGE_EXECUTE_WRITECOPY, &previous))
        return true;
    return BytesAllow(start, size, &ProtectionAllowsWrite);
}

bool ReadMemory(const void* address, void* into, std::size_t size)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(address);
    if (size == 0 || start + size < start || !BytesAllow(start, size, &ProtectionAllowsRead))
        return false;
    std::memcpy(into, address, size);
    return true;
}

int32_t QuerySystemPageSize()
{
    SYSTEM_INFO info;
    GetNativeSystemInfo(&info);
    return static_cast<int32_t>(info.dwPageSize);
}

void* AllocateExecutablePages(std::size_t size)
{
    if (size == 0)
        return nullptr;
    return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE);
}
