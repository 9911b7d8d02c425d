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
// stays then.
bool WriteNewFile(const FileServices& services, const std::filesystem::path& file, const std::string& bytes,
                  std::string& error);

// The temporary file of a replace, FILE + this, beside the file: one name
// whichever tool writes, so that one left by a run cut short is known.
inline constexpr const char* TemporarySuffix = ".fliprings-check.tmp";

// Whether a replace keeps the original beside the file.
enum class KeepCopy { Backup, None };

// The step of a replace that failed.
enum class ReplaceStep {
    Done,          // nothing failed
    Changed,       // the file holds other bytes than it was read with
    NoBackupName,  // FILE.bak, .bak1 ... .bak999 are all taken
    Backup,        // the copy of the original could not be written
    Temporary,     // the temporary file could not be written
    Replace,       // the temporary file could not be renamed over the file
};

struct Replaced {
    ReplaceStep failed = ReplaceStep::Done;
    // Backup, Temporary: WriteNewFile's error; Replace: the system's reason.
    std::string error;
    // The copy of the original; empty when none is kept. After a failure
    // the copy is gone again (at Backup, this is the name it was to take).
    std::filesystem::path backup;
    std::filesystem::path temporary;  // FILE + TemporarySuffix
    bool made = false;                // there was no such file, and now there is
    bool Done() const { return failed == ReplaceStep::Done; }
};

// Replaces `file`, which holds `current` (nothing: there is no such file,
// and it is made, its folder too), with `bytes`. With KeepCopy::Backup the
// original is kept beside it as FILE.bak (.bak1, .bak2 ... when taken; an
// earlier copy is never overwritten). The bytes go to a temporary file
// that is then renamed over the file, so a failure at any step leaves the
// original whole and nothing else behind. Someone may have saved the file
// since it was read: when it holds other bytes than `current` (or exists
// when it was absent), nothing is written and their bytes win.
Replaced ReplaceSafely(const FileServices& services, const std::filesystem::path& file,
                       const std::optional<std::string>& current, const std::string& bytes, KeepCopy keep);

}  // namespace base
