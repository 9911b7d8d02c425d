// Unpacking a zip file as a player's file manager does, for the tests that
// install the package. Stored and deflated entries; the inflater is Debian's
// stb, through base/files/inflate.h.
#include "tests/testbed/unzip.h"

#include "base/files/crc32.h"
#include "base/files/inflate.h"
#include "base/files/read.h"
#include "base/files/write.h"

#include <cstdlib>
#include <cstring>
#include <system_error>

namespace testbed {

namespace {

// Reads a little-endian number by taking its highest byte first: 50 4B 01 02 gives 0x02014B50. It
// checks no range, so `at + size` must lie within `bytes`.
uint32_t Word(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// A name that stays inside the folder it is unpacked into.
bool SafeName(const std::string& name)
{
    // A leading slash makes a path absolute, and a colon can name a drive on Windows.
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos)
        return false;
    // Only a whole part ".." is refused here; "a..b/c" passes.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..")
            return false;
    // On Linux a backslash is an ordinary character, so the loop above sees "..\x" as a single
    // part; on Windows it would climb out.
    return name.find('\\') == std::string::npos;
}

}  // namespace

bool ReadZip(const std::filesystem::path& zipFile, std::vector<ZipEntry>& entries, std::string& error)
{
    // Entries read before a failure stay in the list, so a caller must not use it after false.
    entries.clear();
    std::string zip;
    if (!base::ReadBytes(zipFile, base::FileKind::Shipped, zip)) {
        error = "cannot read " + zipFile.string();
        return false;
    }
    // The end record is the last 22 bytes, unless a comment follows it.
    size_t end = std::string::npos;
    // Searches backwards from the last place the record fits: a 30-byte file is tried at 8, 7 and
    // so on down to 0. A file under 22 bytes is not searched at all.
    for (size_t at = zip.size() >= 22 ? zip.size() - 22 : std::string::npos; at != std::string::npos && end == std::string::npos;
         at = at > 0 ? at - 1 : std::string::npos)
        if (Word(zip, at, 4) == 0x06054B50)
            end = at;
    if (end == std::string::npos) {
        error = zipFile.string() + " is no zip file";
        return false;
    }
    const uint32_t count = Word(zip, end + 10, 2);
    size_t at = Word(zip, end + 16, 4);
    for (uint32_t i = 0; i < count; ++i) {
        // A central record has 46 fixed bytes, which must be there before its fields are read.
        if (at + 46 > zip.size() || Word(zip, at, 4) != 0x02014B50) {
            error = zipFile.string() + ": damaged central directory";
            return false;
        }
        ZipEntry entry;
        entry.flags = static_cast<uint16_t>(Word(zip, at + 8, 2));
        entry.method = static_cast<uint16_t>(Word(zip, at + 10, 2));
        entry.time = static_cast<uint16_t>(Word(zip, at + 12, 2));
        entry.date = static_cast<uint16_t>(Word(zip, at + 14, 2));
        // The CRC and sizes come from the central record because a local header may hold zeros
        // when the writer put them after the data.
        const uint32_t crc = Word(zip, at + 16, 4);
        const uint32_t packed = Word(zip, at + 20, 4), size = Word(zip, at + 24, 4);
        const uint32_t nameLength = Word(zip, at + 28, 2);
        const uint32_t local = Word(zip, at + 42, 4);
        entry.name = zip.substr(at + 46, nameLength);
        entry.extraBytes = static_cast<uint16_t>(Word(zip, at + 30, 2));
        // The next record starts after the name, extra field and comment: a name of 9 bytes with
        // neither of the others moves `at` by 55.
        at += 46 + nameLength + Word(zip, at + 30, 2) + Word(zip, at + 32, 2);
        // This also refuses an empty name, on which the back() below would be undefined.
        if (!SafeName(entry.name)) {
            error = zipFile.string() + ": refused the entry \"" + entry.name + "\"";
            return false;
        }
        // A folder's local header is not looked at, so its extraBytes counts the central record's
        // alone.
        if (entry.name.back() == '/') {
            entries.push_back(std::move(entry));
            continue;
        }
        if (local + 30 > zip.size() || Word(zip, local, 4) != 0x04034B50) {
            error = zipFile.string() + ": damaged entry " + entry.name;
            return false;
        }
        entry.extraBytes = static_cast<uint16_t>(entry.extraBytes + Word(zip, local + 28, 2));
        // The local header's own lengths are used, since its extra field may differ from the
        // central one. With `local` 100, a name of 9 and 28 extra bytes, the data starts at 167.
        const size_t data = local + 30 + Word(zip, local + 26, 2) + Word(zip, local + 28, 2);
        if (data + packed > zip.size()) {
            error = zipFile.string() + ": entry " + entry.name + " runs past the end";
            return false;
        }
        if (entry.method == 0) {
            entry.bytes = zip.substr(data, packed);
        } else if (entry.method == 8) {
            // A failed inflate does not return here; the emptied bytes go on to the size and CRC
            // test below.
            if (!base::InflateRaw(zip.substr(data, packed), size, entry.bytes))
                entry.bytes.clear();
        } else {
            error = zipFile.string() + ": entry " + entry.name + " is packed in a way this reader does not know";
            return false;
        }
        // For a stored entry this also catches a packed size that differs from the unpacked one.
        if (entry.bytes.size() != size || base::Crc32(entry.bytes) != crc) {
            error = zipFile.string() + ": entry " + entry.name + " does not unpack to what it should";
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

bool Unzip(const std::filesystem::path& zipFile, const std::filesystem::path& folder, std::string& error)
{
    // The whole zip is read and checked before anything is written, so a refused or damaged entry
    // leaves the folder untouched. A failed write leaves the files already unpacked in place.
    std::vector<ZipEntry> entries;
    if (!ReadZip(zipFile, entries, error))
        return false;
    for (const ZipEntry& entry : entries) {
        std::error_code failure;
        const std::filesystem::path target = folder / std::filesystem::path(entry.name).make_preferred();
        if (entry.name.back() == '/') {
            std::filesystem::create_directories(target, failure);
            continue;
        }
        // A zip may list a file without an entry for its folder, so the parent is made here; a
        // failure is left for the write to meet.
        std::filesystem::create_directories(target.parent_path(), failure);
        std::string why;
        if (!base::WriteWholeFile(target, entry.bytes, why)) {
            error = "cannot write " + target.string();
            return false;
        }
    }
    return true;
}

}  // namespace testbed
