// The preview's own copy of the module while it plays a scene: the module
// file copied into a folder of its own in the system's temporary folder and
// loaded from there, so that every scene starts from the module's load-time
// state and the mod folder's own DLL stays free to be replaced. The folder
// is removed again once the module is unloaded.
#pragma once

#include "sim/loader/module.h"

#include <filesystem>
#include <memory>

namespace preview {

class ModuleCopy {
public:
    // `moduleFile` is a path, or a name looked up beside this program;
    // `loadCall` as sim::Module takes it. Throws std::runtime_error when
    // there is no folder to copy it to, or it cannot be copied or loaded.
    explicit ModuleCopy(const std::filesystem::path& moduleFile, const sim::Module::LoadCall& loadCall = {});
    ~ModuleCopy();
    ModuleCopy(const ModuleCopy&) = delete;
    ModuleCopy& operator=(const ModuleCopy&) = delete;

    const sim::Module& Module() const { return *module; }
    // For a copy whose Init or display routines faulted or were given up:
    // its code may still be pointed at, and its unloading would run code of
    // a start that broke off, so it stays loaded (and its folder stays) for
    // the process's life.
    void KeepLoaded() { kept = true; }
    const std::filesystem::path& Folder() const { return folder; }

private:
    std::filesystem::path folder;
    std::unique_ptr<sim::Module> module;
    bool kept = false;
};

}  // namespace preview
