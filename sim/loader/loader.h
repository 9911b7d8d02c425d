// The simulated mod loader: its service table, a mod folder per test, and the
// module loaded by name, its exports found by name and Init called as the
// loader calls it.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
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

    // An installed mod, as the loader serves it: when `modFolder` is set,
    // ResolvePath answers the mod's own copy of a file it has ("mods\NAME\"
    // and the path, relative to the game folder, where `modPath` is
    // "mods\NAME"), and RegisterArchive brings in the archive's textures
    // as the loader does (base/mod/texture_pack.h): entry i of its texture
    // list gets the file of the i-th listed line of
    // textures/ARCHIVE/index.txt, whatever it is called, when the file is
    // there (in any letter case): a stand-in handle, the address of its
    // record in `textures`.
    std::filesystem::path modFolder;  // GAME/mods/NAME, for the loader's own reading
    std::string modPath;              // as the game's paths name it
    struct Texture {
        std::string archive;
        uint32_t id = 0;
        std::string file;
    };
    std::deque<Texture> textures;
    std::vector<std::string> textureProblems;  // index lines that bring in nothing

    void BringInTextures(const std::string& archive, const void* textureList);

private:
    void* table[TableSlots];
};

// The loader's manifest, mod.ini: "Key=Value" lines. False, with a reason,
// when it cannot be read or a line is not of that form.
bool ReadManifest(const std::filesystem::path& file, std::map<std::string, std::string>& keys, std::string& error);

// Unpacks a zip file into `folder` as a file manager does. False, with a
// reason, when it cannot, or when an entry would land outside the folder.
bool Unzip(const std::filesystem::path& zipFile, const std::filesystem::path& folder, std::string& error);

// A folder laid out as a mod: the module, config.ini, system/sprite.ini.
// Removed again when the test ends.
class ModFolder {
public:
    ModFolder();
    ~ModFolder();
    ModFolder(const ModFolder&) = delete;
    ModFolder& operator=(const ModFolder&) = delete;

    const std::filesystem::path& Path() const { return root; }
    // The game folder around it: Path() is GAME/mods/fliprings.
    std::filesystem::path GameFolder() const { return root.parent_path().parent_path(); }
    // The folder as the loader hands it to Init (native separators, the ANSI
    // code page on Windows).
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
    // `fileName` is looked up beside the test binary (a path is used as it
    // is) and copied to `folder`.
    Module(const std::filesystem::path& fileName, const std::filesystem::path& folder);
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

    static std::filesystem::path BinaryFolder();
    static const char* ShippedName();  // fliprings.dll / libfliprings.so
    static const char* ProbeName();    // the probe build of the module

private:
    // Loads `file`; a failure names `shown`, the file the user knows.
    void Load(const std::filesystem::path& shown);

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
