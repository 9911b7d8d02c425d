#include "ini/ini_file.h"

#include "ini/ini_line.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

// The value of an ASCII letter or digit as a digit (a..z from 10 on), 36 for
// any other byte.
unsigned DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    if (c >= 'a' && c <= 'z')
        return unsigned(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z')
        return unsigned(c - 'A' + 10);
    return 36;
}

// The C runtimes agree on every number but not on the text inside
// "nan(...)": MinGW's reads it as hexadecimal, glibc's as strtoull does with
// base 0, and glibc's lets that conversion's range error through. Both
// builds give glibc's answer, so a file reads the same everywhere. `text` is
// a value that strtof turned into a NaN: blanks, a sign, "nan" in any case.
float NanAsGlibcReadsIt(const char* text, bool& outOfRange)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    p += 3;

    uint32_t payload = 0;
    outOfRange = false;
    if (*p == '(') {
        const char* first = p + 1;
        const char* last = first;
        while (DigitValue(*last) < 36 || *last == '_')
            ++last;
        if (*last == ')') {
            unsigned base = 10;
            const char* digit = first;
            if (first[0] == '0' && (first[1] == 'x' || first[1] == 'X') && DigitValue(first[2]) < 16) {
                base = 16;
                digit += 2;
            } else if (first[0] == '0') {
                base = 8;
            }
            unsigned long long number = 0;
            for (; digit < last && DigitValue(*digit) < base; ++digit) {
                const unsigned d = DigitValue(*digit);
                if (number > (~0ull - d) / base) {
                    outOfRange = true;
                    number = ~0ull;
                } else {
                    number = number * base + d;
                }
            }
            // Only a text that is all number gives the payload: its low 22
            // bits, below the quiet bit.
            if (digit == last)
                payload = static_cast<uint32_t>(number) & 0x003FFFFFu;
        }
    }
    const uint32_t bits = (negative ? 0x80000000u : 0u) | 0x7FC00000u | payload;
    return std::bit_cast<float>(bits);
}

}  // namespace

const std::string* IniSection::Find(const std::string& key) const
{
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second.text;
}

int32_t IniSection::LineOf(const std::string& key) const
{
    const auto found = entries.find(key);
    return found == entries.end() ? 0 : found->second.line;
}

int32_t IniSection::GetInt(const std::string& key, int32_t defaultValue) const
{
    const std::string* value = Find(key);
    return value ? ConvertIniInt(*value, defaultValue) : defaultValue;
}

void IniSection::Set(std::string key, std::string value, int32_t line)
{
    entries.insert_or_assign(std::move(key), Value{std::move(value), line});
}

IniFile::IniFile(const char* path)
{
    if (!path)
        return;
    std::FILE* file = OpenIniForReading(path);
    if (!file)
        return;
    Load(file);
    std::fclose(file);
}

void IniFile::Load(std::FILE* file)
{
    sections.clear();
    std::rewind(file);
    IniSection* current = sections.emplace("", std::make_unique<IniSection>()).first->second.get();

    char buffer[IniPieceBytes + 1];
    int32_t lineNumber = 0;
    bool continued = false;
    for (;;) {
        const int length = ReadIniPiece(file, buffer);
        if (length < 0)
            break;
        // A piece of a long line is on the line it continues.
        if (!continued)
            ++lineNumber;
        continued = IniPieceGoesOn(buffer, length);
        if (length == 0)
            continue;
        IniLine line = ScanIniLine(buffer, static_cast<std::size_t>(length));
        switch (line.kind) {
        case IniLineKind::Section: {
            auto& slot = sections[line.name];
            if (!slot)
                slot = std::make_unique<IniSection>();
            current = slot.get();
            break;
        }
        case IniLineKind::Entry:
            current->Set(std::move(line.name), std::move(line.value), lineNumber);
            break;
        case IniLineKind::Nothing:
            break;
        }
    }
}

const IniSection* IniFile::GetSection(const std::string& name) const
{
    const auto found = sections.find(name);
    return found == sections.end() ? nullptr : found->second.get();
}

const std::string* IniFile::Find(const std::string& section, const std::string& key) const
{
    const IniSection* found = GetSection(section);
    return found ? found->Find(key) : nullptr;
}

int32_t IniFile::GetInt(const std::string& section, const std::string& key, int32_t defaultValue) const
{
    const IniSection* found = GetSection(section);
    return found ? found->GetInt(key, defaultValue) : defaultValue;
}

float IniFile::GetFloat(const std::string& section, const std::string& key, float defaultValue) const
{
    const std::string* value = Find(section, key);
    return value ? ConvertIniFloat(*value) : defaultValue;
}

bool IniFile::GetBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    const std::string* value = Find(section, key);
    return value ? ConvertIniBool(*value) : defaultValue;
}

int32_t ConvertIniInt(const std::string& value, int32_t defaultValue)
{
    const char* start = value.c_str();
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE)
        return defaultValue;
    // The low 32 bits, read as a signed number.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(number)));
}

float ConvertIniFloat(const std::string& value)
{
    const char* start = value.c_str();
    char* end = nullptr;
    errno = 0;
    float number = std::strtof(start, &end);
    if (end == start)
        throw std::invalid_argument("invalid stof argument");
    bool outOfRange = errno == ERANGE;
    if (std::isnan(number))
        number = NanAsGlibcReadsIt(start, outOfRange);
    if (outOfRange)
        throw std::out_of_range("stof argument out of range");
    return number;
}

bool ConvertIniBool(const std::string& value)
{
    constexpr char True[] = "true";
    if (value.size() != sizeof True - 1)
        return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != True[i])
            return false;
    }
    return true;
}
