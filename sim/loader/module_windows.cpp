// The module loaded by the Windows loader.
#include "sim/loader/module.h"

#include "base/files/narrow_path.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace sim {

namespace {

// Why the system refused the module, in words a modder can act on.
std::string LoadFailure()
{
    const DWORD code = GetLastError();
    switch (code) {
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_FILE_INVALID:
        return "it is no 32-bit Windows module (a build half written, or one for another system)";
    case ERROR_MOD_NOT_FOUND: return "a DLL it needs is missing";
    case ERROR_DLL_INIT_FAILED: return "its own start-up code failed";
    default: return "system error " + std::to_string(code);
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
