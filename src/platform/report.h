// Where the module's reports go: the debugger output on Windows, stderr
// elsewhere, one line each: a start-up error as "fliprings: start-up stopped:
// ...", and what start-up or the first display found of other mods.
// Reporting runs inside Init's last handlers and on the host's draw path, so
// it allocates nothing and cannot throw.
#pragma once

#include <cstddef>
#include <cstdint>

// The setting that stopped start-up, where it stands in its file. Kept in
// fixed buffers, so noting it allocates nothing either; a text too long for
// its buffer is cut and ends in "...".
struct SettingPlace {
    bool noted = false;
    const char* file = nullptr;  // as the module names it: "system\sprite.ini"
    char section[64] = {};
    char key[64] = {};
    char value[64] = {};
    int32_t line = 0;  // of the key's last occurrence; 0 when the file lacks the key
};

// Where a finished report line goes: the debugger output on Windows,
// stderr elsewhere (report_output_*.cpp).
void SendReportText(const char* text) noexcept;

// One report line, built in a fixed buffer: whatever does not fit is cut.
class ReportLine {
public:
    void Add(const char* text) noexcept;
    void Add(const char* text, std::size_t length) noexcept;
    // As a line shows it: control bytes would break it apart.
    void AddShown(const char* text) noexcept;
    void AddNumber(int32_t number) noexcept;
    // A code address as the reports write it: eight hexadecimal digits.
    void AddAddress(uintptr_t address) noexcept;
    // Ends the line and sends it.
    void Send() noexcept;

private:
    static constexpr std::size_t Room = 1022;  // leaves the line end and the NUL
    char chars[Room + 2];
    std::size_t used = 0;
};

// Notes `section`, `key` and `value` (null when the file lacks the key) at
// `line`; the file is the place's own.
void NoteSettingPlace(SettingPlace& place, const char* section, std::size_t sectionLength, const char* key,
                      std::size_t keyLength, const char* value, std::size_t valueLength, int32_t line) noexcept;

// "fliprings: start-up stopped: MESSAGE", or with a noted place
// "fliprings: start-up stopped: FILE [SECTION] KEY=VALUE (line N): MESSAGE".
// Bytes below 0x20 in the place show as "?", so the report stays one line;
// a report too long for its buffer is cut.
void ReportStartupError(const char* message) noexcept;
void ReportStartupError(const char* message, const SettingPlace& place) noexcept;
