// Bytes as a user can read them in a console: a name or a line in a
// message shows every byte, the unprintable ones as escapes.
#pragma once

#include <string>

namespace base {

// Control bytes and bytes of 0x80 and above as escapes (\n, \t, \xEF).
std::string Show(const std::string& bytes);
// The same, cut to its first 40 bytes: a name in a message.
std::string ShowShort(const std::string& bytes);

}  // namespace base
