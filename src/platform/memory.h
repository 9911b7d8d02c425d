// The three services code patching needs from the operating system. Each
// reports failure, so an unusable target becomes a start-up error instead of
// a write through a bad page.
#pragma once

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
