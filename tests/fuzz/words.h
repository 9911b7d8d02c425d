// What the fuzz targets ask of a reason given to a user.
#pragma once

#include <string>

namespace fuzz {

// Empty when `reason` is words a user can read: not empty, on one line, of
// printable characters, with a letter in it; else what is wrong with it.
inline std::string WordsProblem(const std::string& reason)
{
    if (reason.empty())
        return "is empty";
    bool letter = false;
    for (const char c : reason) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return "\"" + reason + "\" holds a control byte";
        letter = letter || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    if (!letter || reason.find("()") != std::string::npos)
        return "\"" + reason + "\" says nothing";
    return {};
}

}  // namespace fuzz
