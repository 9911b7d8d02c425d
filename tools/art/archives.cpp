#include "art/archives.h"

#include "art/ring.h"
#include "art/sparkle.h"
#include "art/new_art.h"
#include "base/image/png.h"
#include "base/mod/mod_folder.h"

namespace art {

// Sixteen frames make the ring's half turn; at the shipped FrameIncrement of
// 2 the ring turns by a sixteenth of half a turn 30 times a second, once
// round in about a second. The effect's eight frames at 3 calls each play
// for 24 host frames, 0.4 s.
const DrawnArchive DrawnArchives[2] = {
    {base::Archives()[0], 16, RingFrame},
    {base::Archives()[1], 8, SparkleFrame},
};

std::string FileName(const base::ArchiveInfo& archive, int frame)
{
    return archive.prefix + std::to_string(frame) + ".png";
}

std::string IndexText(const base::ArchiveInfo& archive, int frames)
{
    std::string text;
    for (int frame = 0; frame < frames; ++frame)
        text += std::to_string(archive.firstId + static_cast<uint32_t>(frame)) + "," + FileName(archive, frame) + "\r\n";
    return text;
}

base::Image Frame(const DrawnArchive& archive, int frame)
{
    return archive.draw(frame, archive.frames, TextureSide);
}

ImportResult DrawArchive(const base::ShownPath& mod, const DrawnArchive& archive, const base::FileServices& services)
{
    ImportResult result;
    result.modFolder = mod;
    if (!FinishEarlierChange(mod, services, result))
        return result;
    NewArt art;
    art.archive = &archive.info;
    for (int frame = 0; frame < archive.frames; ++frame)
        art.files.push_back({FileName(archive.info, frame), base::EncodePng(Frame(archive, frame))});
    art.files.push_back({base::TextureIndexFile, IndexText(archive.info, archive.frames)});
    art.settings = {{"TextureCount", std::to_string(archive.frames)}};
    art.what = "a drawing of the mod's own art";
    art.before = "drawing the mod's own art";
    art.ownArt = true;
    if (!PutNewArt(mod, art, services, result))
        return result;
    result.swapped = true;
    result.archiveFolder = base::Inside(mod, base::ArchiveFolder(archive.info.name)).shown;
    result.textures = archive.frames;
    result.side = TextureSide;
    result.firstId = archive.info.firstId;
    return result;
}

}  // namespace art
