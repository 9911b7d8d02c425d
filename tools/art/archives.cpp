#include "art/archives.h"

#include "art/ring.h"
#include "art/sparkle.h"

#include <fstream>
#include <system_error>

namespace art {

// Sixteen frames make the ring's half turn; at the shipped FrameIncrement of
// 2 the ring turns by a sixteenth of half a turn 30 times a second, once
// round in about a second. The effect's eight frames at 3 calls each play
// for 24 host frames, 0.4 s.
const ArtArchive Archives[2] = {
    {"OBJ_RING", "ring", FirstTextureId, 16, RingFrame},
    {"EFF_RING", "eff_ring", FirstTextureId + IdsPerArchive, 8, SparkleFrame},
};

std::string FileName(const ArtArchive& archive, int frame)
{
    return archive.prefix + std::to_string(frame) + ".png";
}

std::string IndexText(const ArtArchive& archive)
{
    std::string text;
    for (int frame = 0; frame < archive.frames; ++frame)
        text += std::to_string(archive.firstId + static_cast<uint32_t>(frame)) + "," + FileName(archive, frame) +
                "\r\n";
    return text;
}

Picture Frame(const ArtArchive& archive, int frame)
{
    return archive.draw(frame, archive.frames, TextureSide);
}

namespace {

bool WriteFile(const std::filesystem::path& file, const std::string& bytes, std::string& error)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace

bool WriteArchive(const std::filesystem::path& modFolder, const ArtArchive& archive, std::string& error)
{
    const std::filesystem::path folder = modFolder / "textures" / archive.name;
    std::error_code failure;
    std::filesystem::remove_all(folder, failure);
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = "cannot make " + folder.string() + ": " + failure.message();
        return false;
    }
    for (int frame = 0; frame < archive.frames; ++frame)
        if (!WriteFile(folder / FileName(archive, frame), EncodePng(Frame(archive, frame)), error))
            return false;
    return WriteFile(folder / "index.txt", IndexText(archive), error);
}

}  // namespace art
