/*
 * Keeps bytes in a file of their own for as long as the object lives. The constructor chooses a
 * folder, tries random names until one can be created and filled, and sets `path` only on success;
 * the destructor removes that file.
 */
#include "base/files/scratch_file.h"

#include "base/files/file_services.h"
#include "base/files/narrow_path.h"

#include <cstdio>
#include <random>
#include <stdexcept>
#include <system_error>

namespace base {

namespace {

namespace fs = std::filesystem;

fs::path ScratchFolder(const fs::path& fallback)
{
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    return !error && NarrowsExactly(temporary) ? temporary : fallback;
}

}  // namespace

ScratchFile::ScratchFile(const std::string& bytes, const fs::path& fallback)
{
    const fs::path folder = ScratchFolder(fallback);
    // A name no other process picks: a random one, made only when new.
    static std::mt19937 names{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = folder / ("fliprings-scratch-" + std::to_string(names()) + ".tmp");
        std::FILE* file = CreateNewFile(candidate);
        if (!file)
            continue;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // fclose comes first in the test so the stream is closed even after a short write, and
        // because buffered bytes may fail only then.
        if (std::fclose(file) == 0 && written) {
            path = candidate;
            return;
        }
        // A failed attempt is removed here, as the destructor knows only `path`.
        std::error_code ignored;
        fs::remove(candidate, ignored);
    }
    throw std::runtime_error("no scratch file could be made in " + NarrowName(folder));
}

ScratchFile::~ScratchFile()
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace base
