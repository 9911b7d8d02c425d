// Addresses and words as the host's constants are written: 0x0044F6B0.
#pragma once

#include <cstdint>
#include <string>

namespace base {

std::string Hex(uint32_t value);

}  // namespace base
