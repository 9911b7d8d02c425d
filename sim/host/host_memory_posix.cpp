// A non-PIE 32-bit executable loads at 0x08048000, which leaves the host's
// range free; each page the simulated host needs is mapped there once.
#include "base/text/hex.h"
#include "sim/host/host_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

namespace sim {

namespace {

void MapPage(uint32_t page, uint32_t pageSize)
{
    void* wanted = reinterpret_cast<void*>(static_cast<uintptr_t>(page));
    void* got = mmap(wanted, pageSize, PROT_READ | PROT_WRITE | PROT_EXEC,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (got == wanted)
        return;
    if (got == MAP_FAILED && errno == EEXIST) {
        // Already mapped in this process (by an earlier test of the same
        // run): take it over.
        if (mprotect(wanted, pageSize, PROT_READ | PROT_WRITE | PROT_EXEC) == 0)
            return;
    }
    const std::string reason = got == MAP_FAILED ? std::strerror(errno) : "mapped elsewhere (old kernel?)";
    if (got != MAP_FAILED)
        munmap(got, pageSize);
    throw std::runtime_error("simulated host: cannot map the host page at " + base::Hex(page) + ": " + reason +
                             " (the test executable must be non-PIE)");
}

}  // namespace

void MapHostRange(uint32_t address, uint32_t size)
{
    static std::set<uint32_t> mapped;
    const uint32_t pageSize = static_cast<uint32_t>(sysconf(_SC_PAGESIZE));
    const uint32_t first = address & ~(pageSize - 1);
    const uint32_t last = (address + (size ? size : 1) - 1) & ~(pageSize - 1);
    for (uint32_t page = first;; page += pageSize) {
        if (mapped.count(page) == 0) {
            MapPage(page, pageSize);
            mapped.insert(page);
        }
        if (page == last)
            break;
    }
}

}  // namespace sim
