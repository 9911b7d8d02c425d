// The tests' mod folder: a fresh GAME/mods/fliprings in the temporary folder.
#pragma once

#include "base/mod/shown_path.h"

#include <filesystem>
#include <string>

namespace testbed {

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
    // The folder as a tool's main hands it down (base::ModFolderPath).
    base::ShownPath ToolPath() const;
    // The sprite definition file in this folder, as ResolvePath would give it.
    std::string SpriteIniPath() const;

    // Writes a file below the folder, creating its directories; bytes as given.
    void Write(const std::string& relativePath, const std::string& bytes) const;

private:
    std::filesystem::path root;
};

}  // namespace testbed
