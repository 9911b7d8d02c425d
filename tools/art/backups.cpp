/*
 * Turns the folders under the backup folder into a list that can be numbered, searched and shown.
 * ListBackups is the centre: it picks entries by their names, then adds what the label and the
 * textures tell, leaving defaults where these do not read. NextBackup takes its number from such a
 * list, while FindBackup and PrintBackups work on one the caller holds. FormatLabel and ParseLabel
 * are a pair and must change together. Nothing is remembered between calls: each list is read
 * afresh from the disk.
 */
#include "art/backups.h"

#include "base/files/find.h"
#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/image/png.h"
#include "base/mod/cut_short.h"
#include "base/mod/folder_change.h"
#include "base/mod/mod_folder.h"
#include "base/mod/texture_pack.h"
#include "base/text/fold.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

namespace art {
namespace {

namespace fs = std::filesystem;

// Doubles as the mark by which ParseLabel knows a label, so changing these words makes labels
// already on disk read as none.
constexpr const char* LabelStart = "; What stood in ";

// "OBJ_RING.3" as the archive and the number, in any letter case.
bool BackupName(const std::string& name, std::string& archive, int& number)
{
    const std::size_t dot = name.rfind('.');
    // At most five digits may follow the dot: for "OBJ_RING.12345" size - dot is 6 and passes, a
    // sixth digit does not, which keeps atoi below within an int.
    if (dot == std::string::npos || dot + 1 == name.size() || name.size() - dot > 6 ||
        name.find_first_not_of("0123456789", dot + 1) != std::string::npos)
        return false;
    const base::ArchiveInfo* info = nullptr;
    for (const base::ArchiveInfo& known : base::Archives())
        if (base::FoldCase(known.name) == base::FoldCase(name.substr(0, dot)))
            info = &known;
    if (!info)
        return false;
    archive = info->name;
    number = std::atoi(name.c_str() + dot + 1);
    // Numbering starts at 1, so ".0" is no backup. The outputs are already set here and count only
    // when the result is true.
    return number > 0;
}

// The backup folder as the mod folder spells it, "backup" when there is none.
std::string BackupsSpelling(const base::ShownPath& mod)
{
    return base::FindSpelling(mod.path, base::BackupsFolder, base::EntryKind::Folder).value_or(base::BackupsFolder);
}

// The frames its index.txt lists, and the first one's size.
void Measure(const fs::path& folder, Backup& backup)
{
    const fs::path index = base::FindEntry(folder, base::TextureIndexFile, base::EntryKind::File);
    std::string bytes;
    // Without a readable index the counts stay 0, and the folder is still listed as a backup.
    if (index.empty() || !base::ReadBytes(index, base::FileKind::Text, bytes))
        return;
    const base::TexturePack pack = base::ParseTexturePack(bytes);
    backup.frames = static_cast<int>(pack.frames.size());
    const std::vector<fs::path> files = base::BindTexturePack(folder, pack);
    base::Image first;
    std::string error;
    // Only the first frame is opened. An empty path or a file that does not load leaves the size
    // 0, which PrintBackups takes as no size to show.
    if (!files.empty() && !files.front().empty() && base::LoadPng(files.front(), first, error)) {
        backup.width = first.width;
        backup.height = first.height;
    }
}

// A count as a label writes it: digits alone, as an int holds them; 0 (not
// known) for anything else, so a label edited by hand is never read as
// another number than it says.
int LabelCount(const std::string& value)
{
    if (value.empty() || value.size() > 10 || value.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    // Ten digits at most, so stoll cannot overflow; 2147483648 gets this far and still gives 0,
    // being one past the largest int.
    const long long count = std::stoll(value);
    return count <= std::numeric_limits<int>::max() ? static_cast<int>(count) : 0;
}

}  // namespace

std::string FormatLabel(const BackupLabel& label)
{
    const std::string folder = base::NativePath(base::ArchiveFolder(label.archive));
    std::string text = LabelStart + folder + " before " + label.before + ", kept by fliprings-art:\r\n" +
                       "; \"fliprings-art list\" shows the backups, \"fliprings-art restore N\" brings one back.\r\n" +
                       "Archive=" + label.archive + "\r\nBefore=" + label.before + "\r\nMade=" + label.made + "\r\n";
    // A count of 0 is left out, and ParseLabel gives 0 again for a key it does not meet.
    if (label.textureCount > 0)
        text += "TextureCount=" + std::to_string(label.textureCount) + "\r\n";
    if (label.frameIncrement > 0)
        text += "FrameIncrement=" + std::to_string(label.frameIncrement) + "\r\n";
    return text;
}

// Text that does not begin with LabelStart at its first byte is refused with `label` untouched.
// Each line is split at its first "=", so a value may hold more of them; unknown keys are passed
// over, and the last of a repeated key wins. The result can also be false with `label` already
// filled, when Archive names no known archive.
bool ParseLabel(const std::string& bytes, BackupLabel& label)
{
    if (bytes.rfind(LabelStart, 0) != 0)
        return false;
    label = {};
    for (const base::EndedLine& line : base::SplitEndedLines(bytes)) {
        const std::size_t equals = line.content.find('=');
        if (line.content.empty() || line.content[0] == ';' || equals == std::string::npos)
            continue;
        const std::string key = line.content.substr(0, equals), value = line.content.substr(equals + 1);
        if (key == "Archive")
            label.archive = value;
        else if (key == "Before")
            label.before = value;
        else if (key == "Made")
            label.made = value;
        else if (key == "TextureCount")
            label.textureCount = LabelCount(value);
        else if (key == "FrameIncrement")
            label.frameIncrement = LabelCount(value);
    }
    return base::ArchiveNamed(label.archive) != nullptr;
}

// Empty when the time cannot be converted to local time.
std::string TimeNow()
{
    const std::time_t now = std::time(nullptr);
    char text[32] = "";
    if (const std::tm* local = std::localtime(&now))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
    return text;
}

// With OBJ_RING.3 and EFF_RING.5 present the next number is 6 for either archive; gaps below the
// highest are not filled, so the numbers keep the order of making. `number` is set even when the
// result is empty.
std::string NextBackup(const base::ShownPath& mod, const std::string& archive, int& number)
{
    number = 1;
    for (const Backup& backup : ListBackups(mod).backups)
        number = std::max(number, backup.number + 1);
    if (number > base::MostBackups)
        return {};
    return BackupsSpelling(mod) + "/" + archive + "." + std::to_string(number);
}

BackupList ListBackups(const base::ShownPath& folder)
{
    BackupList list;
    const std::optional<base::FolderChange> change = base::ReadChangeRecord(folder);
    std::string archive;
    for (const base::Problem& problem : base::CutShortProblems(folder, archive))
        if (problem.severity == base::Severity::Error)
            list.unfinished += (list.unfinished.empty() ? "" : "\n") + base::FormatProblem(folder.shown, problem);
    const std::string spelling = BackupsSpelling(folder);
    list.shownFolder = base::Inside(folder, spelling).shown;
    std::error_code error;
    // The error_code forms do not throw: with no backup folder the loop never runs and the list
    // stays empty. A failing is_directory skips just that entry, since increment sets `error` anew
    // before the loop tests it.
    for (fs::directory_iterator it(folder.path / base::PathFromNarrow(spelling), error), end; !error && it != end;
         it.increment(error)) {
        Backup backup;
        const std::string name = base::NarrowName(it->path().filename());
        if (!it->is_directory(error) || !BackupName(name, backup.archive, backup.number))
            continue;
        backup.folder = spelling + "/" + name;
        // The folder named by an unfinished change may lack its label yet, and undoing the change
        // moves it away again, so it is not offered. NextBackup does not count its number either.
        if (change && base::FoldCase(change->backup) == base::FoldCase(backup.folder))
            continue;
        backup.shown = base::Inside(folder, backup.folder).shown;
        std::string bytes;
        const fs::path label = base::FindEntry(it->path(), base::BackupLabelFile, base::EntryKind::File);
        backup.labelled = !label.empty() && base::ReadBytes(label, base::FileKind::Text, bytes) && ParseLabel(bytes, backup.label);
        Measure(it->path(), backup);
        list.backups.push_back(std::move(backup));
    }
    std::sort(list.backups.begin(), list.backups.end(), [](const Backup& a, const Backup& b) {
        return a.number != b.number ? a.number < b.number : a.archive < b.archive;
    });
    return list;
}

// The pointer goes into `list`, which must stay alive and unchanged while it is used. A bare
// number is compared as text, so "3" matches and "03" does not; the full name matches in any
// letter case, "obj_ring.3" finding OBJ_RING.3.
const Backup* FindBackup(const BackupList& list, const std::string& which, std::string& error)
{
    std::vector<const Backup*> found;
    for (const Backup& backup : list.backups)
        if (std::to_string(backup.number) == which ||
            base::FoldCase(backup.archive + "." + std::to_string(backup.number)) == base::FoldCase(which))
            found.push_back(&backup);
    if (found.size() == 1)
        return found.front();
    if (found.empty())
        error = "no backup numbered " + which + " (" +
                (list.backups.empty() ? "there are none in " : "fliprings-art list shows those in ") +
                list.shownFolder + ")";
    else
        error = "backups of both archives are numbered " + which + ": give the one meant as " +
                found[0]->archive + "." + which + " or " + found[1]->archive + "." + which;
    return nullptr;
}

void PrintBackups(std::FILE* out, const BackupList& list)
{
    if (!list.unfinished.empty())
        std::fprintf(out, "%s\n", list.unfinished.c_str());
    if (list.backups.empty()) {
        std::fprintf(out, "No backups in %s: each import keeps the art it replaces there.\n", list.shownFolder.c_str());
        return;
    }
    for (const Backup& backup : list.backups) {
        const std::string size =
            backup.width > 0 ? " of " + std::to_string(backup.width) + "x" + std::to_string(backup.height) : "";
        // FrameIncrement is shown only beside a known TextureCount, as in " (TextureCount=16,
        // FrameIncrement=2)".
        const std::string settings =
            backup.label.textureCount > 0
                ? " (TextureCount=" + std::to_string(backup.label.textureCount) +
                      (backup.label.frameIncrement > 0 ? ", FrameIncrement=" + std::to_string(backup.label.frameIncrement)
                                                       : std::string()) +
                      ")"
                : "";
        std::fprintf(out, "%4d  %s  %s  %d frames%s%s, %s\n", backup.number, backup.archive.c_str(),
                     backup.labelled ? backup.label.made.c_str() : "(no label)", backup.frames, size.c_str(),
                     settings.c_str(),
                     backup.labelled ? ("before " + backup.label.before).c_str() : "kept by an earlier version");
    }
    std::fprintf(out, "fliprings-art restore N brings backup N back: its art and the TextureCount and FrameIncrement "
                      "that stood with it; the art it replaces is kept as a backup too.\n");
}

}  // namespace art
