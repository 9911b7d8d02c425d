// Reading a file whole: its bytes, or its lines, and a text cut into lines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace base {

// The whole file in `bytes`; false when it cannot be opened or read.
bool ReadBytes(const std::filesystem::path& file, std::string& bytes);

// The same, and when it cannot, the system's reason in `why` ("Permission
// denied", "No such file or directory", "Is a directory").
bool ReadBytes(const std::filesystem::path& file, std::string& bytes, std::string& why);

// One line of a text with its end kept.
struct EndedLine {
    std::string content;  // without its end
    std::string end;      // "\r\n", "\n", or nothing for a last line without one
};

// The lines of `text`, ended by LF or CR LF. Joined again (content, then
// end, line after line) they are `text`.
std::vector<EndedLine> SplitEndedLines(const std::string& text);

// A text cut into lines, as Notepad and the module's reader see them.
struct TextLines {
    // Without their line ends: LF, or CR LF. After the last line end there
    // is no further, empty line.
    std::vector<std::string> lines;
    // The text began with a UTF-8 mark (EF BB BF), which is not in lines[0].
    bool utf8Mark = false;
};

TextLines SplitLines(const std::string& text);

// The file's lines; false when it cannot be read.
bool ReadLines(const std::filesystem::path& file, TextLines& text);

}  // namespace base
