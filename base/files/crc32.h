// The CRC-32 a zip file keeps of each entry (the polynomial 0xEDB88320,
// reflected, as PNG and zip use it).
#pragma once

#include <cstdint>
#include <string_view>

namespace base {

std::uint32_t Crc32(std::string_view bytes);

}  // namespace base
