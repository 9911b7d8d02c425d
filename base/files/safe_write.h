// The safe writer: a new file written whole or not at all, and a file
// replaced so that a failure at any step leaves the original whole. Every
// file operation goes through the FileServices seam.
#pragma once

#include "base/files/file_services.h"

#include <filesystem>
#include <optional>
#include <string>

namespace base {

// Writes `bytes` to the new file `file` (refused if it exists). False, with
// `error` ending "could not be ...", when a step fails; nothing of the file
// stays then. A stop part-way (the program killed) may leave part of it:
// for a file that must never be seen partial, PutWholeFile.
bool WriteNewFile(const FileServices& services, const std::filesystem::path& file, const std::string& bytes,
                  std::string& error);

// The temporary file of a write, FILE + this, beside the file: one name
// whichever tool writes, so that one left by a run cut short is known.
inline constexpr const char* TemporarySuffix = ".fliprings-check.tmp";

// FILE + TemporarySuffix.
std::filesystem::path TemporaryOf(const std::filesystem::path& file);

// Writes `bytes` as `file`, whole or not at all, whatever stops the program
// when: the bytes go to FILE + TemporarySuffix (one left by a run cut short
// is removed first), which is synced and renamed over the file (replacing
// one there), and the folder is synced. False, with `error` as
// WriteNewFile's or "could not be put in place (WHY)", when a step fails;
// `file` is then as it was and the temporary file gone.
bool PutWholeFile(const FileServices& services, const std::filesystem::path& file, const std::string& bytes,
                  std::string& error);

// Whether a replace keeps the original beside the file.
enum class KeepCopy { Backup, None };

// The step of a replace that failed.
enum class ReplaceStep {
    Done,          // nothing failed
    Unreadable,    // the file cannot be read
    Changed,       // the file holds other bytes than it was read with
    NoBackupName,  // FILE.bak, .bak1 ... .bak999 are all taken
    Backup,        // the copy of the original could not be written
    Temporary,     // the temporary file could not be written
    Replace,       // the temporary file could not be renamed over the file
    Sync,          // the file is replaced, but its folder could not be synced to the disk
};

struct Replaced {
    ReplaceStep failed = ReplaceStep::Done;
    // Unreadable, Backup, Temporary: the reason in words ("could not be
    // created (...)"); Replace, Sync: the system's reason.
    std::string error;
    // The copy of the original; empty when none is kept. After a failure
    // the copy is gone again when this replace wrote it (at Backup, this is
    // the name it was to take).
    std::filesystem::path backup;
    bool copyWritten = false;         // the copy was written now (not one of the same bytes found there)
    std::filesystem::path temporary;  // FILE + TemporarySuffix
    bool made = false;                // there was no such file, and now there is
    bool Done() const { return failed == ReplaceStep::Done; }
};

// The name of the copy of `file`, which holds `current`: FILE.bak, or the
// first of .bak1 ... .bak999 that is free, or that holds these very bytes
// already (a copy made by a run cut short before it replaced the file),
// or that is empty while `current` is not (a copy cut short by a writer
// that wrote copies in place). Any other file of those names is someone's
// earlier copy, and never written over. Empty when none is free.
std::filesystem::path CopyName(const std::filesystem::path& file, const std::string& current);

// Replaces `file`, which holds `current` (nothing: there is no such file,
// and it is made, its folder too), with `bytes`. With KeepCopy::Backup the
// original is kept beside it as CopyName says (an earlier copy is never
// overwritten), written whole or not at all (PutWholeFile). The bytes go
// to a temporary file that is then renamed over the file, and the folder
// is synced after each rename, so a failure or a stop at any step leaves
// the original whole. Someone may have saved the file since it was read:
// when it holds other bytes than `current` (or exists when it was
// absent), nothing is written and their bytes win.
Replaced ReplaceSafely(const FileServices& services, const std::filesystem::path& file,
                       const std::optional<std::string>& current, const std::string& bytes, KeepCopy keep);

// The same, the copy (when `copy` is not empty) taking that name, which
// CopyName gave before: a replace that a record of its steps replays.
Replaced ReplaceSafelyAs(const FileServices& services, const std::filesystem::path& file,
                         const std::optional<std::string>& current, const std::string& bytes,
                         const std::filesystem::path& copy);

}  // namespace base
