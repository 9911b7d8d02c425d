// A modder's build that goes wrong at start-up: its Init faults, or, when
// the mod folder holds a file named "hang", never returns. The live
// window's tests put it in a mod folder as fliprings.dll.
#include <windows.h>

#include <string>

extern "C" __declspec(dllexport) const unsigned char SADXModInfo[40] = {25};

extern "C" __declspec(dllexport) void Init(const char* modFolder, const void*)
{
    const std::string hang = std::string(modFolder ? modFolder : "") + "\\hang";
    if (GetFileAttributesA(hang.c_str()) != INVALID_FILE_ATTRIBUTES)
        for (;;)
            Sleep(50);
    *static_cast<volatile int*>(nullptr) = 1;
}
