// The one texture-pack rule: the loader fills a registered archive's
// texture list in the order of the lines of its index.txt. Frame i is the
// i-th listed line ("ID,FILE": a decimal texture id, a comma, a file name in
// the archive's folder); the file names are free, and a number in one says
// nothing to the loader. Blank lines list nothing. The checker, the preview
// and the simulated loader all read and bind a pack through this file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace base {

enum class PackLineFault {
    None,
    NoComma,       // no "," at all
    BadId,         // before the comma, no decimal id of 32 bits
    NoFile,        // nothing after the comma
    NotPlainName,  // a path ("a/b.png", "C:b.png", ".."), not a name in the folder
    WindowsName,   // a name Windows does not open as written (CON.png, "ring0.png.")
};

struct PackLine {
    int line = 0;           // in the file, from 1
    std::string text;       // the line without its line end
    PackLineFault fault = PackLineFault::None;
    uint32_t id = 0;        // when there is no fault
    std::string file;       // the name after the comma (narrow, as written); empty for a line no ID,FILE
    std::string problem;    // the fault in words; empty for none

    bool Listed() const { return fault == PackLineFault::None; }
};

struct TexturePack {
    bool utf8Mark = false;          // the file began with one (Notepad's)
    std::vector<PackLine> frames;   // the lines that are not blank, in order: frames[i] is frame i
    int blankLines = 0;
};

TexturePack ParseTexturePack(const std::string& text);

// Frame i's file: the i-th listed line's name found in `archiveFolder` in
// any letter case, as Windows finds it. One entry per frame; empty where
// the line is faulty or names no file that is there.
std::vector<std::filesystem::path> BindTexturePack(const std::filesystem::path& archiveFolder,
                                                   const TexturePack& pack);

// The number at the end of a file name's stem ("ring3.png": 3,
// "EFF_RING12.PNG": 12), or -1 when it ends in none: what a modder who
// numbers the names means the frame to be.
long long NumberInName(const std::string& file);

}  // namespace base
