// The frames of a source, decoded: each picture through its own guarded
// decoder of base/image, told apart by its bytes.
#include "art/frame_sources.h"

#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/files/windows_names.h"
#include "base/image/bmp.h"
#include "base/image/gif.h"
#include "base/image/jpeg.h"
#include "base/image/png.h"
#include "base/image/sniff.h"
#include "base/image/tga.h"
#include "base/text/fold.h"

#include <system_error>

namespace art {
namespace {

namespace fs = std::filesystem;

std::string Shown(const fs::path& path)
{
    return base::NarrowName(path);
}

std::string SizeText(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

// A TGA has no mark of its own: its header, or failing that its name, says
// it is one.
bool TakenForTga(const fs::path& file, const std::string& bytes)
{
    return base::LooksLikeTga(bytes) || base::FoldCase(Shown(file.extension())) == ".tga";
}

// What the program says of a file it does not read.
std::string Unread(base::FileFormat format, const std::string& bytes)
{
    if (bytes.empty())
        return "an empty file (0 bytes): save the picture again";
    return (format == base::FileFormat::Other
                ? std::string("no picture this program reads (PNG, GIF, JPEG, BMP or TGA)")
                : std::string("a ") + base::FormatName(format) + " file, which this program does not read") +
           ": save it as PNG (with transparency) first";
}

// A picture file's one frame, whatever its name says. A folder's pictures
// are one frame each: taking the first of an animated GIF would make a
// still of it without a word, so that is refused.
bool DecodePicture(const fs::path& file, base::Image& image, std::string& error)
{
    std::string bytes;
    if (const base::FileRead read = base::ReadBytes(file, base::FileKind::Picture, bytes); !read) {
        const std::string words = base::ReadFaultWords(read, base::FileKind::Picture);
        error = Shown(file.filename()) + (read.fault == base::ReadFault::CannotRead ? ": " : " ") + words;
        return false;
    }
    const base::FileFormat format = base::SniffFormat(bytes);
    bool decoded = false;
    if (format == base::FileFormat::Png) {
        decoded = base::DecodePng(bytes, image, error);
    } else if (format == base::FileFormat::Gif) {
        base::GifFrames gif;
        decoded = base::DecodeGif(bytes, gif, error);
        if (decoded && gif.frames.size() > 1) {
            error = "an animated GIF of " + std::to_string(gif.frames.size()) +
                    " frames, and each picture of a folder is one frame: import the GIF itself";
            decoded = false;
        }
        if (decoded)
            image = std::move(gif.frames.front());
    } else if (format == base::FileFormat::Jpeg) {
        decoded = base::DecodeJpeg(bytes, image, error);
    } else if (format == base::FileFormat::Bmp) {
        decoded = base::DecodeBmp(bytes, image, error);
    } else if (format == base::FileFormat::Other && TakenForTga(file, bytes)) {
        decoded = base::DecodeTga(bytes, image, error);
    } else {
        error = Unread(format, bytes);
    }
    if (!decoded)
        error = Shown(file.filename()) + ": " + error;
    return decoded;
}

bool ReadFolder(const fs::path& folder, SourceFrames& source, std::string& error)
{
    const FrameFileList list = FrameFiles(folder);
    const std::vector<fs::path>& files = list.files;
    if (!list.refused.empty()) {
        error = list.refused;
        return false;
    }
    if (files.empty()) {
        error = Shown(folder) + " holds no pictures (PNG, JPEG, BMP or TGA files named in frame order: "
                "coin_1.png, coin_2.png...)";
        return false;
    }
    for (const fs::path& file : files) {
        base::Image image;
        if (!DecodePicture(file, image, error))
            return false;
        source.frames.push_back(std::move(image));
    }
    // "coin\" names the folder coin, as "coin" does.
    source.described = "the " + std::to_string(files.size()) + " pictures of " +
                       Shown((folder / "").parent_path().filename()) + ", " + Shown(files.front().filename()) +
                       " to " + Shown(files.back().filename()) + (list.listed ? " in the order of its index.txt" : "");
    return true;
}

bool CutSheet(const fs::path& file, const base::Image& sheet, FrameSize frame, SourceFrames& source,
              std::string& error)
{
    if (!CutFrames(sheet, frame, source.frames, error)) {
        error = Shown(file.filename()) + ": " + error;
        return false;
    }
    const base::Image& first = source.frames.front();
    source.described = source.frames.size() == 1
                           ? "one picture of " + SizeText(sheet.width, sheet.height)
                           : "a picture of " + SizeText(sheet.width, sheet.height) + " cut into " +
                                 std::to_string(source.frames.size()) + " frames of " +
                                 SizeText(first.width, first.height);
    return true;
}

// An animated GIF's frames; a GIF of one frame is a picture like any other,
// a strip or a sheet of frames as a PNG would be.
bool ReadGif(const fs::path& file, const std::string& bytes, FrameSize frame, SourceFrames& source,
             std::string& error)
{
    base::GifFrames gif;
    if (!base::DecodeGif(bytes, gif, error)) {
        error = Shown(file.filename()) + ": " + error;
        return false;
    }
    if (gif.frames.size() == 1)
        return CutSheet(file, gif.frames.front(), frame, source, error);
    source.frames = std::move(gif.frames);
    source.delaysMs = std::move(gif.delaysMs);
    source.described = "an animated GIF of " + std::to_string(source.frames.size()) + " frames of " +
                       SizeText(source.frames.front().width, source.frames.front().height);
    return true;
}

bool ReadSheet(const fs::path& file, FrameSize frame, SourceFrames& source, std::string& error)
{
    base::Image sheet;
    return DecodePicture(file, sheet, error) && CutSheet(file, sheet, frame, source, error);
}

}  // namespace

bool ReadPicture(const fs::path& file, base::Image& picture, std::string& error)
{
    return DecodePicture(file, picture, error);
}

bool ReadSource(const fs::path& source, FrameSize frame, SourceFrames& frames, std::string& error)
{
    // Windows opens a device for some names ("CON.png": the console).
    if (const std::string word = base::WindowsNameWord(Shown(source.filename())); !word.empty()) {
        error = word;
        return false;
    }
    std::error_code failure;
    if (fs::is_directory(source, failure))
        return ReadFolder(source, frames, error);
    if (!fs::is_regular_file(source, failure)) {
        error = Shown(source) + ": no such file or folder";
        return false;
    }
    std::string bytes;
    if (const base::FileRead read = base::ReadBytes(source, base::FileKind::Picture, bytes); !read) {
        const std::string words = base::ReadFaultWords(read, base::FileKind::Picture);
        error = read.fault == base::ReadFault::CannotRead ? Shown(source) + ": " + words
                                                          : Shown(source.filename()) + " " + words;
        return false;
    }
    if (base::SniffFormat(bytes) == base::FileFormat::Gif)
        return ReadGif(source, bytes, frame, frames, error);
    return ReadSheet(source, frame, frames, error);
}

}  // namespace art
