// A settings file read piece by piece with the module's own reader code,
// keeping what the module forgets: line numbers and the raw bytes of each
// line, so the checker can say where a setting came from and why.
#pragma once

#include "ini/ini_line.h"

#include <cstddef>
#include <string>
#include <vector>

namespace check {

struct ScannedLine {
    int number = 0;             // 1-based line in the file
    bool continuation = false;  // the piece after the first 1023 bytes of a longer line
    bool continued = false;     // the next piece is this line's continuation
    std::string raw;            // the piece as the reader sees it (up to a NUL byte)
    IniLine parsed;             // what the module makes of it
    std::string section;        // the section current when the piece was read
};

struct ScannedFile {
    bool found = false;
    std::vector<ScannedLine> lines;
    std::vector<int> nulLines;  // lines that hold a NUL byte
    int ctrlZLine = 0;          // line of the first Ctrl-Z byte, 0 when none
};

// Opens the file the way the module does (text mode) and reads all of it.
ScannedFile ScanSettingsFile(const std::string& path);

// How the scan of one line ran through its raw bytes, byte for byte as
// ScanIniLine runs: where it stopped and which escapes it met.
struct LineWalk {
    std::size_t stop = 0;    // raw index where the scan ended
    char stopByte = 0;       // LF, CR or ";" that ended it; 0 at the end of the piece
    std::vector<std::size_t> droppedBackslashes;  // "\d" read as "d" for an ordinary d
    bool backslashBeforeLineEnd = false;          // "\" then LF or CR: a line break in the text
    std::size_t equals = std::string::npos;       // raw index of the "=" that divides key and value
};

LineWalk WalkLine(const std::string& raw);

}  // namespace check
