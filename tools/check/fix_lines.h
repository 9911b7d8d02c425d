// The lines of a file as --fix and the tools that write through it take
// them: each with its line end kept, so that a file is rewritten byte for
// byte but for the lines that change.
#pragma once

#include <cstddef>
#include <string>

namespace check {

// Each line of `text` with its number (from 1): the content without its
// line end (LF or CR LF), and the whole line.
template <typename Visit>
void ForEachLine(const std::string& text, Visit visit)
{
    int number = 0;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(begin, end - begin);
        begin = end;
        std::size_t contentLength = line.size();
        if (contentLength && line[contentLength - 1] == '\n')
            --contentLength;
        if (contentLength && line[contentLength - 1] == '\r')
            --contentLength;
        visit(++number, line.substr(0, contentLength), line);
    }
}

}  // namespace check
