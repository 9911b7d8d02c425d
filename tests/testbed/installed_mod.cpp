// What the loader reads of an installed mod besides its module: the
// manifest, and the texture folders of the archives the module registers.
#include "sim/loader/loader.h"

#include "base/files/find.h"
#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/mod/mod_folder.h"
#include "base/mod/texture_pack.h"
#include "sim/host/host_map.h"

namespace sim {

bool ReadManifest(const std::filesystem::path& file, std::map<std::string, std::string>& keys, std::string& error)
{
    base::TextLines text;
    if (!base::ReadLines(file, text)) {
        error = "cannot read " + file.string();
        return false;
    }
    const std::vector<std::string>& lines = text.lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t equals = lines[i].find('=');
        if (equals == std::string::npos || equals == 0) {
            error = file.string() + ":" + std::to_string(i + 1) + ": not a Key=Value line";
            return false;
        }
        keys[lines[i].substr(0, equals)] = lines[i].substr(equals + 1);
    }
    return true;
}

// As the loader fills a texture list: entry i from the i-th listed line of
// the pack, whatever the file is called.
void Loader::BringInTextures(const std::string& archive, const void* textureList)
{
    const std::filesystem::path folder =
        base::FindBelow(modFolder, base::ArchiveFolder(archive), base::EntryKind::Folder);
    const std::filesystem::path index =
        folder.empty() ? folder : base::FindEntry(folder, base::TextureIndexFile, base::EntryKind::File);
    std::string text;
    if (index.empty() || !base::ReadBytes(index, text)) {
        textureProblems.push_back(archive + ": no textures/" + archive + "/index.txt");
        return;
    }
    const base::TexturePack pack = base::ParseTexturePack(text);
    const std::vector<std::filesystem::path> files = base::BindTexturePack(folder, pack);
    const auto* list = static_cast<const TextureListView*>(textureList);
    auto* entries = const_cast<TextureNameView*>(list->textures);
    for (size_t frame = 0; frame < pack.frames.size(); ++frame) {
        const base::PackLine& line = pack.frames[frame];
        if (files[frame].empty()) {
            textureProblems.push_back(archive + ": index line \"" + line.text + "\" names no file in the folder");
            continue;
        }
        textures.push_back({archive, line.id, base::NarrowName(files[frame])});
        if (frame < list->count)
            entries[frame].texture = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&textures.back()));
    }
}

}  // namespace sim
