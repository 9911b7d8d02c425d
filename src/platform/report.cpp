/*
 * Builds each report by appending pieces to a ReportLine, which Send closes and hands over whole.
 * NoteSettingPlace copies the section, key and value, so they may go away before the report is
 * made; it leaves place.file alone. ReportStartupError later chooses its wording from what was
 * noted.
 */
#include "platform/report.h"

#include <cstring>

namespace {

constexpr const char* Stopped = "fliprings: start-up stopped: ";

// For a 64-byte buffer, 63 characters fit whole; from 64 on, the first 60 are kept, then "..." and
// the NUL.
template <std::size_t Size>
void CopyCut(char (&to)[Size], const char* from, std::size_t length) noexcept
{
    constexpr const char Cut[] = "...";
    if (length < Size) {
        std::memcpy(to, from, length);
        to[length] = '\0';
        return;
    }
    const std::size_t kept = Size - sizeof Cut;
    std::memcpy(to, from, kept);
    std::memcpy(to + kept, Cut, sizeof Cut);
}

}  // namespace

void ReportLine::Add(const char* text) noexcept
{
    Add(text, std::strlen(text));
}

void ReportLine::Add(const char* text, std::size_t length) noexcept
{
    for (std::size_t i = 0; i < length && used < Room; ++i)
        chars[used++] = text[i];
}

void ReportLine::AddShown(const char* text) noexcept
{
    // Compared as unsigned, since bytes from 0x80 up could be negative as char and would turn into
    // "?".
    for (; *text && used < Room; ++text)
        chars[used++] = static_cast<unsigned char>(*text) < 0x20 ? '?' : *text;
}

void ReportLine::AddNumber(int32_t number) noexcept
{
    char digits[12];
    int count = 0;
    // Negated as unsigned, because -INT32_MIN does not fit an int32_t; this gives 2147483648.
    uint32_t rest = number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (number < 0)
        Add("-");
    // The digits were stored lowest first, so they are added from the back: 120 is held as "021".
    while (count > 0)
        Add(&digits[--count], 1);
}

void ReportLine::AddAddress(uintptr_t address) noexcept
{
    char digits[8];
    uint32_t rest = static_cast<uint32_t>(address);
    for (int i = 7; i >= 0; --i, rest >>= 4)
        digits[i] = "0123456789ABCDEF"[rest & 0xF];
    // digits has no NUL, so its length must be passed.
    Add(digits, sizeof digits);
}

void ReportLine::Send() noexcept
{
    // Room keeps these two bytes free even in a full line. Call Send once per object: used is not
    // reset.
    chars[used++] = '\n';
    chars[used] = '\0';
    SendReportText(chars);
}

void NoteSettingPlace(SettingPlace& place, const char* section, std::size_t sectionLength, const char* key,
                      std::size_t keyLength, const char* value, std::size_t valueLength, int32_t line) noexcept
{
    place.noted = true;
    CopyCut(place.section, section, sectionLength);
    CopyCut(place.key, key, keyLength);
    CopyCut(place.value, value ? value : "", value ? valueLength : 0);
    place.line = value ? line : 0;
}

void ReportStartupError(const char* message) noexcept
{
    ReportLine line;
    line.Add(Stopped);
    line.AddShown(message ? message : "");
    line.Send();
}

void ReportStartupError(const char* message, const SettingPlace& place) noexcept
{
    if (!place.noted) {
        ReportStartupError(message);
        return;
    }
    ReportLine line;
    line.Add(Stopped);
    if (place.file) {
        line.Add(place.file);
        line.Add(" ");
    }
    line.Add("[");
    line.AddShown(place.section);
    line.Add("] ");
    line.AddShown(place.key);
    if (place.line > 0) {
        line.Add("=");
        line.AddShown(place.value);
        line.Add(" (line ");
        line.AddNumber(place.line);
        line.Add("): ");
    } else {
        line.Add(" (not in the file): ");
    }
    line.AddShown(message ? message : "");
    line.Send();
}
