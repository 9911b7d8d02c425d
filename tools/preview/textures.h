// The pictures behind the module's texture names: the mod folder's own
// files where it has them, as the loader finds an archive's textures in a
// mod folder (frame i is the file on the i-th line of
// textures/ARCHIVE/index.txt; without an index, textures/ARCHIVE/NAME.png),
// numbered placeholders otherwise.
#pragma once

#include "base/mod/shown_path.h"
#include "base/mod/texture_pack.h"
#include "preview/draw_list.h"
#include "base/image/image.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace preview {

enum class PlaceholderKind { Ring, Effect, Other };

// A 16 x 16 frame with its number drawn in it, so a strip shows which frame
// is which, and with hard edges, so point and linear filtering look
// different when it is magnified. Rings carry a notch that turns with the
// number, effects a burst that grows with it.
base::Image Placeholder(PlaceholderKind kind, int number);
PlaceholderKind PlaceholderFor(const std::string& archive);

class TextureBank {
public:
    TextureBank(base::ShownPath modFolder, std::vector<Archive> archives);

    // The picture of texture `number` called `name` in the texture list at
    // `textureList` (the list the host was told to use).
    const base::Image& Texture(uint32_t textureList, const std::string& name, int number);

    // The archive registered with that list, or "" for none.
    std::string ArchiveOf(uint32_t textureList) const;

    struct Use {
        int fromFolder = 0;
        int placeholders = 0;
    };
    // Per archive name, how the textures asked for so far were found.
    const std::map<std::string, Use>& Uses() const { return uses; }
    // What the checker says about the art, in its words, one line each;
    // looked at when first asked (the live window has the checker's report
    // already, and would read every picture twice over).
    const std::vector<std::string>& Problems() const;
    // The checker names a texture the loader cannot use.
    bool Unusable() const;

private:
    // The archive's folder, and its index when it has one.
    struct Source {
        std::filesystem::path directory;
        bool indexed = false;
        base::TexturePack index;
        std::vector<std::filesystem::path> files;  // frame i's file, bound by the one rule
    };
    const Source& SourceOf(const std::string& archive);
    std::filesystem::path FileFor(const std::string& archive, const std::string& name, int number);

    base::ShownPath folder;
    std::map<std::string, Source> sources;  // by archive
    std::vector<Archive> archives;
    std::map<std::string, base::Image> cache;  // by archive and name
    std::map<std::string, Use> uses;
    void LookAtArt() const;
    mutable bool artLookedAt = false;
    mutable std::vector<std::string> problems;
    mutable bool unusable = false;
};

}  // namespace preview
