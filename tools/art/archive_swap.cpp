/*
 * Replaces one archive's texture folder in a mod with freshly encoded PNG frames and their index.
 * Swap builds the new folder beside the old one under a name ending in ".importing", renames the
 * old one into the backup folder, then renames the new one into place. Flags set along the way
 * record which steps took effect, and PutBack undoes those.
 */
#include "art/archive_swap.h"

#include "art/archives.h"
#include "base/files/narrow_path.h"
#include "base/files/safe_write.h"
#include "base/image/png.h"
#include "base/mod/shown_path.h"

#include <system_error>

namespace art {
namespace {

namespace fs = std::filesystem;

std::string Shown(const fs::path& path)
{
    return base::NarrowName(path);
}

// Moves `from` to `to`; false, with a reason, when it cannot.
bool Move(const fs::path& from, const fs::path& to, std::string& error)
{
    std::error_code failure;
    fs::rename(from, to, failure);
    if (failure)
        error = "could not move " + Shown(from) + " to " + Shown(to) + " (" + failure.message() + ")";
    return !failure;
}

// backup/NAME.1, .2, ... inside the mod folder, the first free; empty when
// none can be found (a name that cannot even be looked up counts as taken;
// give up rather than look for ever).
fs::path FreeBackupFolder(const fs::path& mod, const std::string& archive)
{
    // The lowest free number wins: with .1 and .3 taken the answer is .2, so the highest number
    // need not be the newest backup.
    for (int n = 1; n < 10000; ++n) {
        std::error_code failure;
        const fs::path candidate = mod / "backup" / (archive + "." + std::to_string(n));
        if (!fs::exists(candidate, failure) && !failure)
            return candidate;
    }
    return {};
}

}  // namespace

// The old folder is looked up once, before anything moves, because PutBack later needs the path it
// had. The incoming folder shares its parent with the final one, so the last step is a rename
// within one folder.
ArchiveSwap::ArchiveSwap(const base::ShownPath& mod, const base::ArchiveInfo& archive)
    : mod_(mod), archive_(archive), existing_(base::FindInside(mod, base::ArchiveFolder(archive.name))),
      incoming_(mod.path / base::TexturesFolder / (archive.name + ".importing"))
{
}

bool ArchiveSwap::Swap(const std::vector<base::Image>& textures, const base::FileServices& services,
                       std::string& error)
{
    if (!Prepare(error))
        return false;
    // The order matters: the old folder is not touched until every new file has been written, and
    // the first step to fail stops the rest.
    if (WriteBeside(textures, services, error) && BackUpOld(error) && MoveIn(error))
        return true;
    PutBack();
    return false;
}

void ArchiveSwap::PutBack()
{
    std::error_code failure;
    // The new folder goes first, since it may stand where the old one has to return.
    fs::remove_all(movedIn_ ? mod_.path / base::TexturesFolder / archive_.name : incoming_, failure);
    std::string ignored;
    if (backedUp_)
        Move(backup_, existing_->path, ignored);
    // This removes the folder only if it is empty, so other backups in it stay.
    if (madeBackups_)
        fs::remove(backup_.parent_path(), failure);
    movedIn_ = backedUp_ = madeBackups_ = false;
}

std::string ArchiveSwap::KeptIn() const
{
    // BackUpOld chooses the name, so ask only after Swap has succeeded.
    return existing_ ? base::Inside(mod_, "backup/" + Shown(backup_.filename())).shown : "";
}

// Nothing is written when the old folder would have nowhere to go.
bool ArchiveSwap::Prepare(std::string& error)
{
    std::error_code failure;
    const base::ShownPath backups = base::Inside(mod_, "backup");
    if (existing_ && fs::exists(backups.path, failure) && !fs::is_directory(backups.path, failure)) {
        error = backups.shown + " is a file, where a folder is to keep what stands in " + existing_->shown +
                ": rename or move that file";
        return false;
    }
    fs::remove_all(incoming_, failure);  // left by an import that was cut short
    return true;
}

bool ArchiveSwap::WriteBeside(const std::vector<base::Image>& textures, const base::FileServices& services,
                              std::string& error)
{
    std::error_code failure;
    fs::create_directories(incoming_, failure);
    if (failure) {
        error = "could not make " + Shown(incoming_) + " (" + failure.message() + ")";
        return false;
    }
    const int count = static_cast<int>(textures.size());
    for (int frame = 0; frame < count; ++frame) {
        const fs::path file = incoming_ / FileName(archive_, frame);
        if (!base::WriteNewFile(services, file, base::EncodePng(textures[static_cast<std::size_t>(frame)]), error)) {
            error = Shown(file) + " " + error;
            return false;
        }
    }
    const fs::path index = incoming_ / base::TextureIndexFile;
    if (!base::WriteNewFile(services, index, IndexText(archive_, count), error)) {
        error = Shown(index) + " " + error;
        return false;
    }
    return true;
}

bool ArchiveSwap::BackUpOld(std::string& error)
{
    if (!existing_)
        return true;
    backup_ = FreeBackupFolder(mod_.path, archive_.name);
    if (backup_.empty()) {
        error = "no free name for a backup of the textures could be found in " + base::Inside(mod_, "backup").shown;
        return false;
    }
    std::error_code failure;
    // True only when the call made the folder, so PutBack leaves one that was already there. If it
    // cannot be made, the move below fails and gives the reason.
    madeBackups_ = fs::create_directories(backup_.parent_path(), failure);
    backedUp_ = Move(existing_->path, backup_, error);
    return backedUp_;
}

bool ArchiveSwap::MoveIn(std::string& error)
{
    movedIn_ = Move(incoming_, mod_.path / base::TexturesFolder / archive_.name, error);
    return movedIn_;
}

}  // namespace art
