// The system calls of the stand-in mod, per platform.
#pragma once

#include <cstddef>
#include <cstdint>

namespace stand_in {

// A fresh page of no module: readable, writable and executable, or, when
// `readable` is false, one that cannot be read at all.
uint8_t* NewPage(bool readable);

// Makes `size` bytes at `address` writable, as a mod does before it patches.
bool MakeWritable(uint32_t address, std::size_t size);

}  // namespace stand_in
