/*
 * Loads a built module into the running process, looks up its exports and calls its Init, on
 * Windows and on systems with dlopen. One constructor copies the binary into a given folder and
 * loads the copy, the other loads a file where it stands. Both end in Load, which throws when the
 * system refuses the file, so a constructor that finishes leaves an open handle for Symbol and
 * Init to use and for the destructor to release.
 */
#include "sim/loader/loader.h"

#include "base/files/narrow_path.h"
#include "src/platform/abi.h"

#include <stdexcept>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>
#endif

namespace sim {

using InitFn = void(HOST_CDECL*)(const char*, const void*);

std::filesystem::path Module::BinaryFolder()
{
#if defined(_WIN32)
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::filesystem::path(std::wstring(buffer, length)).parent_path();
#else
    char buffer[PATH_MAX];
    // readlink writes no terminating NUL, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0)
        throw std::runtime_error("cannot find the test binary");
    return std::filesystem::path(std::string(buffer, static_cast<size_t>(length))).parent_path();
#endif
}

const char* Module::ShippedName()
{
#if defined(_WIN32)
    return "fliprings.dll";
#else
    return "libfliprings.so";
#endif
}

const char* Module::ProbeName()
{
#if defined(_WIN32)
    return "fliprings_probe.dll";
#else
    return "libfliprings_probe.so";
#endif
}

Module::Module(const std::filesystem::path& fileName, const std::filesystem::path& folder)
{
    // A name is looked up beside the binary; a path is taken as it is.
    const std::filesystem::path source = BinaryFolder() / fileName;
    // Only the last part of the name is kept, so a source given as a longer path still lands
    // directly in the folder.
    file = folder / source.filename();
    // The words name the file the user has, not the copy: a copy's path in
    // the temporary folder tells a modder nothing.
    std::error_code error;
    if (!std::filesystem::copy_file(source, file, std::filesystem::copy_options::overwrite_existing, error))
        throw std::runtime_error("cannot read " + base::NarrowName(source) + ": " + error.message());
    // Load opens the copy, which file names; source goes along for the error message alone.
    Load(source);
}

Module::Module(const std::filesystem::path& moduleFile) : file(moduleFile)
{
    Load(file);
}

namespace {

#if defined(_WIN32)
// Why the system refused the module, in words a modder can act on.
std::string LoadFailure(const std::filesystem::path&)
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
#else
std::string LoadFailure(const std::filesystem::path& loaded)
{
    // Reading dlerror also clears it, so it is called once and the answer kept; it is null when no
    // error is pending.
    const char* said = dlerror();
    std::string reason = said ? said : "the system gave no reason";
    // The system's words start with the path it loaded: the copy's.
    const std::string prefix = loaded.string() + ": ";
    // With "/tmp/a.so" loaded, "/tmp/a.so: bad header" becomes "bad header". A reason that does
    // not start with the prefix, or is shorter than it, stays whole.
    if (reason.compare(0, prefix.size(), prefix) == 0)
        reason.erase(0, prefix.size());
    return reason;
}
#endif

}  // namespace

void Module::Load(const std::filesystem::path& shown)
{
#if defined(_WIN32)
    handle = LoadLibraryW(file.c_str());
#else
    // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
    // keeps the module's symbols from resolving references in libraries loaded later.
    handle = dlopen(file.string().c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    if (!handle)
        throw std::runtime_error("cannot load " + base::NarrowName(shown) + ": " + LoadFailure(file));
}

Module::~Module()
{
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

// The result is null for a name the module does not export; Init turns that into an exception,
// other callers must check for themselves.
void* Module::Symbol(const char* name) const
{
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}

void Module::Init(const char* modFolder, const void* services) const
{
    auto init = reinterpret_cast<InitFn>(Symbol("Init"));
    if (!init)
        throw std::runtime_error("the module exports no Init");
    init(modFolder, services);
}

void Module::Init(const std::string& modFolder, const Loader& loader) const
{
    Init(modFolder.c_str(), loader.Services());
}

}  // namespace sim
