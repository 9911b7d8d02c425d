#include "check/file_scan.h"

#include <cstdio>
#include <cstring>

namespace check {
namespace {

std::FILE* Open(const std::string& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

// A NUL byte and a Ctrl-Z byte are invisible through the text-mode reader
// (one cuts its piece short, the other ends the file), so they are looked for
// in the file's bytes.
void FindHiddenBytes(const std::string& path, ScannedFile& scanned)
{
    std::FILE* file = Open(path, "rb");
    if (!file)
        return;
    int line = 1;
    int previousNulLine = 0;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c == '\n') {
            ++line;
        } else if (c == 0 && previousNulLine != line) {
            scanned.nulLines.push_back(line);
            previousNulLine = line;
        } else if (c == 0x1A) {
            scanned.ctrlZLine = line;
            break;
        }
    }
    std::fclose(file);
}

}  // namespace

ScannedFile ScanSettingsFile(const std::string& path)
{
    ScannedFile scanned;
    std::FILE* file = Open(path, "r");
    if (!file)
        return scanned;
    scanned.found = true;

    std::string section;  // the initial section, as the module starts
    int number = 1;
    bool nextIsContinuation = false;
    char buffer[IniPieceBytes + 1];
    for (;;) {
        // Pieces arrive as the Windows runtime delivers them in text mode, on
        // both builds: CR LF as LF, and nothing after a Ctrl-Z byte.
        const int length = ReadIniPiece(file, buffer);
        if (length < 0)
            break;
        const bool endsLine = length > 0 && buffer[length - 1] == '\n';
        // Only a full piece without its LF goes on in the next one; a shorter
        // one stopped at a NUL byte, and the reader went on to the line's end.
        const bool full = length == IniPieceBytes && !endsLine;
        if (length > 0) {
            ScannedLine line;
            line.number = number;
            line.continuation = nextIsContinuation;
            line.continued = full;
            line.raw.assign(buffer, static_cast<std::size_t>(length));
            line.parsed = ScanIniLine(buffer, static_cast<std::size_t>(length));
            line.section = section;
            if (line.parsed.kind == IniLineKind::Section)
                section = line.parsed.name;
            scanned.lines.push_back(std::move(line));
        }
        nextIsContinuation = full;
        if (!full)
            ++number;
    }
    std::fclose(file);
    FindHiddenBytes(path, scanned);
    return scanned;
}

LineWalk WalkLine(const std::string& raw)
{
    LineWalk walk;
    const std::size_t length = raw.size();
    std::size_t i = 0;
    for (; i < length; ++i) {
        const char c = raw[i];
        if (c == '\n' || c == '\r' || c == ';') {
            walk.stopByte = c;
            break;
        }
        if (c == '=' && walk.equals == std::string::npos)
            walk.equals = i;
        if (c != '\\' || i + 1 == length)
            continue;
        const char d = raw[++i];
        if (d == '\n' || d == '\r')
            walk.backslashBeforeLineEnd = true;
        else if (!std::strchr("nr\\=;[]", d))
            walk.droppedBackslashes.push_back(i - 1);
    }
    walk.stop = i;
    return walk;
}

}  // namespace check
