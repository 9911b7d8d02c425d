// A built module, loaded by the system's loader, its exports found by name
// and Init called as the mod loader calls it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace sim {

class Loader;

// A built module, loaded where it stands or from a copy in a folder. A fresh
// copy starts with the module's statics as loaded, so each test (and each
// run of the preview) gets one.
class Module {
public:
    // How the system's loader is asked for the module, whose start-up code
    // (DllMain, static constructors) runs then: by default directly. A
    // caller that guards that code runs `load` its own way and answers what
    // became of it: empty when it came back (a failure is then thrown by
    // `load` itself), otherwise why not ("it did not return from ...").
    using LoadCall = std::function<std::string(const std::function<void()>& load)>;

    // `fileName` is looked up beside the running program (a path is used as
    // it is) and copied to `folder`.
    Module(const std::filesystem::path& fileName, const std::filesystem::path& folder, const LoadCall& loadCall = {});
    // Loads `file` where it stands: an installed mod's module, or the
    // package's own DLL for the benchmark.
    explicit Module(const std::filesystem::path& file);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    void* Symbol(const char* name) const;
    // Calls the exported Init as the loader does (cdecl, two arguments).
    void Init(const std::string& modFolder, const Loader& loader) const;
    void Init(const char* modFolder, const void* services) const;

    // The folder of the running program.
    static std::filesystem::path BinaryFolder();
    static const char* ShippedName();  // fliprings.dll / libfliprings.so

private:
    // Loads `file`; a failure names `shown`, the file the user knows.
    void Load(const std::filesystem::path& shown);

    void* handle = nullptr;
    std::filesystem::path file;
};

}  // namespace sim
