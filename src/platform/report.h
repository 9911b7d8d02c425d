// Where a start-up error goes: the debugger output on Windows, stderr
// elsewhere, as one line "fliprings: start-up stopped: ...". Reporting runs
// inside Init's last handlers, so it allocates nothing and cannot throw.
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
