// The module's copy and its Init, alike on both platforms; loading, the
// lookups and the names are the platform's (module_windows.cpp,
// module_posix.cpp).
#include "sim/loader/module.h"

#include "base/files/narrow_path.h"
#include "sim/loader/loader.h"
#include "src/platform/abi.h"

#include <stdexcept>
#include <string>
#include <system_error>

namespace sim {

using InitFn = void(HOST_CDECL*)(const char*, const void*);

Module::Module(const std::filesystem::path& fileName, const std::filesystem::path& folder, const LoadCall& loadCall)
{
    // A name is looked up beside the binary; a path is taken as it is.
    const std::filesystem::path source = BinaryFolder() / fileName;
    file = folder / source.filename();
    // The words name the file the user has, not the copy: a copy's path in
    // the temporary folder tells a modder nothing.
    std::error_code error;
    if (!std::filesystem::copy_file(source, file, std::filesystem::copy_options::overwrite_existing, error))
        throw std::runtime_error("cannot read " + base::NarrowName(source) + ": " + error.message());
    if (!loadCall) {
        Load(source);
        return;
    }
    const std::string failure = loadCall([&] { Load(source); });
    if (!failure.empty())
        throw std::runtime_error("cannot load " + base::NarrowName(source) + ": " + failure);
}

Module::Module(const std::filesystem::path& moduleFile) : file(moduleFile)
{
    Load(file);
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
