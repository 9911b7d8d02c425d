/*
 * Reads an index text into one record per line that is not blank, then looks up the file each
 * record names. A faulty line is not dropped: it keeps its place with the fault noted, and binding
 * gives it an empty path. So position i means the same frame in the parsed pack and in the bound
 * list.
 */
#include "base/mod/texture_pack.h"

#include "base/files/find.h"
#include "base/files/read.h"
#include "base/files/windows_names.h"

namespace base {

namespace {

bool ParseId(const std::string& text, uint32_t& id)
{
    // Ten digits are enough for 4294967295 and too few to overflow the 64-bit sum. Leading zeros
    // count towards the ten.
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    // Ten digits can still be too many: 4294967296 is refused here. `id` is written on success
    // alone.
    if (value > UINT32_MAX)
        return false;
    id = static_cast<uint32_t>(value);
    return true;
}

PackLine ParseLine(int number, const std::string& text)
{
    PackLine line;
    line.line = number;
    line.text = text;
    const size_t comma = text.find(',');
    if (comma == std::string::npos) {
        line.fault = PackLineFault::NoComma;
        line.problem = "no comma: each line is ID,FILE";
        return line;
    }
    const std::string id = text.substr(0, comma);
    const std::string file = text.substr(comma + 1);
    if (!ParseId(id, line.id)) {
        line.fault = PackLineFault::BadId;
        line.problem = "the id \"" + id + "\" is not a decimal texture id";
    } else if (file.empty()) {
        line.fault = PackLineFault::NoFile;
        line.problem = "no file name after the comma";
    } else {
        // Kept before the name is checked, so a line with a bad name still tells which name it
        // gave.
        line.file = file;
        // On Windows "C:b.png" is a file in another folder.
        if (file.find_first_of("/\\:") != std::string::npos || file == "." || file == "..") {
            line.fault = PackLineFault::NotPlainName;
            line.problem = "\"" + file + "\" is not a file name in the archive's folder";
        } else if (const std::string fault = WindowsNameFault(file); !fault.empty() && file.back() != ' ') {
            // (A blank at the end is said where the file is sought, with
            // the remedy --fix applies.)
            line.fault = PackLineFault::WindowsName;
            line.problem = "\"" + file + "\" " + fault;
        }
    }
    return line;
}

}  // namespace

TexturePack ParseTexturePack(const std::string& text)
{
    TexturePack pack;
    const TextLines lines = SplitLines(text);
    pack.utf8Mark = lines.utf8Mark;
    int number = 0;
    for (const std::string& line : lines.lines) {
        // Blank lines count here though they make no frame, so the number matches the line in the
        // file.
        ++number;
        if (line.empty())
            ++pack.blankLines;
        else
            pack.frames.push_back(ParseLine(number, line));
    }
    return pack;
}

std::vector<std::filesystem::path> BindTexturePack(const std::filesystem::path& archiveFolder,
                                                   const TexturePack& pack)
{
    std::vector<std::filesystem::path> files;
    // An unlisted line adds an empty path instead of being skipped; skipping it would move every
    // later frame down by one.
    for (const PackLine& line : pack.frames)
        files.push_back(line.Listed() ? FindEntry(archiveFolder, line.file, EntryKind::File)
                                      : std::filesystem::path());
    return files;
}

long long NumberInName(const std::string& file)
{
    const size_t dot = file.rfind('.');
    // A dot at 0 starts no extension: ".12" is all stem and gives 12. With no dot, npos takes the
    // whole name too.
    const std::string stem = file.substr(0, dot == 0 ? file.size() : dot);
    size_t digits = stem.size();
    while (digits > 0 && stem[digits - 1] >= '0' && stem[digits - 1] <= '9')
        --digits;
    // The limit of nine digits keeps stoll from throwing on a number out of range; a longer run
    // gives -1, as no digits do.
    if (digits == stem.size() || stem.size() - digits > 9)
        return -1;
    return std::stoll(stem.substr(digits));
}

}  // namespace base
