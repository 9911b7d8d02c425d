/*
 * Turns a sheet or a folder into frames, or files, in playing order. For a sheet, ParseFrameSize
 * reads a size from text and CutFrames checks that it divides the picture, then copies the blocks
 * out row by row. For a folder, FrameFiles takes the order of an index whose pictures are all
 * found, and otherwise gathers pictures by extension and sorts them with NaturalLess. Nothing is
 * kept between calls, and a refusal comes back as false or as words for the user.
 */
#include "art/frame_sources.h"

#include "base/files/find.h"
#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/files/windows_names.h"
#include "base/mod/mod_folder.h"
#include "base/mod/texture_pack.h"
#include "base/text/fold.h"

#include <algorithm>
#include <system_error>

namespace art {
namespace {

bool Digit(char c)
{
    return c >= '0' && c <= '9';
}

// Copies the `size` block at (x, y) of `sheet`.
base::Image Block(const base::Image& sheet, int x0, int y0, FrameSize size)
{
    // The caller keeps the block inside the sheet; CutFrames does so by cutting only when the size
    // divides both sides.
    base::Image frame(size.width, size.height);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            frame.At(x, y) = sheet.At(x0 + x, y0 + y);
    return frame;
}

// A picture by its extension, as Windows reads the name: a dot or a blank
// at its end taken off.
bool IsPictureName(std::string name)
{
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    const std::size_t dot = name.rfind('.');
    // A leading dot starts no extension, so a file named just ".png" is passed over.
    const std::string extension = base::FoldCase(dot == std::string::npos || dot == 0 ? "" : name.substr(dot));
    // A .psd is listed though DecodePicture has no branch for that format: it fails there with a
    // message, where leaving it out here would drop a frame without a word.
    static const char* const Pictures[] = {".png", ".gif", ".jpg", ".jpeg", ".bmp", ".tga", ".psd"};
    return std::any_of(std::begin(Pictures), std::end(Pictures), [&](const char* known) { return extension == known; });
}

}  // namespace

bool ParseFrameSize(const std::string& text, FrameSize& size)
{
    const std::size_t by = text.find_first_of("xX");
    // Of 11 characters, one is the x and at least one belongs to the other side, so a side has at
    // most 9 digits and 999999999 still fits an int.
    if (by == std::string::npos || by == 0 || by + 1 == text.size() || text.size() > 11)
        return false;
    int parts[2] = {0, 0};
    for (int part = 0; part < 2; ++part) {
        const std::string digits = part == 0 ? text.substr(0, by) : text.substr(by + 1);
        for (const char c : digits) {
            if (!Digit(c))
                return false;
            parts[part] = parts[part] * 10 + (c - '0');
        }
    }
    // Zero is refused here because CutFrames reads a width of 0 as no size given.
    if (parts[0] <= 0 || parts[1] <= 0)
        return false;
    size = {parts[0], parts[1]};
    return true;
}

bool CutFrames(const base::Image& sheet, FrameSize size, std::vector<base::Image>& frames, std::string& error)
{
    // A 768x64 strip gets frames of 64x64, twelve of them; a 128x96 picture gets 96x96 and is
    // refused below, as 128 leaves 32 over.
    if (size.width == 0)
        size = {std::min(sheet.width, sheet.height), std::min(sheet.width, sheet.height)};
    const std::string sheetSize = std::to_string(sheet.width) + "x" + std::to_string(sheet.height);
    const std::string frameSize = std::to_string(size.width) + "x" + std::to_string(size.height);
    // The tests for zero come first, since a remainder by zero is undefined; an empty sheet
    // without a given size ends here too.
    if (size.width <= 0 || size.height <= 0 || sheet.width % size.width != 0 || sheet.height % size.height != 0) {
        error = sheetSize + " is no whole number of frames of " + frameSize +
                ": give the size of one frame with --frame WxH";
        return false;
    }
    frames.clear();
    for (int y = 0; y < sheet.height; y += size.height)
        for (int x = 0; x < sheet.width; x += size.width)
            frames.push_back(Block(sheet, x, y, size));
    return true;
}

bool NaturalLess(const std::string& a, const std::string& b)
{
    const std::string foldedA = base::FoldCase(a), foldedB = base::FoldCase(b);
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (Digit(a[i]) && Digit(b[j])) {
            // Numbers by value: leading zeros aside, the longer is larger.
            std::size_t endA = i, endB = j;
            while (endA < a.size() && Digit(a[endA]))
                ++endA;
            while (endB < b.size() && Digit(b[endB]))
                ++endB;
            // Leading zeros are skipped but the last digit stays, so "007" becomes "7" and "000"
            // becomes "0".
            std::size_t startA = i, startB = j;
            while (startA + 1 < endA && a[startA] == '0')
                ++startA;
            while (startB + 1 < endB && b[startB] == '0')
                ++startB;
            const std::string numberA = a.substr(startA, endA - startA);
            const std::string numberB = b.substr(startB, endB - startB);
            // Comparing lengths and then text orders numbers of any length without converting
            // them, so none can overflow: "9" is shorter than "10" and comes first.
            if (numberA.size() != numberB.size())
                return numberA.size() < numberB.size();
            if (numberA != numberB)
                return numberA < numberB;
            // Equal numbers may differ in length, as in "02" and "2", so each name moves on by its
            // own run of digits.
            i = endA;
            j = endB;
            continue;
        }
        if (foldedA[i] != foldedB[j])
            return foldedA[i] < foldedB[j];
        ++i;
        ++j;
    }
    // At least one name is used up here, and the one with less left goes first: "coin" before
    // "coin_1".
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    return a < b;  // names that differ only in letter case or zeros: a fixed order still
}

FrameFileList FrameFiles(const std::filesystem::path& folder)
{
    FrameFileList list;
    // Found in any letter case, as the loader finds it.
    const std::filesystem::path indexFile = base::FindEntry(folder, base::TextureIndexFile, base::EntryKind::File);
    std::string index;
    // A folder without an index counts as a failed read, which leads to the directory listing
    // below.
    const base::FileRead read = indexFile.empty() ? base::FileRead{base::ReadFault::CannotRead}
                                                  : base::ReadBytes(indexFile, base::FileKind::Text, index);
    if (const std::string size = base::SizeWords(read, base::FileKind::Text); !size.empty()) {
        list.refused = base::NarrowName(indexFile.filename()) + " " + size;
        return list;
    }
    if (read) {
        const base::TexturePack pack = base::ParseTexturePack(index);
        list.files = base::BindTexturePack(folder, pack);
        // An empty path marks a line whose picture was not found; one such line is enough to give
        // up the index's order.
        list.listed = !list.files.empty() &&
                      std::find(list.files.begin(), list.files.end(), std::filesystem::path()) == list.files.end();
        if (list.listed)
            return list;
        list.files.clear();
    }
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = base::NarrowName(it->path().filename());
        if (!IsPictureName(name))
            continue;
        // Taken on one system and passed over on the other, if not said.
        if (const std::string word = base::WindowsNameWord(name); !word.empty()) {
            // Pictures may already be in the list by now, so callers must look at refused first,
            // as ReadFolder does.
            list.refused = word;
            return list;
        }
        if (it->is_regular_file(error))
            list.files.push_back(it->path());
    }
    // A directory is walked in no promised order, so this sort alone decides which picture is
    // which frame.
    std::sort(list.files.begin(), list.files.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
        return NaturalLess(base::NarrowName(a.filename()), base::NarrowName(b.filename()));
    });
    return list;
}

}  // namespace art
