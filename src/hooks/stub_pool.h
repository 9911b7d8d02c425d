// Executable memory for the small code stubs written at run time. Pages are
// never given back; a page that cannot hold a request is left behind.
#pragma once

#include <cstddef>
#include <cstdint>

class StubPool {
public:
    // A block of `size` bytes (0 to one page) of readable, writable and
    // executable memory, aligned to 16. Raises std::runtime_error when the
    // page size cannot be learnt or no page can be had; the pool is then as
    // it was. The system is asked through the module's memory services
    // (ModuleMemory), which a test may make refuse.
    void* Allocate(int32_t size);

    int32_t PageSize() const { return pageSize; }
    int32_t CurrentOffset() const { return currentOffset; }
    const uint8_t* CurrentPage() const { return currentPage; }

private:
    int32_t pageSize = -1;       // asked of the system once, on first use
    int32_t currentOffset = 0;   // a multiple of 16 between allocations
    uint8_t* currentPage = nullptr;
};

static_assert(sizeof(StubPool) == 12);

// The module's one pool. Constant-initialised, so it is ready before any
// static constructor asks it for a block.
extern StubPool Stubs;
