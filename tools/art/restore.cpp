/*
 * Brings a backup back by treating it as new art. Restore first settles a change left unfinished,
 * then looks the backup up, loads its files into a NewArt together with the settings to write, and
 * hands that to PutNewArt. Each step that fails returns the result early, so `swapped` is set here
 * only once the art is in place; PrintRestore relies on that to tell what to say.
 */
#include "art/restore.h"

#include "art/backups.h"
#include "art/new_art.h"
#include "base/files/find.h"
#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/mod/folder_change.h"
#include "base/mod/mod_folder.h"
#include "base/text/fold.h"

#include <algorithm>
#include <system_error>

namespace art {
namespace {

namespace fs = std::filesystem;

// Every file of the backup but its label, in name order, as the new art.
bool BackupFiles(const base::ShownPath& mod, const Backup& backup, NewArt& art, std::string& error)
{
    const base::ShownPath folder = base::Inside(mod, backup.folder);
    std::error_code failure;
    for (fs::directory_iterator it(folder.path, failure), end; !failure && it != end; it.increment(failure)) {
        const std::string name = base::NarrowName(it->path().filename());
        // Folders and other non-files are passed over. The label is skipped only in a backup that
        // has one; in any other, a file of that name counts as art.
        if (!it->is_regular_file(failure) ||
            (backup.labelled && base::FoldCase(name) == base::FoldCase(base::BackupLabelFile)))
            continue;
        std::string bytes;
        // One unreadable file stops the restore before the mod's art is touched, rather than
        // bringing back an incomplete set.
        if (const base::FileRead read = base::ReadBytes(it->path(), base::FileKind::Shipped, bytes); !read) {
            error = base::Inside(folder, name).shown + " " + base::ReadFaultWords(read, base::FileKind::Shipped);
            return false;
        }
        art.files.push_back({name, std::move(bytes)});
    }
    // Directory order is unspecified, so the files are sorted here.
    std::sort(art.files.begin(), art.files.end());
    // The count comes with the Backup, not from the files just read.
    if (backup.frames == 0) {
        error = folder.shown + " holds no index.txt that lists its textures, so it is no archive to bring back";
        return false;
    }
    return true;
}

}  // namespace

ImportResult Restore(const base::ShownPath& folder, const std::string& which, const base::FileServices& services,
                     bool keepSettingsCopy)
{
    ImportResult result;
    result.modFolder = folder;
    // Must come before ListBackups, since finishing an earlier change may alter the folder that
    // the list is read from.
    if (!FinishEarlierChange(folder, services, result))
        return result;
    // Kept in a variable to the end of the function, because `backup` may point into it.
    const BackupList list = ListBackups(folder);
    const Backup* backup = FindBackup(list, which, result.refused);
    if (!backup)
        return result;
    NewArt art;
    art.archive = base::ArchiveNamed(backup->archive);
    if (!BackupFiles(folder, *backup, art, result.refused))
        return result;
    // The count from the label wins, as it is the setting that stood with the art. A label count
    // of 0 with 16 frames in the backup writes TextureCount 16.
    const int count = backup->label.textureCount > 0 ? backup->label.textureCount : backup->frames;
    art.settings = {{"TextureCount", std::to_string(count)}};
    // Without a known increment none is passed on, instead of a made-up value.
    if (backup->label.frameIncrement > 0)
        art.settings.push_back({"FrameIncrement", std::to_string(backup->label.frameIncrement)});
    const std::string number = std::to_string(backup->number);
    art.what = "a restore of backup " + number;
    // Names the backup made of the art being replaced: restoring backup 3 gives "restoring 3",
    // which a later restore of that one shows as "kept before restoring 3".
    art.before = "restoring " + number;
    art.keepSettingsCopy = keepSettingsCopy;
    if (!PutNewArt(folder, art, services, result))
        return result;
    result.swapped = true;
    // The size is left out when the width is unknown, and the last part when there is no label: 16
    // frames of 64x64 reads ": 16 frames of 64x64".
    result.described = "backup " + number + " (" + backup->shown + ": " + std::to_string(backup->frames) +
                       " frames" +
                       (backup->width > 0 ? " of " + std::to_string(backup->width) + "x" + std::to_string(backup->height)
                                          : std::string()) +
                       (backup->labelled ? ", kept before " + backup->label.before : std::string()) + ")";
    result.archiveFolder = base::Inside(folder, base::ArchiveFolder(backup->archive)).shown;
    result.textures = backup->frames;
    // Checked after the swap, so the report describes the folder as it now stands; nothing here
    // undoes the restore on a bad report.
    result.report = check::CheckModFolder(folder);
    return result;
}

void PrintRestore(std::FILE* out, const ImportResult& result)
{
    // Printed even when the restore itself was refused, since the folder was changed by then.
    if (!result.recovered.empty())
        std::fprintf(out, "First: %s.\n", result.recovered.c_str());
    if (result.swapped)
        std::fprintf(out, "%s: %s %s.\n", result.archiveFolder.c_str(),
                     result.sameArt ? "holds the art of" : "brought back from", result.described.c_str());
    PrintChangeEnd(out, result);
}

}  // namespace art
