// The module loaded by the dynamic linker.
#include "sim/loader/module.h"

#include "base/files/narrow_path.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace sim {

namespace {

std::string LoadFailure(const std::filesystem::path& loaded)
{
    // dlerror forgets its message once read, so it is called a single time and the answer kept.
    const char* said = dlerror();
    std::string reason = said ? said : "the system gave no reason";
    // The system's words start with the path it loaded: the copy's.
    const std::string prefix = loaded.native() + ": ";
    // A reason shorter than the prefix compares unequal and stays whole.
    if (reason.compare(0, prefix.size(), prefix) == 0)
        reason.erase(0, prefix.size());
    return reason;
}

}  // namespace

std::filesystem::path Module::BinaryFolder()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0)
        throw std::runtime_error("cannot find the test binary");
    // readlink writes no terminating NUL, so the returned length bounds the text.
    return std::filesystem::path(std::string(buffer, static_cast<size_t>(length))).parent_path();
}

const char* Module::ShippedName()
{
    return "libfliprings.so";
}

void Module::Load(const std::filesystem::path& shown)
{
    // RTLD_NOW resolves every function at load, so a missing one fails here, with a reason,
    // instead of at its first call. RTLD_LOCAL keeps the module's symbols from resolving those of
    // modules loaded later.
    handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error("cannot load " + base::NarrowName(shown) + ": " + LoadFailure(file));
}

Module::~Module()
{
    dlclose(handle);
}

void* Module::Symbol(const char* name) const
{
    return dlsym(handle, name);
}

}  // namespace sim
