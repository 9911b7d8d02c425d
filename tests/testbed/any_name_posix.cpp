/*
 * Writes and removes through plain standard-library calls, because POSIX systems take a name such
 * as CON.png as it is written.
 */
#include "tests/testbed/any_name.h"

#include <fstream>
#include <stdexcept>

namespace testbed {

void WriteFileOfAnyName(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    // A failed open leaves the stream failed too, so this test covers both.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

void RemoveAllOfAnyName(const std::filesystem::path& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace testbed
