#include "base/settings/text_edit.h"

#include "base/mod/shown_path.h"
#include "base/text/encoding.h"

namespace base {

// Gives a clause without a full stop, to be put after words such as "not fixed: ".
std::string ReplaceFailureWords(const std::string& shown, const Replaced& replaced)
{
    switch (replaced.failed) {
    case ReplaceStep::Unreadable:
        return "it " + replaced.error;
    case ReplaceStep::Changed:
        return "it changed since it was read";
    case ReplaceStep::NoBackupName:
        return "no free name for the copy " + shown + ".bak... could be found";
    case ReplaceStep::Backup:
        return "the copy " + ShownBeside(shown, replaced.backup) + " " + replaced.error;
    case ReplaceStep::Temporary:
        return "the temporary file " + ShownBeside(shown, replaced.temporary) + " " + replaced.error;
    // These leave the switch for the words below. With no default, a compiler that warns about
    // unhandled enum values points here when a step is added.
    case ReplaceStep::Replace:
    case ReplaceStep::Sync:
    case ReplaceStep::Done:
        break;
    }
    return "the temporary file " + ShownBeside(shown, replaced.temporary) + " could not replace it (" +
           replaced.error + ")";
}

bool PlainText(const std::string& bytes, std::string& text, std::vector<LineChange>& changes, std::string& refused)
{
    const DetectedEncoding encoding = DetectEncoding(bytes);
    if (!ToSingleBytes(bytes, encoding, text, refused)) {
        // ToSingleBytes has put its reason in `refused`; the encoding's name goes in front of it.
        refused = "the file is " + EncodingName(encoding) + ", and " + refused;
        return false;
    }
    if (encoding.encoding != Encoding::Plain)
        changes.push_back({0, EncodingName(encoding), "plain bytes"});
    return true;
}

std::string WriteWords(const std::string& shown, const std::vector<LineChange>& changes, const Replaced& replaced)
{
    // A failed sync is not a failure here: the new bytes are already in place, so the changes are
    // listed and a warning follows.
    if (!replaced.Done() && replaced.failed != ReplaceStep::Sync)
        return shown + ": not fixed: " + ReplaceFailureWords(shown, replaced) +
               (replaced.failed == ReplaceStep::Changed ? " (run fliprings-check --fix again)" : "") + "; " + shown +
               " is left as it was\n";
    std::string words;
    for (const LineChange& change : changes)
        words += shown + (change.line > 0 ? ":" + std::to_string(change.line) : std::string()) + ": fixed: " +
                 change.before + " -> " + change.after + "\n";
    if (replaced.failed == ReplaceStep::Sync)
        words += shown + ": written, but its folder could not be synced to the disk (" + replaced.error +
                 "), so a power cut may yet take the change back\n";
    // A file just made had no original, so nothing is said of a copy.
    if (replaced.made)
        return words + shown + ": made\n";
    if (!replaced.backup.empty())
        words += shown + ": the original is kept as " + ShownBeside(shown, replaced.backup) + "\n";
    return words;
}

}  // namespace base
