/*
 * Writes bytes as printable ASCII, with escapes for the rest. A backslash passes through as it is,
 * so the result is for reading and cannot be turned back for certain.
 */
#include "base/text/show.h"

#include <cstdio>

namespace base {

std::string Show(const std::string& bytes)
{
    std::string shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Four characters such as \xEF and the closing NUL.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string ShowShort(const std::string& bytes)
{
    constexpr std::size_t Limit = 40;
    // Cut before escaping, so no escape is split; 40 bytes may show as up to 160 characters.
    return bytes.size() <= Limit ? Show(bytes) : Show(bytes.substr(0, Limit)) + "...";
}

}  // namespace base
