// A texture archive's index.txt: every line that is not blank is one frame
// in order, either an ID,FILE line with a plain file name of the folder or a
// fault in words, never both.
#include "tests/fuzz/fuzz_targets.h"

#include "check/text.h"
#include "preview/texture_index.h"

#include <cstdint>

namespace {

// The lines of `text` that are not blank, without their line ends, as the
// loader lists them.
std::vector<std::string> ListedLines(std::string text)
{
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        begin = end + 1;
    }
    return lines;
}

bool PlainId(const std::string& id)
{
    if (id.empty() || id.size() > 10 || id.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return std::stoull(id) <= UINT32_MAX;
}

}  // namespace

std::string CheckIndexInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<preview::IndexLine> entries = preview::ParseTextureIndex(text);
    const std::vector<std::string> lines = ListedLines(text);
    if (entries.size() != lines.size())
        return std::to_string(lines.size()) + " lines that are not blank, " + std::to_string(entries.size()) + " frames";
    int previous = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const preview::IndexLine& entry = entries[i];
        const std::string where = "frame " + std::to_string(i) + " (line " + std::to_string(entry.line) + "): ";
        if (entry.line <= previous)
            return where + "out of order";
        previous = entry.line;
        if (entry.file.empty() == entry.problem.empty())
            return where + (entry.file.empty() ? "neither a file nor a fault" : "both a file and a fault");
        if (entry.file.empty())
            continue;
        const std::string& file = entry.file;
        if (file.find_first_of("/\\:") != std::string::npos || file == "." || file == "..")
            return where + "the file \"" + check::Show(file) + "\" is no plain name in the folder";
        const std::size_t comma = lines[i].find(',');
        if (comma == std::string::npos || !PlainId(lines[i].substr(0, comma)) || lines[i].substr(comma + 1) != file)
            return where + "\"" + check::Show(lines[i]) + "\" listed as the file \"" + check::Show(file) + "\"";
    }
    return {};
}
