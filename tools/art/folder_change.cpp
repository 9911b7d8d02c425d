/*
 * Carries out a change of an art folder and the settings file so that a run cut short can be
 * finished or undone later. MakeChange writes a record of the whole change before anything moves,
 * then a Replay does the steps and the record is removed last; a failure turns the record to Back
 * and replays it the other way. FinishCutShort picks up a record left by an earlier run and uses
 * the same Replay. No progress is stored: each step looks at which folders and bytes are on the
 * disk, so it can be repeated. Keep that property, and the syncs between steps, when changing
 * anything here.
 */
#include "art/folder_change.h"

#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/mod/cut_short.h"

#include <cerrno>
#include <optional>
#include <system_error>

namespace art {
namespace {

namespace fs = std::filesystem;
using Direction = base::FolderChange::Direction;

// Looks at the entry itself and not through a link, so a link whose target is gone still counts as
// being there.
bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// A link (to a folder that may lie outside the mod folder) where a record
// names a folder: the replay moves the link, but writes and removes nothing
// through it.
bool Linked(const fs::path& path)
{
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

// Takes away a file, a link or an empty folder; a folder with something in it stays, which
// FoldersBack relies on for the backup folder.
void Remove(const fs::path& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

// The replay of one change, forwards or back, each step done only when the
// folder shows it is not done yet.
struct Replay {
    // These three are references and must outlive the Replay. Callers fill the members by
    // position, so their order matters.
    const base::ShownPath& mod;
    const base::FolderChange& change;
    const base::FileServices& services;
    std::string error;
    base::Replaced settings;  // the settings' write forwards, once made

    base::ShownPath At(const std::string& relative) const { return base::Inside(mod, relative); }

    // Returns false so that a step can end with `return Fail(...)` or be chained after "||".
    bool Fail(const std::string& why)
    {
        error = why;
        return false;
    }

    bool Sync(const fs::path& folder)
    {
        // Cleared first so that the reason given is not one left by an earlier call.
        errno = 0;
        return services.syncFolder(folder) ||
               Fail("the folder " + base::NarrowName(folder) + " could not be synced to the disk (" +
                    base::FailureReason(errno) + ")");
    }

    // The move is synced before the next step builds on it. Moving textures/OBJ_RING to
    // backup/OBJ_RING.3 syncs both parents; moving textures/OBJ_RING.importing to
    // textures/OBJ_RING has one parent and syncs it once. False can also mean that the folder did
    // move and only the sync failed, so what follows must look at the disk again.
    bool Move(const base::ShownPath& from, const base::ShownPath& to)
    {
        errno = 0;
        if (!services.moveFolder(from.path, to.path))
            return Fail("could not move " + from.shown + " to " + to.shown + " (" + base::FailureReason(errno) + ")");
        return Sync(from.path.parent_path()) &&
               (from.path.parent_path() == to.path.parent_path() || Sync(to.path.parent_path()));
    }

    // The file's bytes now (nothing: there is none); false when it cannot be read.
    bool ReadNow(const base::ShownPath& file, std::optional<std::string>& now)
    {
        // No value means no file, which is not the same as an empty file; Settings compares the
        // two as different states.
        now.reset();
        if (!Exists(file.path))
            return true;
        std::string bytes;
        if (const base::FileRead read = base::ReadBytes(file.path, base::FileKind::Text, bytes); !read)
            return Fail(file.shown + " " + base::ReadFaultWords(read, base::FileKind::Text));
        now = std::move(bytes);
        return true;
    }

    // Folders first, then the label, the settings last. With a backup, the disk goes from target
    // and incoming, to backup and incoming, to backup and target; a replay started in any of the
    // three does only the moves still missing.
    bool Forward()
    {
        // A change that names no incoming folder touches no folders, only the settings.
        if (!change.incoming.empty()) {
            const base::ShownPath target = At(change.target), incoming = At(change.incoming);
            if (!change.backup.empty()) {
                const base::ShownPath backup = At(change.backup);
                // Once the backup is there, a folder at the target is not the old one any more and
                // must not be moved over it.
                if (Exists(target.path) && !Exists(backup.path)) {
                    const fs::path backups = backup.path.parent_path();
                    std::error_code failure;
                    // Two calls can fail here: Sync has then set `error` itself, while a failed
                    // create_directories has left it empty.
                    if (!Exists(backups) && (!fs::create_directories(backups, failure) || !Sync(mod.path)))
                        return error.empty() ? Fail("could not make " + base::NarrowName(backups) + " (" +
                                                    failure.message() + ")")
                                             : false;
                    if (!Move(target, backup))
                        return false;
                }
            }
            if (Exists(incoming.path) && !Exists(target.path) && !Move(incoming, target))
                return false;
            // Still there after the step above, so something else holds the target's place; it is
            // not overwritten.
            if (Exists(incoming.path))
                return Fail(target.shown + " is there again, where " + incoming.shown + " is to go");
        }
        return Label() && Settings(true);
    }

    // The backup's label, unless the old folder held an about.txt of its own.
    bool Label()
    {
        if (change.backup.empty() || !Exists(At(change.backup).path))
            return true;
        // The old folder was itself a link and has been moved as one; a label written now would
        // land in the folder it points to.
        if (Linked(At(change.backup).path))
            return Fail(At(change.backup).shown + " is a link to another folder, not a backup this change made");
        const base::ShownPath label = At(change.backup + "/" + base::BackupLabelFile);
        if (Exists(label.path))
            return true;
        std::string why;
        return base::PutWholeFile(services, label.path, change.label, why) || Fail("the label " + label.shown + " " + why);
    }

    // The settings file as the change wrote it or as it stood before; bytes
    // of neither were saved meanwhile by someone else, whose they stay.
    bool Settings(bool forward)
    {
        // No bytes to write means that the change leaves the settings alone, in both directions.
        if (!change.settingsAfter)
            return true;
        const base::ShownPath file = At(change.settingsFile);
        std::optional<std::string> now;
        if (!ReadNow(file, now))
            return false;
        // A missing file counts as the state before when the change recorded none.
        if (now != change.settingsAfter && now != change.settingsBefore)
            return Fail(file.shown + " holds other bytes than before the change and than it writes: it was saved "
                                     "meanwhile, and is left as it is");
        return forward ? SettingsForward(file, now) : SettingsBack(file, now);
    }

    bool SettingsForward(const base::ShownPath& file, const std::optional<std::string>& now)
    {
        if (now == change.settingsAfter)
            return true;
        // The result is kept in `settings`, which MakeChange hands to its caller, also when the
        // write failed. It keeps its default when the file already held the new bytes.
        settings = base::ReplaceSafelyAs(services, file.path, change.settingsBefore, *change.settingsAfter,
                                         change.settingsCopy.empty() ? fs::path() : At(change.settingsCopy).path);
        return settings.Done() || Fail(file.shown + " could not be written");
    }

    // The reverse of Forward's order. When the settings cannot be put back the folders are not
    // touched, so the new art stays with the settings that may belong to it.
    bool Back() { return Settings(false) && FoldersBack(); }

    bool SettingsBack(const base::ShownPath& file, const std::optional<std::string>& now)
    {
        // Settings has let through only the bytes after or before the change; in the second case
        // the file is already right and just the leftovers below are cleared.
        if (now == change.settingsAfter && change.settingsBefore) {
            const base::Replaced back =
                base::ReplaceSafely(services, file.path, now, *change.settingsBefore, base::KeepCopy::None);
            if (!back.Done())
                return Fail(file.shown + " could not be written back (" + back.error + ")");
        } else if (now == change.settingsAfter) {
            Remove(file.path);  // made by the change
        }
        Remove(base::TemporaryOf(file.path));
        if (!change.settingsCopy.empty() && change.copyWritten) {
            const base::ShownPath copy = At(change.settingsCopy);
            std::string held;
            // The copy goes only when it holds exactly the bytes from before the change; one that
            // differs is kept.
            if (change.settingsBefore && base::ReadBytes(copy.path, base::FileKind::Text, held) && held == *change.settingsBefore)
                Remove(copy.path);
            Remove(base::TemporaryOf(copy.path));
        }
        return Sync(file.path.parent_path());
    }

    // The new folder is moved back to the incoming name and deleted there, never at the target. A
    // run cut short while deleting thus leaves a partial folder only under a name that the next
    // replay deletes anyway.
    bool FoldersBack()
    {
        if (change.incoming.empty())
            return true;
        const base::ShownPath target = At(change.target), incoming = At(change.incoming);
        const bool kept = !change.backup.empty();
        // A backup on the disk means that the old folder is still away from its place.
        if (kept && Exists(At(change.backup).path)) {
            const base::ShownPath backup = At(change.backup);
            const base::ShownPath label = At(change.backup + "/" + base::BackupLabelFile);
            std::string held;
            if (!Linked(backup.path)) {
                // Only a label with this change's own bytes is removed; an about.txt that the old
                // folder brought along goes back with it.
                if (base::ReadBytes(label.path, base::FileKind::Text, held) && held == change.label)
                    Remove(label.path);
                Remove(base::TemporaryOf(label.path));
            }
            // With the backup still present, a folder at the target is the new one. `error` is
            // empty when the incoming name was taken, and set when Move failed.
            if (Exists(target.path) && (Exists(incoming.path) || !Move(target, incoming)))
                return error.empty() ? Fail(incoming.shown + " is there again, where " + target.shown + " is to go")
                                     : false;
            // The target is free by now, either never filled or emptied just above.
            if (!Move(backup, target))
                return false;
        } else if (!kept && Exists(target.path) && !Exists(incoming.path) && !Move(target, incoming)) {
            return false;
        }
        std::error_code failure;
        // A missing folder is no failure to remove_all, so a repeated undo passes through here.
        fs::remove_all(incoming.path, failure);
        if (failure)
            return Fail("could not remove " + incoming.shown + " (" + failure.message() + ")");
        if (!Sync(incoming.path.parent_path()))
            return false;
        // The backup folder is taken away only if this change made it, and other backups in it
        // keep it in place.
        if (kept && change.madeBackups) {
            Remove(At(change.backup).path.parent_path());  // only when empty
            return Sync(mod.path);
        }
        return true;
    }
};

base::ShownPath Record(const base::ShownPath& mod)
{
    return base::Inside(mod, base::ChangeRecordFile);
}

bool WriteRecord(const base::ShownPath& mod, const base::FolderChange& change, const base::FileServices& services,
                 std::string& error)
{
    const base::ShownPath record = Record(mod);
    std::string why;
    if (base::PutWholeFile(services, record.path, base::FormatChange(change), why))
        return true;
    error = "the record " + record.shown + " " + why;
    return false;
}

// The record gone (a sync that fails leaves a record a replay finds done).
void RemoveRecord(const base::ShownPath& mod, const base::FileServices& services)
{
    Remove(Record(mod).path);
    Remove(base::TemporaryOf(Record(mod).path));
    services.syncFolder(mod.path);
}

// Takes the change back, the record saying so first: an undo begun is
// never taken forwards again.
bool PutBack(const base::ShownPath& mod, const base::FolderChange& change, const base::FileServices& services,
             std::string& error)
{
    base::FolderChange back = change;
    back.direction = Direction::Back;
    if (change.direction != Direction::Back && !WriteRecord(mod, back, services, error))
        return false;
    Replay replay{mod, back, services, {}, {}};
    if (!replay.Back()) {
        error = replay.error;
        return false;
    }
    RemoveRecord(mod, services);
    return true;
}

}  // namespace

// Ends in one of three ways: `made`; not made but `putBack`, with the reason in `error`; or
// neither, where the record stays on the disk and `error` gives both reasons.
ChangeOutcome MakeChange(const base::ShownPath& mod, const base::FolderChange& change,
                         const base::FileServices& services)
{
    ChangeOutcome outcome;
    if (!WriteRecord(mod, change, services, outcome.error)) {
        // Nothing is moved yet: without its record (one that is in place but
        // not synced too) the new folder is only a leftover.
        Remove(Record(mod).path);
        std::error_code ignored;
        if (!change.incoming.empty())
            fs::remove_all(base::Inside(mod, change.incoming).path, ignored);
        // Nothing was moved, so what stood before is still in place.
        outcome.putBack = true;
        return outcome;
    }
    Replay forward{mod, change, services, {}, {}};
    const bool made = forward.Forward();
    // Taken before the outcome is known, so the caller has the result of the settings' write after
    // a failure too.
    outcome.settings = forward.settings;
    if (made) {
        RemoveRecord(mod, services);
        outcome.made = true;
        return outcome;
    }
    outcome.error = forward.error;
    std::string why;
    outcome.putBack = PutBack(mod, change, services, why);
    if (!outcome.putBack)
        outcome.error += "; and what stood before could not be put back: " + why;
    return outcome;
}

// With nothing to finish, `found` is false and `done` true. A record is followed in its own
// direction unless `undo` asks for the way back, and `words` tells the user what was done.
CutShortEnd FinishCutShort(const base::ShownPath& mod, bool undo, const base::FileServices& services)
{
    CutShortEnd end;
    bool unreadable = false;
    const std::optional<base::FolderChange> change = base::ReadChangeRecord(mod, &unreadable);
    // An unreadable record does not say which folder is which, so nothing is moved or deleted.
    if (unreadable) {
        end.found = true;
        end.words = Record(mod).shown +
                    " is a record of a change of the art that did not finish, which this fliprings-art cannot read: "
                    "compare the folders in textures and backup, then delete it";
        return end;
    }
    if (change) {
        end.found = true;
        const bool back = undo || change->direction == Direction::Back;
        const std::string what = change->what + " into " + base::Inside(mod, change->target).shown + " did not finish";
        std::string why;
        if (back) {
            end.done = PutBack(mod, *change, services, why);
            end.words = what + (end.done ? "; it is undone now: what stood before is back" : ", and could not be undone: " + why);
            return end;
        }
        // Unlike MakeChange, a failure here is not undone: the record stays, and a later call can
        // finish the change or, with `undo`, take it back.
        Replay replay{mod, *change, services, {}, {}};
        end.done = replay.Forward();
        if (end.done)
            RemoveRecord(mod, services);
        end.words = what + (end.done ? "; it is finished now" : ", and could not be finished: " + replay.error);
        return end;
    }
    std::string left;
    end.done = true;
    // Without a record no step of a change has begun, so leftovers are simply deleted. One that
    // cannot be removed makes `done` false for good, but the others are still tried.
    for (const std::string& relative : base::LeftBeforeRecord(mod)) {
        const base::ShownPath leftover = base::Inside(mod, relative);
        std::error_code failure;
        fs::remove_all(leftover.path, failure);
        end.done = end.done && !failure;
        left += (left.empty() ? "" : ", ") + leftover.shown;
    }
    end.found = !left.empty();
    if (end.found)
        end.words = "a change of the art was cut short before it changed anything; what it left (" + left + ") " +
                    (end.done ? "is cleared away" : "could not all be removed");
    return end;
}

}  // namespace art
