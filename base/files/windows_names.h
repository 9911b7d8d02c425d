// Names that Windows will not open as written, whatever system the tools
// run on (the game runs on Windows, and the same folder must say the same
// on Linux): the names it keeps for devices (CON, PRN, AUX, NUL, COM1 to
// COM9, LPT1 to LPT9, with any extension: CON.png opens the console), and
// names ending in a dot or a blank, which it takes off (ring.png. opens
// ring.png).
#pragma once

#include <string>

namespace base {

// Why Windows cannot open the file or folder `name` (one name, no path):
// "is a name Windows keeps for a device", "ends in a dot, which Windows
// takes off a name", "ends in a blank, ..."; empty when it can.
std::string WindowsNameFault(const std::string& name);

// `name` with its fault in a sentence a modder can act on, "CON.png is a
// name Windows keeps for a device: rename it"; empty when it has none.
std::string WindowsNameWord(const std::string& name);

}  // namespace base
