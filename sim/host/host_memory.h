// The host's address range inside a test process: the pages that hold the
// host's routines and globals, readable, writable and executable at their
// fixed addresses.
#pragma once

#include <cstdint>

namespace sim {

// Makes the pages that hold [address, address + size) usable. Throws
// std::runtime_error with a message that names the address when the range is
// not available in this process.
void MapHostRange(uint32_t address, uint32_t size);

}  // namespace sim
