/*
 * Tells whether Windows would refuse or alter a single file name, by looking at the text alone and
 * never at the disk. WindowsNameFault gives the reason, and WindowsNameWord builds a full sentence
 * on it.
 */
#include "base/files/windows_names.h"

#include "base/text/fold.h"

namespace base {
namespace {

// The part Windows compares with its device names: up to the first dot,
// blanks before it left out ("con .png" is CON too).
std::string DeviceStem(const std::string& name)
{
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    return FoldCase(stem);
}

bool IsDeviceName(const std::string& stem)
{
    for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"})
        if (stem == device)
            return true;
    // com1 to com9 and lpt1 to lpt9 match; com0 and com10 do not.
    return stem.size() == 4 && (stem.rfind("com", 0) == 0 || stem.rfind("lpt", 0) == 0) && stem[3] >= '1' &&
           stem[3] <= '9';
}

}  // namespace

std::string WindowsNameFault(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return {};
    // Tested first, so "con." is reported as a device and not for its dot.
    if (IsDeviceName(DeviceStem(name)))
        return "is a name Windows keeps for a device";
    if (name.back() == '.')
        return "ends in a dot, which Windows takes off a name";
    if (name.back() == ' ')
        return "ends in a blank, which Windows takes off a name";
    return {};
}

std::string WindowsNameWord(const std::string& name)
{
    const std::string fault = WindowsNameFault(name);
    if (fault.empty())
        return {};
    // Only the device fault begins with "is "; the other names are quoted so their last dot or
    // blank can be seen.
    const bool device = fault.rfind("is ", 0) == 0;
    return (device ? name : "\"" + name + "\"") + " " + fault + ", so Windows programs cannot open it: rename it";
}

}  // namespace base
