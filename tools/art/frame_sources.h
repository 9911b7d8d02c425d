// Where an imported animation's frames come from: one picture holding them
// side by side (a strip, or rows of them), an animated GIF, or a folder of
// numbered pictures; and the frames of such a source, decoded
// (frame_decoding.cpp).
#pragma once

#include "base/image/image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace art {

struct FrameSize {
    int width = 0, height = 0;
};

// "64x64" (or "64X64") as a frame size; false when it is not one.
bool ParseFrameSize(const std::string& text, FrameSize& size);

// The frames of a picture laid out in rows of `size`, left to right and then
// top to bottom. Without a size, square frames of its shorter side (a strip
// side by side or a column one above the other, as the checker sees one). False,
// with a reason, when the picture is no whole number of such frames.
bool CutFrames(const base::Image& sheet, FrameSize size, std::vector<base::Image>& frames, std::string& error);

// Numbered names in the order a person counts them: "coin_2" before
// "coin_10", the digits read as numbers, the rest compared letter case aside.
bool NaturalLess(const std::string& a, const std::string& b);

// The pictures of `folder` (by extension: PNG and what the decoder reads
// besides) in natural order of their names; or, for an archive's folder
// (this mod's own, another's), whose index.txt lists pictures that are all
// there, the files in the order of its lines, as the loader takes them, a
// file listed twice taken twice.
struct FrameFileList {
    std::vector<std::filesystem::path> files;
    bool listed = false;  // in the order of the folder's index.txt
    // Why the folder's pictures are not taken: one has a name Windows does
    // not open, or its index.txt is far too large to be one; empty when
    // they are.
    std::string refused;
};
FrameFileList FrameFiles(const std::filesystem::path& folder);

// One picture file, whatever its name says (PNG, GIF of one frame, JPEG,
// BMP, TGA), decoded whole: a sheet as it is before it is cut. False, with a
// reason that names the file, when it does not read.
bool ReadPicture(const std::filesystem::path& file, base::Image& picture, std::string& error);

// The frames of a source, as the game will show them, and a GIF's delays.
struct SourceFrames {
    std::vector<base::Image> frames;
    std::vector<int> delaysMs;  // a GIF's, one a frame; empty for the other forms
    std::string described;      // "a picture of 768x64 cut into 12 frames of 64x64"
};

// The frames of `source` (a picture cut into frames of `frame`, or of its
// shorter side when that is 0 by 0; an animated GIF; a folder of pictures).
// Each picture is told apart by its bytes: PNG, GIF, JPEG, BMP, and TGA
// (which has no mark) by its header or its name. False, with a reason
// that names the file, when the source cannot be read as frames.
bool ReadSource(const std::filesystem::path& source, FrameSize frame, SourceFrames& frames, std::string& error);

}  // namespace art
