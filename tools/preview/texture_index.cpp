#include "preview/texture_index.h"

#include "check/text.h"

#include <cctype>

namespace preview {

namespace {

bool AllDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

IndexLine ParseLine(int number, const std::string& line)
{
    IndexLine entry;
    entry.line = number;
    const size_t comma = line.find(',');
    if (comma == std::string::npos) {
        entry.problem = "no comma: each line is ID,FILE";
        return entry;
    }
    const std::string id = check::Trim(line.substr(0, comma));
    const std::string file = check::Trim(line.substr(comma + 1));
    if (!AllDigits(id))
        entry.problem = "the id \"" + id + "\" is not a decimal number";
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
        const std::string line = text.substr(start, end - start);
        ++number;
        if (!check::Trim(line).empty())
            entries.push_back(ParseLine(number, line));
        start = end + 1;
    }
    return entries;
}

}  // namespace preview
