/*
 * Formats a 32-bit value in upper-case hex, padded to eight digits.
 */
#include "base/text/hex.h"

#include <cstdio>

namespace base {

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

}  // namespace base
