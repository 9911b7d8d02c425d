#include "base/files/safe_write.h"

#include "base/files/read.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace base {
namespace {

namespace fs = std::filesystem;

std::string Reason()
{
    return std::strerror(errno ? errno : EIO);
}

// A name that cannot even be looked up counts as taken.
bool Exists(const fs::path& file)
{
    std::error_code error;
    return fs::exists(file, error) || error;
}

void Remove(const fs::path& file)
{
    std::error_code ignored;
    if (!file.empty())
        fs::remove(file, ignored);
}

bool StillHolds(const fs::path& file, const std::optional<std::string>& current)
{
    // The writer replaces settings and index files, whose size is looked at
    // before they are read; one of another size changed anyway.
    std::string now;
    if (!current)
        return !Exists(file);
    const FileRead size = SizeOfFile(file, FileKind::Text);
    return size && size.size == current->size() && ReadBytes(file, FileKind::Text, now) && now == *current;
}

// FILE.bak, or the first of .bak1 ... .bak999 that is free; empty when
// none is (give up rather than look for ever).
fs::path FreeBackupName(const fs::path& file)
{
    fs::path backup = file;
    backup += ".bak";
    for (int n = 1; Exists(backup); ++n) {
        if (n > 999)
            return {};
        backup = file;
        backup += ".bak" + std::to_string(n);
    }
    return backup;
}

}  // namespace

bool WriteNewFile(const FileServices& services, const fs::path& file, const std::string& bytes, std::string& error)
{
    errno = 0;
    std::FILE* stream = services.create(file);
    if (!stream) {
        error = "could not be created (" + Reason() + ")";
        return false;
    }
    const bool written = services.write(bytes.data(), bytes.size(), stream) == bytes.size();
    const int savedErrno = errno;
    const bool closed = services.close(stream) == 0;
    if (written && closed)
        return true;
    errno = written ? errno : savedErrno;
    error = "could not be written in full (" + Reason() + "; is the disk full?)";
    Remove(file);
    return false;
}

Replaced ReplaceSafely(const FileServices& services, const fs::path& file, const std::optional<std::string>& current,
                       const std::string& bytes, KeepCopy keep)
{
    Replaced replaced;
    replaced.temporary = file;
    replaced.temporary += TemporarySuffix;
    const auto fail = [&](ReplaceStep step) {
        replaced.failed = step;
        Remove(replaced.backup);
        return replaced;
    };
    if (!StillHolds(file, current))
        return fail(ReplaceStep::Changed);
    if (!current) {
        std::error_code ignored;
        fs::create_directories(file.parent_path(), ignored);
    }
    if (current && keep == KeepCopy::Backup) {
        const fs::path backup = FreeBackupName(file);
        if (backup.empty())
            return fail(ReplaceStep::NoBackupName);
        if (!WriteNewFile(services, backup, *current, replaced.error)) {
            replaced.backup = backup;  // named in the failure; WriteNewFile left nothing
            replaced.failed = ReplaceStep::Backup;
            return replaced;
        }
        replaced.backup = backup;
    }
    Remove(replaced.temporary);  // left by a run that was cut short
    if (!WriteNewFile(services, replaced.temporary, bytes, replaced.error))
        return fail(ReplaceStep::Temporary);
    errno = 0;
    if (!services.replace(replaced.temporary, file)) {
        replaced.error = Reason();
        Remove(replaced.temporary);
        return fail(ReplaceStep::Replace);
    }
    replaced.made = !current;
    return replaced;
}

}  // namespace base
