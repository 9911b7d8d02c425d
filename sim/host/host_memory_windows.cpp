// Under Wine the host launcher image reserves the host's range with one big
// uninitialised section (sim/launcher); here its pages are made executable.
#include "base/text/hex.h"
#include "sim/host/host_memory.h"

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace sim {

namespace {

constexpr uint32_t ReservedStart = 0x00403000;
constexpr uint32_t ReservedEnd = 0x03E03000;

}  // namespace

void MapHostRange(uint32_t address, uint32_t size)
{
    const uint32_t end = address + (size ? size : 1);
    const HMODULE image = GetModuleHandleW(nullptr);
    if (address < ReservedStart || end > ReservedEnd)
        throw std::runtime_error("simulated host: " + base::Hex(address) + " lies outside the host range");
    // Checked page by page: earlier protection changes split the section's
    // region at page boundaries.
    for (uint32_t page = address & ~0xFFFu; page < end; page += 0x1000) {
        MEMORY_BASIC_INFORMATION info{};
        if (VirtualQuery(reinterpret_cast<void*>(static_cast<uintptr_t>(page)), &info, sizeof info) == 0 ||
            info.State != MEM_COMMIT || info.AllocationBase != image)
            throw std::runtime_error("simulated host: " + base::Hex(page) +
                                     " is not inside the host range that the host launcher reserves"
                                     " (run the tests through the host launcher image)");
    }
    void* start = reinterpret_cast<void*>(static_cast<uintptr_t>(address));
    DWORD previous = 0;
    if (!VirtualProtect(start, end - address, PAGE_EXECUTE_READWRITE, &previous) &&
        !VirtualProtect(start, end - address, PAGE_EXECUTE_WRITECOPY, &previous))
        throw std::runtime_error("simulated host: cannot make the host range at " + base::Hex(address) +
                                 " executable (error " + std::to_string(GetLastError()) + ")");
}

}  // namespace sim
