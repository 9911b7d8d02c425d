// The art program's record of a change of the art (fliprings-art.journal),
// as a damaged or hostile file may hold it. Read, it names only places
// inside the mod folder and reads back the same once written again.
// Replayed forwards and back by the art program in a mod folder that holds
// both archives, a backup and the settings, it changes nothing outside
// that folder.
#include "tests/fuzz/folder_input.h"
#include "tests/fuzz/fuzz_targets.h"

#include "art/folder_change.h"
#include "base/files/file_services.h"
#include "base/files/narrow_path.h"
#include "base/mod/folder_change.h"
#include "base/text/show.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Every file and folder under `root`, with a file's bytes, but those under `skip`.
std::map<fs::path, std::string> Snapshot(const fs::path& root, const fs::path& skip)
{
    std::map<fs::path, std::string> seen;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        std::error_code same;
        if (fs::equivalent(it->path(), skip, same)) {
            it.disable_recursion_pending();
            continue;
        }
        std::string bytes = "(folder)";
        if (it->is_regular_file(error)) {
            std::ifstream in(it->path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        seen[it->path().lexically_relative(root)] = bytes;
    }
    return seen;
}

// A path of the record that a replay would act on outside the folder.
bool Outside(const std::string& relative)
{
    const fs::path path(relative);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
        return true;
    for (const fs::path& part : path)
        if (part == "..")
            return true;
    return relative.find_first_of("\\:") != std::string::npos;
}

}  // namespace

std::string CheckJournalInput(const uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    base::FolderChange change;
    if (base::ParseChange(bytes, change)) {
        for (const std::string* path :
             {&change.target, &change.incoming, &change.backup, &change.settingsFile, &change.settingsCopy})
            if (Outside(*path))
                return "the record names \"" + base::Show(*path) + "\", outside the mod folder";
        base::FolderChange again;
        if (!base::ParseChange(base::FormatChange(change), again) ||
            base::FormatChange(again) != base::FormatChange(change))
            return "written again, the record reads otherwise";
    }

    for (const bool undo : {false, true}) {
        testbed::ModFolder folder;
        fuzz::WriteFolderFiles(folder, {
            {"system/sprite.ini", "[Object]\r\nTextureCount=1\r\n"},
            {"textures/OBJ_RING/index.txt", "2622600,ring0.png\r\n"},
            {"textures/OBJ_RING/ring0.png", "ring"},
            {"textures/OBJ_RING.importing/index.txt", "2622600,ring0.png\r\n"},
            {"textures/EFF_RING/index.txt", "2622700,eff_ring0.png\r\n"},
            {"backup/OBJ_RING.1/index.txt", "2622600,ring0.png\r\n"},
            {"../outside/keep.txt", "the game's own file"},
            {"../../outside.txt", "beside the game"},
            {base::ChangeRecordFile, bytes},
        });
        // The game's folder around the mod's (its own temporary folder:
        // the system's holds other programs' files that change meanwhile).
        const fs::path top = folder.GameFolder();
        const std::map<fs::path, std::string> before = Snapshot(top, folder.Path());
        art::FinishCutShort(folder.ToolPath(), undo, base::SystemFileServices());
        const std::map<fs::path, std::string> after = Snapshot(top, folder.Path());
        if (after != before) {
            std::string changed;
            for (const auto& [path, bytes] : after)
                if (!before.count(path) || before.at(path) != bytes)
                    changed += " " + base::NarrowName(path);
            for (const auto& [path, bytes] : before)
                if (!after.count(path))
                    changed += " " + base::NarrowName(path) + " (gone)";
            return std::string("replayed ") + (undo ? "back" : "forwards") +
                   ", the record changed files outside the mod folder:" + changed;
        }
    }
    return {};
}
