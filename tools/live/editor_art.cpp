// The editor's art operations: art dropped (the art program's import), a
// backup brought back (its restore), each a step of the undo list kept as
// the number of the backup that undoes it; the backups listed; the zip.
#include "art/backups.h"
#include "art/pack.h"
#include "art/restore.h"
#include "base/files/read.h"
#include "base/mod/mod_folder.h"
#include "live/editor.h"

namespace live {

namespace {

namespace fs = std::filesystem;

// The files an import or a restore wrote, inside the folder.
std::vector<std::string> ArtWritten(const art::ImportResult& result)
{
    // The part after the last slash of either kind names the archive: "textures/coin" gives
    // "coin", and a name without a slash is taken whole.
    const std::string& shown = result.archiveFolder;
    const size_t slash = shown.find_last_of("/\\");
    const std::string archive = slash == std::string::npos ? shown : shown.substr(slash + 1);
    return {check::SettingsFileName(check::SettingsFileId::Sprite), base::NativePath(base::ArchiveFolder(archive))};
}

}  // namespace

EditAnswer Editor::Pack()
{
    const art::PackResult packed = art::Pack(folder, services);
    // When the report holds an error, its first one is the reason given; the pack's own words
    // serve for refusals of another kind.
    if (!packed.refused.empty()) {
        for (const base::Problem& problem : packed.report.diagnostics)
            if (problem.severity == base::Severity::Error)
                return Refused("nothing packed: the checker finds an error, and a player would get the mod so: " +
                               base::FormatProblem(folder.shown, problem));
        return Refused("nothing packed: " + packed.refused);
    }
    std::string line = "ok packed " + packed.zip + ": " + std::to_string(packed.entries.size()) + " files, " +
                       base::ShowFileSize(packed.zipBytes);
    // The first name brings the heading with it: two files left out end the line in "; left out:
    // a, b", and none adds nothing.
    for (size_t i = 0; i < packed.leftOut.size(); ++i)
        line += (i ? ", " : "; left out: ") + packed.leftOut[i].shown;
    return {true, line, {}, std::nullopt};
}

EditAnswer Editor::Drop(const fs::path& source, const std::string& archive, art::FrameSize frame)
{
    art::ImportOptions options;
    options.source = source;
    options.archive = archive;
    options.frame = frame;
    options.modFolder = folder;
    // Set and the art operations share `backedUp`, so after a setting was written to sprite.ini
    // the import is not asked to keep a copy that would hold the edited text.
    options.keepSettingsCopy = !backedUp.count(check::SettingsFileId::Sprite);
    return ArtChanged(art::Import(options, services), "imported");
}

EditAnswer Editor::Restore(const std::string& which)
{
    return ArtChanged(art::Restore(folder, which, services, !backedUp.count(check::SettingsFileId::Sprite)),
                      "restored");
}

// Import and Restore give the same kind of result, so both end here: the answer's line is put
// together, sprite.ini's first write noted, and the change listed for undo.
EditAnswer Editor::ArtChanged(const art::ImportResult& result, const std::string& verb)
{
    if (!result.refused.empty())
        return Refused("nothing " + verb + ": " + result.refused);
    // A `side` of 0 leaves the size out: "8 textures of 64x64" becomes "8 textures".
    std::string line = "ok " + verb + " " + result.described + " into " + result.archiveFolder + ": " +
                       std::to_string(result.textures) + " textures" +
                       (result.side > 0 ? " of " + std::to_string(result.side) + "x" + std::to_string(result.side)
                                        : std::string());
    if (!result.recovered.empty())
        line += "; first: " + result.recovered;
    if (result.sameArt)
        line += "; the archive held this art already, so no backup is made";
    // The settings written come as one text of several lines; it is split so that the answer stays
    // on a single line.
    for (const std::string& written : base::SplitLines(result.settingsWritten).lines)
        line += "; " + written;
    if (result.settingsAlready)
        line += "; " + result.settingsFile + ": [" + result.section + "] TextureCount is " +
                std::to_string(result.textures) + " already";
    if (!result.keptIn.empty())
        line += "; the old art is kept in " + result.keptIn;
    if (!result.timing.empty())
        line += "; " + result.timing;
    for (const std::string& warning : result.warnings)
        line += "; warning: " + warning;
    // sprite.ini's original is kept once, at the first write of the session.
    if (!result.settingsWritten.empty())
        backedUp.insert(check::SettingsFileId::Sprite);
    // Without a backup there is nothing an undo could restore, so the change is not listed, and
    // the redo list stays as it is. That is the case when the archive held the same art already.
    if (result.backupNumber > 0) {
        Change change;
        // The setting's fields stay empty; an `artBackup` above 0 is what sends Replay to
        // ReplayArt.
        change.file = check::SettingsFileId::Sprite;
        change.artBackup = result.backupNumber;
        done.push_back(std::move(change));
        undone.clear();
    }
    return {true, line, ArtWritten(result), result.report};
}

// Undo and redo are both a restore here; only the verb differs. If art B replaced art A, kept as
// backup 4, the undo restores 4 and B is kept as, say, 5; the change then holds 5, which the redo
// restores.
EditAnswer Editor::ReplayArt(Change& change, bool back)
{
    const std::string verb = back ? "undone" : "redone";
    const art::ImportResult result = art::Restore(folder, std::to_string(change.artBackup), services,
                                                  !backedUp.count(check::SettingsFileId::Sprite));
    // The change keeps its number, and Step leaves it on its list, as `theirs` is not set for art:
    // the same step can be tried again.
    if (!result.refused.empty())
        return Refused("not " + verb + ": " + result.refused);
    // Noted for Set as well, whose next write of sprite.ini then makes no copy.
    if (!result.settingsWritten.empty())
        backedUp.insert(check::SettingsFileId::Sprite);
    // The art just replaced is in the restore's own backup: the next step
    // the other way brings it back.
    if (result.backupNumber > 0)
        change.artBackup = result.backupNumber;
    std::string line = "ok " + verb + ": " + result.archiveFolder + " holds " + result.described + " again";
    for (const std::string& written : base::SplitLines(result.settingsWritten).lines)
        line += "; " + written;
    if (!result.keptIn.empty())
        line += "; the art it replaced is kept in " + result.keptIn;
    return {true, line, ArtWritten(result), result.report};
}

EditAnswer Editor::Backups(size_t* listed) const
{
    const art::BackupList list = art::ListBackups(folder);
    // Set before the early return, so that the caller gets 0 for a folder without backups.
    if (listed)
        *listed = list.backups.size();
    if (list.backups.empty())
        return {true, "ok no backups in " + list.shownFolder, {}, std::nullopt};
    std::string line = "ok " + std::to_string(list.backups.size()) + " backups in " + list.shownFolder + ":";
    // Two backups read "1 coin 8 frames; 2 coin 12 frames". The number comes first, as it is what
    // a restore takes.
    for (size_t i = 0; i < list.backups.size(); ++i) {
        const art::Backup& backup = list.backups[i];
        line += (i ? "; " : " ") + std::to_string(backup.number) + " " + backup.archive + " " +
                std::to_string(backup.frames) + " frames";
        // A backup without a label is told by its number, archive and frames alone.
        if (backup.labelled)
            line += ", kept " + backup.label.made + " before " + backup.label.before;
    }
    if (!list.unfinished.empty())
        line += "; " + list.unfinished;
    return {true, line + " (restore N brings one back)", {}, std::nullopt};
}

}  // namespace live
