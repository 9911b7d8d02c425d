/*
 * Formats a host call as one line of text, the routine's argument letters choosing how each 32-bit
 * word is printed.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "sim/host/host.h"

#include "base/text/hex.h"

namespace sim {

std::string Describe(const HostEvent& event)
{
    return Describe(event.call, event.args);
}

std::string Describe(HostCall call, const std::vector<uint32_t>& args)
{
    const HostRoutine& routine = RoutineOf(call);
    std::string line = routine.name;
    line += '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i != 0)
            line += ", ";
        // Words past the last argument letter fall back to hex, so a list longer than the routine
        // declares is still printed in full, not read past the letters.
        const char kind = i < std::strlen(routine.arguments) ? routine.arguments[i] : 'x';
        char text[32];
        if (kind == 'f')
            std::snprintf(text, sizeof text, "%.9g", static_cast<double>(BitsFloat(args[i])));
        else if (kind == 'i')
            std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<int32_t>(args[i])));
        line += kind == 'f' || kind == 'i' ? std::string(text) : base::Hex(args[i]);
    }
    line += ')';
    return line;
}

}  // namespace sim
