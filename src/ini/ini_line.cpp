#include "ini/ini_line.h"

#include <cstring>

int ReadIniPiece(std::FILE* file, char (&buffer)[IniPieceBytes + 1])
{
    if (std::feof(file))
        return -1;
#if defined(_WIN32)
    if (!std::fgets(buffer, sizeof buffer, file))
        return -1;
#else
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
#endif
    return static_cast<int>(std::strlen(buffer));
}

IniLine ScanIniLine(const char* line, std::size_t length)
{
    constexpr std::size_t None = std::string::npos;
    std::string text;
    text.reserve(length);
    bool header = false;
    std::size_t equals = None;
    std::size_t close = None;

    for (std::size_t i = 0; i < length; ++i) {
        const char c = line[i];
        if (c == '\n' || c == '\r' || c == ';')
            break;
        switch (c) {
        case '=':
            if (equals == None)
                equals = text.size();
            text += c;
            break;
        case '[':
            if (i == 0)
                header = true;
            text += c;
            break;
        case ']':
            close = text.size();
            text += c;
            break;
        case '\\':
            if (i + 1 == length) {
                text += c;
                break;
            }
            ++i;
            switch (line[i]) {
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            default: text += line[i]; break;
            }
            break;
        default:
            text += c;
            break;
        }
    }

    IniLine result;
    if (header && close != None) {
        result.kind = IniLineKind::Section;
        result.name = text.substr(1, close - 1);
    } else if (!text.empty()) {
        result.kind = IniLineKind::Entry;
        result.hasEquals = equals != None;
        if (equals != None) {
            result.name = text.substr(0, equals);
            result.value = text.substr(equals + 1);
        } else {
            result.name = std::move(text);
        }
    }
    return result;
}
