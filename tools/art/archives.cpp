#include "art/archives.h"

#include "art/ring.h"
#include "art/sparkle.h"
#include "base/files/narrow_path.h"
#include "base/files/write.h"
#include "base/image/png.h"
#include "base/mod/mod_folder.h"

#include <system_error>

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

bool WriteArchive(const std::filesystem::path& modFolder, const DrawnArchive& archive, std::string& error)
{
    const std::filesystem::path folder = modFolder / base::TexturesFolder / archive.info.name;
    std::error_code failure;
    std::filesystem::remove_all(folder, failure);
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = "cannot make " + base::NarrowName(folder) + ": " + failure.message();
        return false;
    }
    const auto write = [&](const std::filesystem::path& file, const std::string& bytes) {
        std::string why;
        if (base::WriteWholeFile(file, bytes, why))
            return true;
        error = "cannot write " + base::NarrowName(file);
        return false;
    };
    for (int frame = 0; frame < archive.frames; ++frame)
        if (!write(folder / FileName(archive.info, frame), base::EncodePng(Frame(archive, frame))))
            return false;
    return write(folder / base::TextureIndexFile, IndexText(archive.info, archive.frames));
}

}  // namespace art
