// A zip file as every unzip reads it, Windows' own included: each entry
// deflated (stored when deflating makes it no smaller, as with a PNG,
// whose data are deflated already), its CRC-32 and sizes in its local
// header, no extra fields, no comments, no folder entries, names as given
// (the caller's code page: no UTF-8 flag), then the central directory.
// Written piece by piece, so a program holds one entry at a time. No Zip64:
// at most 65535 entries and 4 GB in all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// A zip's time: local time as MS-DOS kept it, to two seconds.
struct DosTime {
    std::uint16_t time = 0;
    std::uint16_t date = (1 << 5) | 1;  // 1980-01-01, the first it holds
};

// `seconds` since 1970-01-01 00:00 UTC as a DOS time of that day and hour
// in UTC, the odd second down; before 1980, 1980-01-01 00:00.
DosTime DosTimeOf(std::int64_t seconds);

class ZipWriter {
public:
    // The file's bytes go to `out` in order; `out` returns false when it
    // cannot take them.
    explicit ZipWriter(std::function<bool(std::string_view)> out);

    // One file: `name` as the zip holds it ("mod/system/sprite.ini").
    // False, with Error(), when it cannot be added.
    bool Add(const std::string& name, std::string_view bytes, DosTime time);
    // The central directory and its end: the zip is whole after it.
    bool Finish();
    const std::string& Error() const { return error_; }
    // The error when `out` refused bytes (errno may say why).
    static constexpr const char* WriteFailed = "could not be written";

private:
    struct Entry {
        std::string name;
        std::uint16_t method;
        DosTime time;
        std::uint32_t crc, packed, size, offset;
    };
    bool Put(std::string_view bytes);

    std::function<bool(std::string_view)> out_;
    std::vector<Entry> entries_;
    std::uint64_t offset_ = 0;
    std::string error_;
};

}  // namespace base
