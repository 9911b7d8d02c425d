/*
 * Gets fresh pages from mmap and opens code for writing with mprotect.
 */
#include "tests/stand_in_mod/pages.h"

#include <sys/mman.h>
#include <unistd.h>

namespace stand_in {

uint8_t* NewPage(bool readable)
{
    const long size = sysconf(_SC_PAGESIZE);
    void* page = mmap(nullptr, static_cast<std::size_t>(size), readable ? PROT_READ | PROT_WRITE | PROT_EXEC : PROT_NONE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return page == MAP_FAILED ? nullptr : static_cast<uint8_t*>(page);
}

bool MakeWritable(uint32_t address, std::size_t size)
{
    const uintptr_t pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // mprotect wants a page-aligned start, so the address is rounded down: with 4096-byte pages
    // 0x44F7A3 becomes 0x44F000, and the length grows by 0x7A3.
    const uintptr_t first = address & ~(pageSize - 1);
    const uintptr_t end = address + size;
    return mprotect(reinterpret_cast<void*>(first), end - first, PROT_READ | PROT_WRITE | PROT_EXEC) == 0;
}

}  // namespace stand_in
