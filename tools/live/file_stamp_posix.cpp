#include "live/file_stamp.h"

#include <system_error>

namespace live {

// The C++ library's file times carry the nanoseconds of POSIX systems.
bool StampOf(const std::filesystem::path& file, uintmax_t& size, int64_t& writeTime)
{
    std::error_code error;
    size = std::filesystem::file_size(file, error);
    if (error)
        return false;
    const auto time = std::filesystem::last_write_time(file, error);
    if (error)
        return false;
    writeTime = static_cast<int64_t>(time.time_since_epoch().count());
    return true;
}

}  // namespace live
