/*
 * Turns what a stopped change leaves in a mod folder into problems to show, each with its remedy.
 * CutShortProblems asks ReadChangeRecord first, and a record, readable or not, settles the answer:
 * nothing else is looked for. Only without one does it report what LeftBeforeRecord finds, then
 * the temporary files beside the settings and the indexes. Those searches go through EndingIn,
 * which matches names by suffix in one folder and does not descend into others.
 */
#include "base/mod/cut_short.h"

#include "base/files/find.h"
#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/files/safe_write.h"
#include "base/mod/mod_folder.h"
#include "base/text/fold.h"

#include <system_error>

namespace base {
namespace {

namespace fs = std::filesystem;

// Text that is nothing but the suffix does not match, so a caller that cuts the suffix off has a
// name left. The length test comes first because substr throws when its start lies past the end.
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() > end.size() && FoldCase(text.substr(text.size() - end.size())) == FoldCase(end);
}

// The names in `folder` (found in any letter case below the mod folder)
// that end in `suffix`, as "FOLDER/NAME" inside the mod folder.
std::vector<std::string> EndingIn(const ShownPath& mod, const std::string& folder, const std::string& suffix)
{
    std::vector<std::string> found;
    const std::optional<std::string> spelling =
        folder.empty() ? std::optional<std::string>("") : FindSpelling(mod.path, folder, EntryKind::Folder);
    if (!spelling)
        return found;
    std::error_code error;
    // A folder that cannot be opened or read on ends the loop through the error code, and the
    // names found so far still count.
    for (fs::directory_iterator it(mod.path / PathFromNarrow(*spelling), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = NarrowName(it->path().filename());
        if (EndsWith(name, suffix))
            found.push_back(spelling->empty() ? name : *spelling + "/" + name);
    }
    return found;
}

std::string Unfinished(const ShownPath& folder, const FolderChange& change)
{
    const std::string finish = ArtCommand(folder, "finish");
    // An undo may already have removed part of the new folder, so only finish is offered here; the
    // forward case below offers undo as well.
    if (change.direction == FolderChange::Direction::Back)
        return "the undo of " + change.what + " into it did not finish (cut short, or still under way): run " +
               finish + " to complete the undo";
    return change.what + " into it did not finish (cut short, or still under way), so its art and " +
           NativePath(change.settingsFile) + " may not belong together: run " + finish +
           " to complete it, or " + ArtCommand(folder, "undo") + " to put back what stood before";
}

}  // namespace

std::optional<FolderChange> ReadChangeRecord(const ShownPath& folder, bool* unreadable)
{
    if (unreadable)
        *unreadable = false;
    const fs::path file = FindEntry(folder.path, ChangeRecordFile, EntryKind::File);
    std::string bytes;
    if (file.empty())
        return std::nullopt;
    // ParseChange may fill some fields before it fails, so it works on a local that is then
    // dropped, and no half-read change gets out.
    FolderChange change;
    if (ReadBytes(file, FileKind::Shipped, bytes) && ParseChange(bytes, change))
        return change;
    if (unreadable)
        *unreadable = true;
    return std::nullopt;
}

std::vector<std::string> LeftBeforeRecord(const ShownPath& folder)
{
    std::vector<std::string> left = EndingIn(folder, TexturesFolder, IncomingSuffix);
    // Of the temporary files in the mod folder itself only the record's counts here;
    // CutShortProblems reports the others as cut-short writes.
    for (const std::string& temporary : EndingIn(folder, "", TemporarySuffix))
        if (FoldCase(temporary) == FoldCase(std::string(ChangeRecordFile) + TemporarySuffix))
            left.push_back(temporary);
    return left;
}

std::string ArtCommand(const ShownPath& folder, const std::string& command)
{
    const std::string shown = folder.shown.find(' ') == std::string::npos ? folder.shown : "\"" + folder.shown + "\"";
    return "fliprings-art " + command + (shown.empty() ? "" : " " + shown);
}

std::vector<Problem> CutShortProblems(const ShownPath& folder, std::string& unfinished)
{
    std::vector<Problem> problems;
    unfinished.clear();
    bool unreadable = false;
    const std::optional<FolderChange> change = ReadChangeRecord(folder, &unreadable);
    if (change) {
        unfinished = change->archive;
        problems.push_back({NativePath(change->target), 0, Severity::Error, Unfinished(folder, *change)});
    } else if (unreadable) {
        problems.push_back({ChangeRecordFile, 0, Severity::Error,
                            "a record of a change of the art that did not finish, which this fliprings-art cannot "
                            "read: compare the folders in textures and backup, then delete it"});
    }
    if (change || unreadable)
        return problems;
    // Left before any change was made: the art in use is whole.
    const std::string clear = "run " + ArtCommand(folder, "finish") + " to clear it away, or delete it";
    for (const std::string& left : LeftBeforeRecord(folder)) {
        const bool incoming = EndsWith(left, IncomingSuffix);
        // textures/OBJ_RING.importing, 27 characters, loses the 10 of the suffix and becomes
        // textures/OBJ_RING. For the record's temporary file the result means nothing, and the
        // message below does not use it.
        const std::string archive = left.substr(0, left.size() - std::string(IncomingSuffix).size());
        problems.push_back({NativePath(left), 0, Severity::Warning,
                            (incoming ? "left by an import into " + NativePath(archive)
                                      : std::string("left by a change of the art")) +
                                " that was cut short before it changed anything (the art in use is whole): " + clear});
    }
    // A safe write's temporary file: the file it was to replace is whole.
    const std::string sprites = SpriteFile();
    std::vector<std::string> folders{"", sprites.substr(0, sprites.rfind('/'))};
    for (const ArchiveInfo& archive : Archives())
        folders.push_back(ArchiveFolder(archive.name));
    for (const std::string& place : folders)
        for (const std::string& temporary : EndingIn(folder, place, TemporarySuffix)) {
            const std::string file = temporary.substr(0, temporary.size() - std::string(TemporarySuffix).size());
            // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a file in the mod
            // folder itself keeps its whole name.
            const std::string name = file.substr(file.rfind('/') + 1);
            // LeftBeforeRecord has already given the record's temporary file, which would
            // otherwise be reported twice.
            if (FoldCase(name) != FoldCase(ChangeRecordFile))
                problems.push_back({NativePath(temporary), 0, Severity::Warning,
                                    "the temporary file of a write of " + name + " that was cut short (" + name +
                                        " is as it was before it): delete it"});
        }
    return problems;
}

}  // namespace base
