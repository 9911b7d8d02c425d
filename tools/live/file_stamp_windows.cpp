#include "live/file_stamp.h"

#include <windows.h>

namespace live {

// The C++ library here takes file times from the C runtime's stat, in whole
// seconds; the system keeps them in 100 ns units.
bool StampOf(const std::filesystem::path& file, uintmax_t& size, int64_t& writeTime)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data))
        return false;
    size = (static_cast<uintmax_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    writeTime = static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                     data.ftLastWriteTime.dwLowDateTime);
    return true;
}

}  // namespace live
