// The module loaded by the Windows loader.
#include "sim/loader/module.h"

#include "base/files/narrow_path.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace sim {

namespace {

// The system's own words for `code`, without the line end; empty when it
// has none.
std::string SystemWords(DWORD code)
{
    char text[512] = "";
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof text, nullptr);
    std::string words(text, length);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.'))
        words.pop_back();
    return words;
}

// Why the system refused the module, in words a modder can act on.
std::string LoadFailure()
{
    const DWORD code = GetLastError();
    const std::string number = "system error " + std::to_string(code);
    switch (code) {
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_FILE_INVALID:
        return "it is no 32-bit Windows module (a build half written, or one for another system)";
    case ERROR_MOD_NOT_FOUND: return "a DLL it needs is missing";
    case ERROR_DLL_INIT_FAILED: return "its own start-up code failed";
    // The loader catches what the module's start-up code raises, and
    // answers this for a fault.
    case ERROR_NOACCESS:
        return "its start-up code (DllMain or a static constructor) faulted, most likely (" + number +
               ": invalid access to memory location)";
    default: {
        const std::string words = SystemWords(code);
        return words.empty() ? number : words + " (" + number + ")";
    }
    }
}

}  // namespace

std::filesystem::path Module::BinaryFolder()
{
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::filesystem::path(std::wstring(buffer, length)).parent_path();
}

const char* Module::ShippedName()
{
    return "fliprings.dll";
}

void Module::Load(const std::filesystem::path& shown)
{
    handle = LoadLibraryW(file.c_str());
    if (!handle)
        throw std::runtime_error("cannot load " + base::NarrowName(shown) + ": " + LoadFailure());
}

Module::~Module()
{
    FreeLibrary(static_cast<HMODULE>(handle));
}

void* Module::Symbol(const char* name) const
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

}  // namespace sim
