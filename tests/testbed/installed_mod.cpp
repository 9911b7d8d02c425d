// What the loader reads of an installed mod besides its module and its
// manifest: the mod's own files, and the texture folders of the archives the
// module registers.
#include "tests/testbed/installed_mod.h"

#include "base/files/find.h"
#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/mod/mod_folder.h"
#include "base/mod/texture_pack.h"
#include "sim/host/host_map.h"

#include <system_error>

namespace testbed {

using sim::TextureListView;
using sim::TextureNameView;

void ServeInstalledMod(sim::Loader& loader, InstalledMod& mod)
{
    loader.answerPath = [&mod](const char* relativePath) { return ResolveInMod(mod, relativePath); };
    loader.onRegisterArchive = [&mod](const char* archive, const void* textureList) {
        BringInTextures(mod, archive, textureList);
    };
}

std::string ResolveInMod(const InstalledMod& mod, const char* relativePath)
{
    std::string relative = relativePath;
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    const std::filesystem::path own = mod.folder / base::PathFromNarrow(relative);
    std::error_code ignored;
    return std::filesystem::is_regular_file(own, ignored) ? mod.gamePath + "\\" + relativePath
                                                          : std::string(relativePath);
}

// As the loader fills a texture list: entry i from the i-th listed line of
// the pack, whatever the file is called.
void BringInTextures(InstalledMod& mod, const std::string& archive, const void* textureList)
{
    const std::filesystem::path folder =
        base::FindBelow(mod.folder, base::ArchiveFolder(archive), base::EntryKind::Folder);
    const std::filesystem::path index =
        folder.empty() ? folder : base::FindEntry(folder, base::TextureIndexFile, base::EntryKind::File);
    std::string text;
    if (index.empty() || !base::ReadBytes(index, base::FileKind::Text, text)) {
        mod.textureProblems.push_back(archive + ": no textures/" + archive + "/index.txt");
        return;
    }
    const base::TexturePack pack = base::ParseTexturePack(text);
    const std::vector<std::filesystem::path> files = base::BindTexturePack(folder, pack);
    const auto* list = static_cast<const TextureListView*>(textureList);
    auto* entries = const_cast<TextureNameView*>(list->textures);
    for (size_t frame = 0; frame < pack.frames.size(); ++frame) {
        const base::PackLine& line = pack.frames[frame];
        if (files[frame].empty()) {
            mod.textureProblems.push_back(archive + ": index line \"" + line.text + "\" names no file in the folder");
            continue;
        }
        mod.textures.push_back({archive, line.id, base::NarrowName(files[frame])});
        if (frame < list->count)
            entries[frame].texture = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&mod.textures.back()));
    }
}

}  // namespace testbed
