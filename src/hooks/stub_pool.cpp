/*
 * Carves executable blocks off one page at a time, taking a fresh page when the current one cannot
 * hold the request.
 */
#include "hooks/stub_pool.h"

#include "platform/memory.h"

#include <stdexcept>
#include <string>

constinit StubPool Stubs;

void* StubPool::Allocate(int32_t size)
{
    if (pageSize == -1) {
        const int32_t reported = ModuleMemory.querySystemPageSize();
        if (reported <= 0 || reported % 16 != 0)
            throw std::runtime_error("Cannot learn the system's page size for code stubs");
        // Stored only once checked, so a failed query is repeated by the next call.
        pageSize = reported;
    }
    if (size < 0 || size > pageSize)
        throw std::invalid_argument("A code stub of " + std::to_string(size) +
                                    " bytes does not fit in a page of " + std::to_string(pageSize));
    if (currentPage == nullptr || currentOffset + size > pageSize) {
        void* page = ModuleMemory.allocateExecutablePages(static_cast<std::size_t>(pageSize));
        if (page == nullptr)
            throw std::runtime_error("Cannot allocate an executable page for code stubs");
        currentPage = static_cast<uint8_t*>(page);
        currentOffset = 0;
    }
    uint8_t* const block = currentPage + currentOffset;
    // Rounded up to 16: an 8-byte block at 0 moves the offset to 16, a 12-byte one then to 32.
    currentOffset = (currentOffset + size + 15) & ~15;
    return block;
}
