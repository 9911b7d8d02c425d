/*
 * Writes a zip archive front to back through a callback, never going back to earlier bytes. Add
 * compresses one file, sends its local header and data, and remembers an Entry; Finish turns those
 * entries into the central directory and the end record, so it comes after the last Add.
 * Everything goes out through Put, whose running offset_ supplies the positions the directory
 * stores. DosTimeOf stands apart and prepares the time a caller passes to Add.
 */
#include "base/files/zip_writer.h"

#include "base/files/crc32.h"
#include "base/files/deflate.h"

namespace base {
namespace {

constexpr std::uint32_t LocalMark = 0x04034B50, CentralMark = 0x02014B50, EndMark = 0x06054B50;
constexpr std::uint16_t Stored = 0, Deflated = 8;
constexpr std::uint64_t MostBytes = 0xFFFFFFFFu;
constexpr std::size_t MostEntries = 0xFFFF;

// Lowest byte first, as zip fields are stored: LocalMark goes out as 50 4B 03 04. Bytes of `value`
// above the count asked for are dropped, so callers check ranges first.
void Append(std::string& to, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        to += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// What a local header and a central record share, from "version needed" to
// the extra field's length.
std::string Common(std::uint16_t method, DosTime time, std::uint32_t crc, std::uint32_t packed, std::uint32_t size,
                   std::size_t nameLength)
{
    std::string fields;
    Append(fields, method == Deflated ? 20 : 10, 2);  // version 2.0 inflates, 1.0 stores
    Append(fields, 0, 2);                             // no flags: no descriptor, names not UTF-8
    Append(fields, method, 2);
    Append(fields, time.time, 2);
    Append(fields, time.date, 2);
    Append(fields, crc, 4);
    Append(fields, packed, 4);
    Append(fields, size, 4);
    Append(fields, static_cast<std::uint32_t>(nameLength), 2);
    Append(fields, 0, 2);  // no extra field
    return fields;
}

// Days since 1970-01-01 as a civil date (the proleptic Gregorian calendar).
void CivilDate(std::int64_t days, int& year, int& month, int& day)
{
    // Day 0 becomes 719468: era 4, day 135080 of it, year 369 of it, day 306 counted from 1 March.
    // That is shifted month 10, so January 1, and the year is 369 + 1600 + 1 = 1970.
    days += 719468;  // from 0000-03-01, so a leap day ends each year of the cycle
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t ofEra = days - era * 146097;
    const std::int64_t yearOfEra = (ofEra - ofEra / 1460 + ofEra / 36524 - ofEra / 146096) / 365;
    const std::int64_t dayOfYear = ofEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February close a year that began in March, so they belong to the next civil
    // year.
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

}  // namespace

DosTime DosTimeOf(std::int64_t seconds)
{
    constexpr std::int64_t Day = 86400;
    // Rounds down for times before 1970 too: -1 second is day -1, with 86399 seconds left in the
    // day.
    const std::int64_t days = (seconds >= 0 ? seconds : seconds - Day + 1) / Day;
    const std::int64_t inDay = seconds - days * Day;
    int year = 0, month = 0, day = 0;
    CivilDate(days, year, month, day);
    if (year < 1980)
        return {};
    if (year > 2107)  // the last year seven bits hold
        return {static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29),
                static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31)};
    const int hour = static_cast<int>(inDay / 3600), minute = static_cast<int>(inDay / 60 % 60);
    const int second = static_cast<int>(inDay % 60);
    // Hours take the top five bits, minutes six, and two-second units five: 13:45:31 packs as 13,
    // 45 and 15.
    return {static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2)),
            static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day)};
}

ZipWriter::ZipWriter(std::function<bool(std::string_view)> out) : out_(std::move(out)) {}

bool ZipWriter::Put(std::string_view bytes)
{
    if (!out_(bytes)) {
        error_ = WriteFailed;
        return false;
    }
    // Counts only bytes the callback accepted, so it is the position in the archive where the next
    // piece starts.
    offset_ += bytes.size();
    return true;
}

bool ZipWriter::Add(const std::string& name, std::string_view bytes, DosTime time)
{
    if (entries_.size() == MostEntries || name.size() > 0xFFFF) {
        error_ = entries_.size() == MostEntries ? "more than 65535 files" : "a name longer than 65535 bytes";
        return false;
    }
    std::string packed;
    if (!DeflateRaw(bytes, packed)) {
        error_ = name + " cannot be deflated here (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    // On equal sizes the plain bytes win, as deflating gains nothing.
    const bool store = packed.size() >= bytes.size();
    const std::string_view data = store ? bytes : std::string_view(packed);
    // The 30 is the fixed part of a local header: 4 bytes of mark and 26 from Common. Checking
    // before anything is sent keeps the data's length and offset_ within the 32-bit fields filled
    // below.
    if (offset_ + 30 + name.size() + data.size() > MostBytes) {
        error_ = "more than 4 GB in all";
        return false;
    }
    const Entry entry{name,
                      store ? Stored : Deflated,
                      time,
                      Crc32(bytes),
                      static_cast<std::uint32_t>(data.size()),
                      static_cast<std::uint32_t>(bytes.size()),
                      static_cast<std::uint32_t>(offset_)};
    std::string header;
    Append(header, LocalMark, 4);
    header += Common(entry.method, time, entry.crc, entry.packed, entry.size, name.size());
    header += name;
    if (!Put(header) || !Put(data))
        return false;
    // Listed only once header and data are both out, so the directory never points at an entry
    // that was cut short.
    entries_.push_back(entry);
    return true;
}

bool ZipWriter::Finish()
{
    // Where the directory begins; it must be taken before the loop, which moves offset_ with each
    // record.
    const std::uint64_t start = offset_;
    for (const Entry& entry : entries_) {
        std::string record;
        Append(record, CentralMark, 4);
        Append(record, 20, 2);  // made by: MS-DOS (FAT) attributes, version 2.0
        // The same fields as in the local header, built from the remembered entry so the two
        // agree.
        record += Common(entry.method, entry.time, entry.crc, entry.packed, entry.size, entry.name.size());
        Append(record, 0, 2);  // no comment
        Append(record, 0, 2);  // on disk 0
        Append(record, 0, 2);  // internal attributes: none
        Append(record, 0, 4);  // external attributes: a plain file
        Append(record, entry.offset, 4);
        record += entry.name;
        if (offset_ + record.size() > MostBytes) {
            error_ = "more than 4 GB in all";
            return false;
        }
        if (!Put(record))
            return false;
    }
    std::string end;
    Append(end, EndMark, 4);
    Append(end, 0, 2);  // this disk
    Append(end, 0, 2);  // the disk of the directory
    Append(end, static_cast<std::uint32_t>(entries_.size()), 2);
    // The count appears twice: entries on this disk, then entries in all, equal in a one-disk
    // archive.
    Append(end, static_cast<std::uint32_t>(entries_.size()), 2);
    Append(end, static_cast<std::uint32_t>(offset_ - start), 4);
    Append(end, static_cast<std::uint32_t>(start), 4);
    Append(end, 0, 2);  // no comment
    return Put(end);
}

}  // namespace base
