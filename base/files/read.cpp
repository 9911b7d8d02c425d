#include "base/files/read.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace base {

bool ReadBytes(const std::filesystem::path& file, std::string& bytes)
{
    std::string why;
    return ReadBytes(file, bytes, why);
}

bool ReadBytes(const std::filesystem::path& file, std::string& bytes, std::string& why)
{
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = std::strerror(errno ? errno : ENOENT);
        return false;
    }
    // Read through the stream, which turns a failed read (a folder opens on
    // Linux, and then cannot be read) into its bad bit; the stream buffer
    // read directly throws.
    constexpr std::size_t Chunk = 1 << 16;
    bytes.clear();
    while (in) {
        const std::size_t at = bytes.size();
        bytes.resize(at + Chunk);
        in.read(bytes.data() + at, static_cast<std::streamsize>(Chunk));
        bytes.resize(at + static_cast<std::size_t>(in.gcount()));
    }
    // A read that failed part-way must not pass for the whole file: --fix
    // would copy and rewrite what it got.
    if (in.bad()) {
        why = std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

std::vector<EndedLine> SplitEndedLines(const std::string& text)
{
    std::vector<EndedLine> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        std::size_t contentEnd = end;
        if (contentEnd > begin && text[contentEnd - 1] == '\n')
            --contentEnd;
        if (contentEnd > begin && text[contentEnd - 1] == '\r')
            --contentEnd;
        lines.push_back({text.substr(begin, contentEnd - begin), text.substr(contentEnd, end - contentEnd)});
        begin = end;
    }
    return lines;
}

TextLines SplitLines(const std::string& text)
{
    TextLines split;
    split.utf8Mark = text.rfind("\xEF\xBB\xBF", 0) == 0;
    for (EndedLine& line : SplitEndedLines(split.utf8Mark ? text.substr(3) : text))
        split.lines.push_back(std::move(line.content));
    return split;
}

bool ReadLines(const std::filesystem::path& file, TextLines& text)
{
    std::string bytes;
    if (!ReadBytes(file, bytes))
        return false;
    text = SplitLines(bytes);
    return true;
}

}  // namespace base
