// What a release zip of a mod folder holds: everything a player may need
// (the manifest, the module, the settings, each archive's index.txt and
// the pictures it lists, the README, the licence, the changelog, the
// programs, and any file of the modder's own), and none of the working
// files the tools and a modder's work leave in the folder: the import's
// backups and working folders, the copies kept as .bak, temporary files,
// the live window's screenshots and the preview's pictures. An archive's
// folder gives what its index.txt lists, since the loader reads nothing
// else there.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace art {

struct PackedFile {
    std::filesystem::path path;  // to read
    std::string name;            // inside the mod's folder, with "/", in the ANSI code page: "system/sprite.ini"
};

struct LeftOut {
    std::string shown;  // inside the mod folder, native separators; a folder ends in one
    std::string why;    // "earlier art the import kept"
};

struct PackFiles {
    std::vector<PackedFile> files;  // sorted by their names' bytes
    std::vector<LeftOut> leftOut;   // sorted the same way
    std::string refused;            // a name no zip a player unpacks on Windows can hold; empty when none
};

PackFiles ChoosePackFiles(const std::filesystem::path& folder);

// Why a name with a "\" (a file's, or the mod folder's own, which a Linux
// folder may hold) goes into no zip: a player's unzip on Windows reads it
// as folders.
std::string BackslashWords(const std::string& name);

// Why the file or folder `relative` (parts with "/", as narrow names) of a
// mod folder is a working file that no player needs; empty when it is not.
std::string WorkingFileReason(const std::string& relative, bool isFolder);

}  // namespace art
