/*
 * Puts bytes on disk so that the target name holds either the old content or the new. WriteNewFile
 * creates and fills one file; PutWholeFile runs it on a temporary name, renames that over the
 * target and syncs the folder. ReplaceSafely picks a name for the copy of the original and hands
 * over to ReplaceSafelyAs, which compares the file with what the caller read, writes the copy,
 * then writes and renames the new bytes. The calls that report through errno share it, so it is
 * zeroed before them and read before any cleanup.
 */
#include "base/files/safe_write.h"

#include "base/files/read.h"

#include <cerrno>
#include <system_error>

namespace base {
namespace {

namespace fs = std::filesystem;

// Reads errno at the moment of the call, so it must come before Remove or any other call that
// could change it.
std::string Reason()
{
    return FailureReason(errno);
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

// What a copy's name holds, for CopyName.
enum class CopyState { Free, Same, LeftEmpty, Taken };

CopyState StateOf(const fs::path& copy, const std::string& current)
{
    std::error_code error;
    // exists gives false both for an absent file and for a failed lookup; only `error` tells them
    // apart, and a failed lookup must not pass as Free.
    if (!fs::exists(copy, error))
        return error ? CopyState::Taken : CopyState::Free;
    std::string held;
    if (!fs::is_regular_file(copy, error) || !ReadBytes(copy, FileKind::Text, held))
        return CopyState::Taken;
    if (held == current)
        return CopyState::Same;
    // Two empty contents were already Same above, so LeftEmpty means there are bytes the copy
    // lacks.
    return held.empty() && !current.empty() ? CopyState::LeftEmpty : CopyState::Taken;
}

fs::path CopyCandidate(const fs::path& file, int n)
{
    fs::path copy = file;
    // += extends the file name itself and adds no separator: a.ini gives a.ini.bak for n = 0 and
    // a.ini.bak1 for n = 1.
    copy += n == 0 ? std::string(".bak") : ".bak" + std::to_string(n);
    return copy;
}

}  // namespace

fs::path TemporaryOf(const fs::path& file)
{
    fs::path temporary = file;
    temporary += TemporarySuffix;
    return temporary;
}

bool WriteNewFile(const FileServices& services, const fs::path& file, const std::string& bytes, std::string& error)
{
    errno = 0;
    std::FILE* stream = services.create(file);
    if (!stream) {
        error = "could not be created (" + Reason() + ")";
        return false;
    }
    const bool written = services.write(bytes.data(), bytes.size(), stream) == bytes.size();
    // Closing can overwrite errno, so the write's own reason is kept first. The stream is closed
    // even after a short write.
    const int savedErrno = errno;
    const bool closed = services.close(stream) == 0;
    if (written && closed)
        return true;
    // When the write succeeded, it was the close that failed and errno is still its own; otherwise
    // the saved value is put back for Reason().
    errno = written ? errno : savedErrno;
    error = "could not be written in full (" + Reason() + "; is the disk full?)";
    Remove(file);
    return false;
}

bool PutWholeFile(const FileServices& services, const fs::path& file, const std::string& bytes, std::string& error)
{
    const fs::path temporary = TemporaryOf(file);
    Remove(temporary);  // left by a run that was cut short
    if (!WriteNewFile(services, temporary, bytes, error))
        return false;
    errno = 0;
    if (!services.replace(temporary, file)) {
        error = "could not be put in place (" + Reason() + ")";
        Remove(temporary);
        return false;
    }
    errno = 0;
    if (!services.syncFolder(file.parent_path())) {
        error = "is written, but its folder could not be synced to the disk (" + Reason() + ")";
        return false;
    }
    return true;
}

fs::path CopyName(const fs::path& file, const std::string& current)
{
    for (int n = 0; n <= 999; ++n) {
        const fs::path copy = CopyCandidate(file, n);
        if (StateOf(copy, current) != CopyState::Taken)
            return copy;
    }
    return {};
}

Replaced ReplaceSafely(const FileServices& services, const fs::path& file, const std::optional<std::string>& current,
                       const std::string& bytes, KeepCopy keep)
{
    fs::path copy;
    if (current && keep == KeepCopy::Backup) {
        copy = CopyName(file, *current);
        if (copy.empty()) {
            Replaced replaced;
            replaced.temporary = TemporaryOf(file);
            replaced.failed = ReplaceStep::NoBackupName;
            return replaced;
        }
    }
    return ReplaceSafelyAs(services, file, current, bytes, copy);
}

Replaced ReplaceSafelyAs(const FileServices& services, const fs::path& file, const std::optional<std::string>& current,
                         const std::string& bytes, const fs::path& copy)
{
    Replaced replaced;
    replaced.temporary = TemporaryOf(file);
    // Ends a replace early. The copy is deleted only if this run wrote it, while `backup` keeps
    // its name for the caller's message.
    const auto fail = [&](ReplaceStep step) {
        replaced.failed = step;
        if (replaced.copyWritten)
            Remove(replaced.backup);
        replaced.copyWritten = false;
        return replaced;
    };
    // The writer replaces settings and index files, whose size is looked at
    // before they are read: one past a settings file's most changed anyway.
    std::string now;
    if (current) {
        const FileRead read = ReadBytes(file, FileKind::Text, now);
        // A file that cannot be read and no longer exists is not Unreadable; it falls through to
        // the test below and counts as Changed.
        if (read.fault == ReadFault::CannotRead && Exists(file)) {
            replaced.error = ReadFaultWords(read, FileKind::Text);
            return fail(ReplaceStep::Unreadable);
        }
    }
    if (current ? !Exists(file) || now != *current : Exists(file))
        return fail(ReplaceStep::Changed);
    if (!current) {
        // A folder that cannot be made is not reported here; creating the temporary file in it
        // then fails and gives the reason.
        std::error_code ignored;
        fs::create_directories(file.parent_path(), ignored);
    }
    if (current && !copy.empty()) {
        replaced.backup = copy;
        const CopyState state = StateOf(copy, *current);
        if (state == CopyState::Taken)
            return fail(ReplaceStep::NoBackupName);
        // Whatever stood at a name CopyName gives is this writer's to write
        // over, and to take away again when a later step fails.
        replaced.copyWritten = state != CopyState::Same;
        if (replaced.copyWritten && !PutWholeFile(services, copy, *current, replaced.error))
            return fail(ReplaceStep::Backup);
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
    // Set before the sync, since the file is in place even if that fails.
    replaced.made = !current;
    errno = 0;
    if (!services.syncFolder(file.parent_path())) {
        replaced.error = Reason();
        // Does not go through fail(): the original has been replaced by now, so the copy holding
        // its bytes must stay.
        replaced.failed = ReplaceStep::Sync;
    }
    return replaced;
}

}  // namespace base
