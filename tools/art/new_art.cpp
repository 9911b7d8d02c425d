/*
 * Puts a set of new files into an archive's folder together with the settings that go with them.
 * PutNewArt first plans the settings edit in memory and compares the new files with those
 * standing. PlanChange then turns that into a FolderChange record, WriteIncoming lays the files in
 * a folder beside the target, and MakeChange carries out the record. Refusals travel in
 * ImportResult, with false as the return value. FinishEarlierChange deals with a change cut short
 * before.
 */
#include "art/new_art.h"

#include "art/backups.h"
#include "art/folder_change.h"
#include "art/sprite_comments.h"
#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/files/safe_write.h"
#include "base/mod/cut_short.h"
#include "base/mod/folder_change.h"
#include "base/settings/text_edit.h"

#include <optional>
#include <system_error>

namespace art {
namespace {

namespace fs = std::filesystem;

// Returns false so that a caller can record the reason and give up in one return statement.
bool Refuse(ImportResult& result, const std::string& why)
{
    result.refused = why;
    return false;
}

// "textures/OBJ_RING", "system/sprite.ini" as the mod folder spells them
// where they are there.
std::string Spelled(const base::ShownPath& mod, const std::string& relative, base::EntryKind kind)
{
    // A name that is not there yet keeps the spelling it was asked for, and is made with it.
    return base::FindSpelling(mod.path, relative, kind).value_or(relative);
}

// Whether the archive's folder holds each of these files with these bytes.
bool SameArt(const fs::path& folder, const NewArt& art)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return false;
    // A file that is absent, unreadable or different ends the comparison with false, and the art
    // then goes through the full change with a backup of what stood.
    for (const auto& [name, bytes] : art.files) {
        std::string held;
        if (!base::ReadBytes(folder / base::PathFromNarrow(name), base::FileKind::Shipped, held) || held != bytes)
            return false;
    }
    return true;
}

// The new folder, written whole and synced before the change's record
// names it; nothing of it stays when a step fails.
bool WriteIncoming(const base::ShownPath& incoming, const NewArt& art, const base::FileServices& services,
                   std::string& error)
{
    // Leftovers of an earlier attempt go first, or their files would be moved into place along
    // with the new ones.
    std::error_code failure;
    fs::remove_all(incoming.path, failure);
    fs::create_directories(incoming.path, failure);
    if (failure) {
        error = "could not make " + incoming.shown + " (" + failure.message() + ")";
        return false;
    }
    bool written = true;
    for (const auto& [name, bytes] : art.files) {
        const base::ShownPath file = base::Inside(incoming, name);
        if (!base::WriteNewFile(services, file.path, bytes, error)) {
            error = file.shown + " " + error;
            written = false;
            break;
        }
    }
    // Cleared so that the reason given below comes from the sync and not from some earlier call.
    // The folder is synced for the files in it, its parent for the folder's own entry.
    errno = 0;
    if (written && !(services.syncFolder(incoming.path) && services.syncFolder(incoming.path.parent_path()))) {
        error = "the folder " + incoming.shown + " could not be synced to the disk (" + base::FailureReason(errno) + ")";
        written = false;
    }
    // The removal reports into failure, so the reason already in error reaches the caller
    // unchanged.
    if (!written)
        fs::remove_all(incoming.path, failure);
    return written;
}

// What the change is to do, from the folder as it is now.
bool PlanChange(const base::ShownPath& mod, const NewArt& art, const base::SettingsEdit& settings, bool same,
                base::FolderChange& change, int& backupNumber, ImportResult& result)
{
    // Works on a change whose paths are still empty, and an empty path is itself the plan: no
    // incoming means no art to move, no backup means nothing stood there to keep. It only reads
    // the disk, so a refusal here leaves the folder untouched.
    const base::ArchiveInfo& archive = *art.archive;
    change.what = art.what;
    change.archive = archive.name;
    change.target = Spelled(mod, base::ArchiveFolder(archive.name), base::EntryKind::Folder);
    const bool standing = base::FindInside(mod, change.target, base::EntryKind::Folder).has_value();
    // For the same art both incoming and backup stay empty, and the change comes down to the
    // settings alone.
    if (!same) {
        change.incoming = Spelled(mod, base::TexturesFolder, base::EntryKind::Folder) + "/" + archive.name +
                          base::IncomingSuffix;
        const base::ShownPath backups = base::Inside(mod, base::BackupsFolder);
        std::error_code error;
        if (standing && fs::exists(backups.path, error) && !fs::is_directory(backups.path, error))
            return Refuse(result, backups.shown + " is a file, where a folder is to keep what stands in " +
                                      base::Inside(mod, change.target).shown + ": rename or move that file");
        if (standing) {
            change.backup = NextBackup(mod, archive.name, backupNumber);
            if (change.backup.empty())
                return Refuse(result, "no free number for a backup of the textures is left in " + backups.shown);
            // Noted before anything is made, while it can still be told whether the folder holding
            // the backups was there already.
            change.madeBackups = !fs::exists(base::Inside(mod, change.backup).path.parent_path(), error);
        }
    }
    const base::ModSettings before = base::ReadModSettings(mod.path);
    // The addresses are compared, not the names: the archive must point into base::Archives()
    // itself, since a copy of the ring's entry would get the effect's settings in its label.
    const base::SpriteSettings& sprite = &archive == &base::Archives().front() ? before.ring : before.effect;
    change.label = FormatLabel({archive.name, art.before, TimeNow(), sprite.TextureCount, sprite.FrameIncrement});
    change.settingsFile = Spelled(mod, base::SpriteFile(), base::EntryKind::File);
    change.settingsBefore = settings.original;
    // Left unset when nothing changes. PutNewArt later reads a set settingsAfter as the sign that
    // the settings file was to be written.
    if (!settings.changes.empty())
        change.settingsAfter = settings.edited;
    if (art.keepSettingsCopy && change.settingsAfter && settings.original) {
        const fs::path file = base::Inside(mod, change.settingsFile).path;
        const fs::path copy = base::CopyName(file, *settings.original);
        if (copy.empty())
            return Refuse(result, "no free name for the copy " + result.settingsFile + ".bak... could be found");
        // Keeps the folder part as spelled: "system/sprite.ini" gives "system/" before the copy's
        // name. Without a slash rfind gives npos, npos + 1 is 0, and the prefix is empty.
        change.settingsCopy = change.settingsFile.substr(0, change.settingsFile.rfind('/') + 1) +
                              base::NarrowName(copy.filename());
        std::string held;
        // False when a file of that name already holds these very bytes, so that the change does
        // not count an older copy as its own.
        change.copyWritten = !(base::ReadBytes(copy, base::FileKind::Text, held) && held == *settings.original);
    }
    return true;
}

}  // namespace

bool FinishEarlierChange(const base::ShownPath& mod, const base::FileServices& services, ImportResult& result)
{
    // The false asks for the change to be completed; the undo command passes true here. Finding
    // nothing cut short counts as success.
    const CutShortEnd end = FinishCutShort(mod, false, services);
    result.recovered = end.words;
    if (end.found && !end.done)
        return Refuse(result, end.words);
    return true;
}

bool PutNewArt(const base::ShownPath& mod, const NewArt& art, const base::FileServices& services,
               ImportResult& result)
{
    const base::ArchiveInfo& archive = *art.archive;
    const base::ShownPath settingsFile = base::Inside(mod, base::SpriteFile());
    result.settingsFile = settingsFile.shown;
    result.section = archive.section;
    // Only planned here, in memory: a settings file that cannot be edited refuses the art before
    // any file is written.
    base::SettingsEdit settings = base::EditSettingsFile(settingsFile.path, archive.section, art.settings);
    if (!settings.refused.empty())
        return Refuse(result, result.settingsFile + ": " + settings.refused);
    RefreshPackageComments(settings, archive, art.ownArt);

    const std::optional<base::ShownPath> standing = base::FindInside(mod, base::ArchiveFolder(archive.name));
    result.sameArt = standing && SameArt(standing->path, art);
    result.settingsAlready = settings.changes.empty();
    // Nothing to move and nothing to set, so no change is recorded and no backup number is used.
    if (result.sameArt && result.settingsAlready)
        return true;
    base::FolderChange change;
    int backupNumber = 0;
    if (!PlanChange(mod, art, settings, result.sameArt, change, backupNumber, result))
        return false;
    // The whole folder must be written before MakeChange starts, as the change moves it into
    // place. The reason for a failure goes straight into result.refused.
    if (!change.incoming.empty() && !WriteIncoming(base::Inside(mod, change.incoming), art, services, result.refused))
        return false;

    const ChangeOutcome outcome = MakeChange(mod, change, services);
    if (!outcome.made) {
        // Unfinished means that what stood before could not be put back, not merely that the
        // change failed.
        result.unfinished = !outcome.putBack;
        const bool settingsFailed = change.settingsAfter && outcome.settings.failed != base::ReplaceStep::Done;
        // Written but not synced, then put back: as it was, whatever the write's own words.
        if (settingsFailed)
            result.settingsWritten =
                outcome.putBack && outcome.settings.failed == base::ReplaceStep::Sync
                    ? result.settingsFile + ": not fixed: its folder could not be synced to the disk (" +
                          outcome.settings.error + "); " + result.settingsFile + " is left as it was\n"
                    : base::WriteWords(result.settingsFile, settings.changes, outcome.settings);
        result.refused = (settingsFailed ? "TextureCount could not be set in " + result.settingsFile +
                                               (outcome.putBack ? ", so the textures are taken back" : "")
                                         : outcome.error);
        // The first words name only the settings, so the error that goes with the failed putting
        // back is added here.
        if (settingsFailed && !outcome.putBack)
            result.refused += " (" + outcome.error + ")";
        if (result.unfinished)
            result.refused += ": run " + base::ArtCommand(mod, "finish") + " to complete it, or " +
                              base::ArtCommand(mod, "undo") + " to put back what stood before";
        return false;
    }
    if (change.settingsAfter)
        result.settingsWritten = base::WriteWords(result.settingsFile, settings.changes, outcome.settings);
    if (!change.backup.empty()) {
        result.keptIn = base::Inside(mod, change.backup).shown;
        result.backupNumber = backupNumber;
    }
    return true;
}

}  // namespace art
