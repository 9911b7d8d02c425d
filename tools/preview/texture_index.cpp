/*
 * Splits an index text into lines and each line into an id and a file name. A faulty line still
 * yields an entry, with the reason in place of the file, so the entries after it keep their frame
 * numbers.
 */
#include "preview/texture_index.h"

#include <cstdint>

namespace preview {

namespace {

// A decimal texture id: digits only, as the checker reads it.
bool IsId(const std::string& text)
{
    // Ten digits cannot overflow the 64-bit sum, so the range check can wait until the end:
    // 4294967295 passes, 4294967296 does not.
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value <= UINT32_MAX;
}

IndexLine ParseLine(int number, const std::string& line)
{
    IndexLine entry;
    entry.line = number;
    // Only the first comma splits: "5,a,b.png" names the file "a,b.png".
    const size_t comma = line.find(',');
    if (comma == std::string::npos) {
        entry.problem = "no comma: each line is ID,FILE";
        return entry;
    }
    const std::string id = line.substr(0, comma);
    const std::string file = line.substr(comma + 1);
    if (!IsId(id))
        entry.problem = "the id \"" + id + "\" is not a decimal texture id";
    else if (file.empty())
        entry.problem = "no file name after the comma";
    else if (file.find_first_of("/\\:") != std::string::npos || file == "." || file == "..")
        entry.problem = "\"" + file + "\" is not a file name in the archive's folder";
    else
        entry.file = file;
    return entry;
}

}  // namespace

std::vector<IndexLine> ParseTextureIndex(const std::string& text)
{
    std::vector<IndexLine> entries;
    int number = 0;
    // Notepad may begin the file with a byte-order mark.
    size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Counted before the test for an empty line, so the number matches what an editor shows
        // even where blank lines yield no entry.
        ++number;
        if (!line.empty())
            entries.push_back(ParseLine(number, line));
        start = end + 1;
    }
    return entries;
}

}  // namespace preview
