// Settings files elsewhere: the paths the module forms the Windows way, and
// the Windows C runtime's text mode done by hand, so the checker and the
// tests on this side read exactly what the shipped module reads.
#include "ini/ini_line.h"

#include <cstring>
#include <string>

std::FILE* OpenIniForReading(const char* path)
{
    // Paths are formed the Windows way; POSIX wants slashes.
    std::string posix(path);
    for (char& c : posix)
        if (c == '\\')
            c = '/';
    return std::fopen(posix.c_str(), "r");
}

int ReadIniPiece(std::FILE* file, char (&buffer)[IniPieceBytes + 1])
{
    if (std::feof(file))
        return -1;
    // The module reads its files through the Windows C runtime in text mode.
    // Here the bytes are the same as on disk, so do what that runtime does:
    // CR LF arrives as LF, any other CR stays, and Ctrl-Z ends the file. A
    // checker or a test on this side then sees what the shipped module sees,
    // down to where a long CR LF line is cut into pieces.
    constexpr int EndOfFileMark = 0x1A;
    int count = 0;
    while (count < IniPieceBytes) {
        int c = std::getc(file);
        if (c == EOF)
            break;
        if (c == EndOfFileMark) {
            while (std::getc(file) != EOF) {
            }
            break;
        }
        if (c == '\r') {
            const int next = std::getc(file);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, file);
        }
        buffer[count++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (count == 0)
        return -1;
    buffer[count] = '\0';
    return static_cast<int>(std::strlen(buffer));
}
