// The services code patching needs from the operating system. Each reports
// failure, so an unusable target becomes a start-up error instead of a write
// through a bad page, and a bad pointer met while looking at a target is a
// finding instead of a fault.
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

// Copies `size` bytes at `address` into `into` when every one of them lies
// in memory that may be read; false, copying nothing, otherwise. Looking at
// another mod's redirection follows pointers that may lead anywhere.
bool ReadMemory(const void* address, void* into, std::size_t size);

// The services as code patching reaches them: the routines above,
// through one table of the module's own. It is the one seam for the system's
// memory: a unit test swaps its entries directly, a test of the loaded module
// through the probe, to make any of them refuse. Constant-initialised, so it
// is ready before the first static constructor.
struct MemoryServices {
    bool (*makeCodeWritable)(void* address, std::size_t size);
    int32_t (*querySystemPageSize)();
    void* (*allocateExecutablePages)(std::size_t size);
    bool (*readMemory)(const void* address, void* into, std::size_t size);
};

extern MemoryServices ModuleMemory FLIPRINGS_HIDDEN;
