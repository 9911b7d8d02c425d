// A mod folder for the live window's tests without the window: a copy of
// the package's settings and art (as the package command leaves them) in a
// folder of the test's own, with the module built beside the tests.
#pragma once

#include "live/session.h"
#include "sim/loader/module.h"
#include "tests/testbed/mod_folder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace live_folder {

inline std::string Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct LiveFolder {
    testbed::ModFolder folder;

    LiveFolder()
    {
        namespace fs = std::filesystem;
        const fs::path package = FLIPRINGS_PACKAGE_FOLDER;
        if (!fs::is_directory(package / "textures"))
            throw std::runtime_error("no package folder at " + package.string() +
                                     ": run bash scripts/package.sh first");
        for (const char* file : {"config.ini", "mod.ini", "system/sprite.ini"})
            folder.Write(file, Read(package / file));
        fs::copy(package / "textures", folder.Path() / "textures", fs::copy_options::recursive);
        // The module the manifest names (on Linux the built one under the
        // manifest's name, which only the checker looks at).
        fs::copy_file(sim::Module::BinaryFolder() / sim::Module::ShippedName(), folder.Path() / "fliprings.dll");
    }

    live::SessionSettings Settings() const
    {
        live::SessionSettings settings;
        settings.folder = folder.ToolPath();
        settings.moduleFile = sim::Module::ShippedName();
        return settings;
    }

    // The package's sprite.ini with one piece changed; throws when it has
    // no such piece.
    void SetSprite(const std::string& from, const std::string& to) const
    {
        std::string text = Read(folder.Path() / "system" / "sprite.ini");
        const size_t at = text.find(from);
        if (at == std::string::npos)
            throw std::runtime_error("no " + from + " in sprite.ini");
        text.replace(at, from.size(), to);
        folder.Write("system/sprite.ini", text);
    }
};

}  // namespace live_folder
