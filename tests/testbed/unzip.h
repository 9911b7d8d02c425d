// A zip file read and unpacked as a player's file manager does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testbed {

// One entry as the zip's central directory and its local header give it.
struct ZipEntry {
    std::string name;
    std::uint16_t method = 0;  // 0 stored, 8 deflated
    std::uint16_t flags = 0;
    std::uint16_t time = 0, date = 0;  // MS-DOS's
    std::uint16_t extraBytes = 0;      // of its extra fields, the central record's and the local header's
    std::string bytes;                 // unpacked, its CRC-32 and size checked
};

// The entries of a zip file in the order of its central directory. False,
// with a reason, when it cannot be read, or when an entry would land
// outside the folder it is unpacked into.
bool ReadZip(const std::filesystem::path& zipFile, std::vector<ZipEntry>& entries, std::string& error);

// Unpacks a zip file into `folder` as a file manager does. False, with a
// reason, when it cannot, or when an entry would land outside the folder.
bool Unzip(const std::filesystem::path& zipFile, const std::filesystem::path& folder, std::string& error);

}  // namespace testbed
