/*
 * Replaces a file's contents in one go; the old contents are gone once the open succeeds, even
 * when the write then fails.
 */
#include "base/files/write.h"

#include "base/files/narrow_path.h"

#include <fstream>
#include <system_error>

namespace base {

bool WriteWholeFile(const std::filesystem::path& file, const std::string& bytes, std::string& error)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot create the file";
        // The commonest cause, a folder mistyped, is said.
        std::error_code failure;
        const std::filesystem::path folder = file.parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, failure))
            error += ": there is no folder " + NarrowName(folder);
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushes what is still buffered: a full disk may show only here, so the test comes after.
    out.close();
    if (!out) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

}  // namespace base
