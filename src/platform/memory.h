// The three services code patching needs from the operating system. Each
// reports failure, so an unusable target becomes a start-up error instead of
// a write through a bad page.
#pragma once

#include "platform/abi.h"

#include <cstddef>
#include <cstdint>

// Makes `size` bytes at `address` writable and executable, for the rest of the
// process (the previous protection is not put back). True when the bytes can
// be written afterwards, also when the system refused the change because they
// were writable already.
bool MakeCodeWritable(void* address, std::size_t size);

// The system's page size in bytes; 0 if it cannot be learnt.
int32_t QuerySystemPageSize();

// Fresh readable, writable and executable pages of at least `size` bytes,
// never given back; null on failure.
void* AllocateExecutablePages(std::size_t size);

// The three services as code patching reaches them: the routines above,
// through one table of the module's own. It is the one seam for the system's
// memory: a unit test swaps its entries directly, a test of the loaded module
// through the probe, to make any of them refuse. Constant-initialised, so it
// is ready before the first static constructor.
struct MemoryServices {
    bool (*makeCodeWritable)(void* address, std::size_t size);
    int32_t (*querySystemPageSize)();
    void* (*allocateExecutablePages)(std::size_t size);
};

extern MemoryServices ModuleMemory FLIPRINGS_HIDDEN;
