#include "ini/ini_line.h"

#include <cstring>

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
