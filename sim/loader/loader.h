// The simulated mod loader: its service table, a mod folder per test, and the
// module loaded by name, its exports found by name and Init called as the
// loader calls it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sim {

// What the module asked of the loader, in order.
struct LoaderCall {
    enum class Kind { ResolvePath, RegisterArchive, Trap };
    Kind kind = Kind::Trap;
    std::string path;                  // ResolvePath: the relative path asked for
    const void* entry = nullptr;       // RegisterArchive: the entry's address
    std::string archiveName;           // RegisterArchive: the name, read at the call
    const void* textureList = nullptr; // RegisterArchive: the list pointer at the call
    int slot = -1;                     // Trap: which table slot was called
};

// A service table laid out as the loader's. Only one exists at a time: the
// services are plain routines and find their loader through a static.
class Loader {
public:
    static constexpr int TableSlots = 32;
    static constexpr int RegisterArchiveSlot = 0x24 / 4;
    static constexpr int ResolvePathSlot = 0x44 / 4;

    Loader();
    ~Loader();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    const void* Services() const { return table; }

    // What ResolvePath answers; a null answer when resolveToNull is set.
    std::string resolvedPath;
    bool resolveToNull = false;
    // Run by ResolvePath once it has noted the call, before it answers.
    std::function<void()> onResolvePath;

    std::vector<LoaderCall> calls;

private:
    void* table[TableSlots];
};

// A folder laid out as a mod: the module, config.ini, system/sprite.ini.
// Removed again when the test ends.
class ModFolder {
public:
    ModFolder();
    ~ModFolder();
    ModFolder(const ModFolder&) = delete;
    ModFolder& operator=(const ModFolder&) = delete;

    const std::filesystem::path& Path() const { return root; }
    // The folder as the loader hands it to Init (native separators).
    std::string InitPath() const;
    // The sprite definition file in this folder, as ResolvePath would give it.
    std::string SpriteIniPath() const;

    // Writes a file below the folder, creating its directories; bytes as given.
    void Write(const std::string& relativePath, const std::string& bytes) const;

private:
    std::filesystem::path root;
};

// A copy of a built module, loaded from a folder. Each test gets a fresh copy,
// so the module's statics start as loaded.
class Module {
public:
    // `fileName` is looked up beside the test binary and copied to `folder`.
    Module(const std::string& fileName, const std::filesystem::path& folder);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    void* Symbol(const char* name) const;
    // Calls the exported Init as the loader does (cdecl, two arguments).
    void Init(const std::string& modFolder, const Loader& loader) const;
    void Init(const char* modFolder, const void* services) const;

    static std::filesystem::path BinaryFolder();
    static const char* ShippedName();  // fliprings.dll / libfliprings.so
    static const char* ProbeName();    // the probe build of the module

private:
    void* handle = nullptr;
    std::filesystem::path file;
};

// Collects what the module reports at start-up (OutputDebugStringA on
// Windows, stderr elsewhere) while it lives.
class StartupReports {
public:
    StartupReports();
    ~StartupReports();
    StartupReports(const StartupReports&) = delete;
    StartupReports& operator=(const StartupReports&) = delete;

    // Everything reported so far, in order.
    std::string Text();

    struct State;

private:
    State* state;
};

}  // namespace sim
