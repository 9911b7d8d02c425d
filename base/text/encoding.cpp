/*
 * Tells which encoding a text file was saved in, names it for messages and turns its text into
 * single bytes. DetectEncoding looks for a mark first and counts NUL bytes only without one; its
 * result then steers EncodingName and ToSingleBytes. The conversion trusts that result and does
 * not look again, so both must be given the same bytes.
 */
#include "base/text/encoding.h"

#include <cstdint>
#include <cstdio>

namespace base {
namespace {

// Windows-1252's characters at 0x80 to 0x9F; 0 where it has none.
constexpr uint16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool ToCp1252(uint32_t code, char& byte)
{
    // These codes equal their Windows-1252 bytes. The others go through the table, where the index
    // gives the byte: U+20AC at index 0 becomes 0x80, U+0178 at index 31 becomes 0x9F.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        byte = static_cast<char>(code);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (Cp1252High[i] && Cp1252High[i] == code) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

std::string CodeName(uint32_t code)
{
    char text[16];
    // Four digits are the least, not the most: 0x41 gives U+0041 and 0x1F600 gives U+1F600.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

}  // namespace

DetectedEncoding DetectEncoding(const std::string& bytes)
{
    DetectedEncoding detected;
    // On a file shorter than the mark, compare looks at the bytes there are and reports a
    // difference, so short and empty files need no test of their own.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        detected.encoding = Encoding::Utf8Bom;
        return detected;
    }
    if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0) {
        detected.encoding = bytes[0] == '\xFF' ? Encoding::Utf16Le : Encoding::Utf16Be;
        detected.bom = true;
        return detected;
    }
    std::size_t evenNuls = 0;
    std::size_t oddNuls = 0;
    // An ASCII character in UTF-16 LE is its byte and then a NUL, so its NULs fall on odd offsets;
    // in BE they fall on even ones.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0')
            ++(i % 2 ? oddNuls : evenNuls);
    // Half the pairs or more with a NUL on one side and hardly any on the other.
    const std::size_t pairs = bytes.size() / 2;
    // "ring" in UTF-16 LE is 8 bytes: 4 pairs, 4 odd NULs and no even ones, so 8 >= 4 and 0 < 4
    // hold. Fewer than two pairs are too little to judge by and stay Plain.
    if (pairs >= 2 && oddNuls * 2 >= pairs && evenNuls * 8 < oddNuls)
        detected.encoding = Encoding::Utf16Le;
    else if (pairs >= 2 && evenNuls * 2 >= pairs && oddNuls * 8 < evenNuls)
        detected.encoding = Encoding::Utf16Be;
    return detected;
}

std::string EncodingName(const DetectedEncoding& detected)
{
    switch (detected.encoding) {
    case Encoding::Plain:
        return "plain bytes";
    case Encoding::Utf8Bom:
        return "UTF-8 with a byte-order mark";
    case Encoding::Utf16Le:
        return detected.bom ? "UTF-16 LE with a byte-order mark (Notepad's \"Unicode\")"
                            : "UTF-16 LE without a byte-order mark";
    case Encoding::Utf16Be:
        return detected.bom ? "UTF-16 BE with a byte-order mark (Notepad's \"Unicode big endian\")"
                            : "UTF-16 BE without a byte-order mark";
    }
    return {};
}

bool ToSingleBytes(const std::string& bytes, const DetectedEncoding& detected, std::string& out, std::string& refused)
{
    // After a refusal this holds the text converted up to that point, so callers must look at the
    // return value first.
    out.clear();
    if (detected.encoding == Encoding::Plain) {
        out = bytes;
        return true;
    }
    if (detected.encoding == Encoding::Utf8Bom) {
        // A file saved "with BOM" twice over starts with two marks.
        std::size_t start = 0;
        // Ends at the latest when start reaches the size, where comparing an empty rest with the
        // mark gives a difference.
        while (bytes.compare(start, 3, "\xEF\xBB\xBF") == 0)
            start += 3;
        out = bytes.substr(start);
        return true;
    }
    // Plain and UTF-8 have returned by now, so what is not little-endian is big-endian.
    const bool little = detected.encoding == Encoding::Utf16Le;
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<uint32_t>(little ? first | second << 8 : first << 8 | second);
    };
    int line = 1;
    for (std::size_t at = detected.bom ? 2 : 0; at < bytes.size(); at += 2) {
        // This test must come before unit(), which reads two bytes.
        if (at + 1 == bytes.size()) {
            refused = "it ends in half a character (an odd last byte on line " + std::to_string(line) +
                      "): save it as ANSI yourself";
            return false;
        }
        uint32_t code = unit(at);
        // A high surrogate is joined with the low one after it: D83D DE00 gives 0x10000 + 0xF400 +
        // 0x200 = U+1F600. Windows-1252 has nothing that high, so joining serves the message,
        // which names the whole character. A lone surrogate is refused under its own code.
        if (code >= 0xD800 && code < 0xDC00 && at + 3 < bytes.size()) {
            const uint32_t low = unit(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        char byte = 0;
        if (!ToCp1252(code, byte)) {
            refused = CodeName(code) + " on line " + std::to_string(line) +
                      " has no single-byte form: save it as ANSI yourself, without that character";
            return false;
        }
        out += byte;
        // Counted after the conversion, so a refused character is reported on the line it stands
        // on.
        if (byte == '\n')
            ++line;
    }
    return true;
}

}  // namespace base
