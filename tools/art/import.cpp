#include "art/import.h"

#include "art/archive_swap.h"
#include "art/archives.h"
#include "art/frame_timing.h"
#include "base/files/narrow_path.h"
#include "base/mod/mod_folder.h"
#include "base/mod/shown_path.h"
#include "base/settings/settings_edit.h"

#include <system_error>

namespace art {
namespace {

namespace fs = std::filesystem;

// What the steps of one import hand on to each other.
struct Work {
    Work(const ImportOptions& options, ImportResult& result) : options(options), result(result) {}
    const ImportOptions& options;
    ImportResult& result;
    const base::ArchiveInfo* archive = nullptr;
    fs::path mod;
    SourceFrames source;
    Prepared prepared;
    GifTiming timing;
    fs::path settingsFile;
    base::SettingsEdit settings;
};

bool Refuse(Work& work, const std::string& why)
{
    work.result.refused = why;
    return false;
}

// The archive named, in a mod folder, from art that is not the folder itself.
bool FindTarget(Work& work)
{
    const ImportOptions& options = work.options;
    work.archive = base::ArchiveNamed(options.archive);
    if (!work.archive)
        return Refuse(work, "no archive " + options.archive + ": the mod's archives are " + base::Archives()[0].name +
                                " and " + base::Archives()[1].name);
    work.mod = options.modFolder.path;
    std::error_code failure;
    if (!fs::is_regular_file(work.mod / base::ManifestFile, failure))
        return Refuse(
            work,
            options.dropped
                ? "the folder fliprings-art stands in, " + base::NarrowName(fs::absolute(work.mod, failure)) +
                      ", holds no mod.ini, so it is no mod folder: put fliprings-art.exe into the "
                      "mod folder, beside mod.ini and fliprings.dll, and drop the art on it there"
                : (options.modFolder.shown.empty() ? std::string("the current folder") : options.modFolder.shown) +
                      " holds no mod.ini, so it is no mod folder: give the folder that holds "
                      "mod.ini and fliprings.dll");
    // Its own pictures (the preview's, the live window's screenshots) are
    // no art of the modder's.
    if (fs::equivalent(options.source, work.mod, failure))
        return Refuse(work, base::NarrowName(options.source) +
                                " is the mod folder itself: import the art (a strip, an animated GIF or a folder of "
                                "frames), not the folder it goes into");
    return true;
}

// The source's frames, made into the textures the game needs.
bool ReadFrames(Work& work)
{
    std::string error;
    if (!ReadSource(work.options.source, work.options.frame, work.source, error))
        return Refuse(work, error);
    if (work.source.frames.size() > base::IdsPerArchive)
        return Refuse(work, std::to_string(work.source.frames.size()) + " frames, and an archive has ids for " +
                                std::to_string(base::IdsPerArchive));
    work.prepared = PrepareFrames(work.source.frames, work.options.preparation);
    return true;
}

// TextureCount (and a GIF's FrameIncrement) in the sprite's section, from
// the settings file as it is now; nothing is written yet.
bool PlanSettings(Work& work)
{
    std::vector<base::SettingValue> values{{"TextureCount", std::to_string(work.prepared.textures.size())}};
    if (!work.source.delaysMs.empty()) {
        work.timing = ChooseFrameIncrement(work.source.delaysMs);
        values.push_back({"FrameIncrement", std::to_string(work.timing.frameIncrement)});
    }
    ImportResult& result = work.result;
    const base::ShownPath settingsFile = base::Inside(work.options.modFolder, base::SpriteFile());
    result.settingsFile = settingsFile.shown;
    result.section = work.archive->section;
    work.settingsFile = settingsFile.path;
    work.settings = base::EditSettingsFile(work.settingsFile, result.section, values);
    if (!work.settings.refused.empty())
        return Refuse(work, result.settingsFile + ": " + work.settings.refused);
    return true;
}

// The summary of the archive now in place.
void Summarise(Work& work, const ArchiveSwap& swap)
{
    ImportResult& result = work.result;
    const base::ArchiveInfo& archive = *work.archive;
    result.swapped = true;
    result.described = work.source.described;
    result.archiveFolder = base::Inside(work.options.modFolder, base::ArchiveFolder(archive.name)).shown;
    result.textures = static_cast<int>(work.prepared.textures.size());
    result.side = work.prepared.textures.front().width;
    result.frameWidth = work.prepared.scaledWidth;
    result.frameHeight = work.prepared.scaledHeight;
    result.firstFile = FileName(archive, 0);
    result.lastFile = FileName(archive, result.textures - 1);
    result.firstId = archive.firstId;
    result.keptIn = swap.KeptIn();
}

// The planned settings written, a copy of the original kept as sprite.ini.bak.
bool SetSettings(Work& work, const base::FileServices& services)
{
    ImportResult& result = work.result;
    result.settingsAlready = work.settings.changes.empty();
    if (result.settingsAlready)
        return true;
    const base::Replaced replaced =
        base::WriteSettings(services, work.settingsFile, work.settings, base::KeepCopy::Backup);
    result.settingsWritten = base::WriteWords(result.settingsFile, work.settings.changes, replaced);
    if (!replaced.Done())
        return Refuse(work, "TextureCount could not be set in " + result.settingsFile +
                                ", so the textures are taken back");
    return true;
}

}  // namespace

ImportResult Import(const ImportOptions& options, const base::FileServices& services)
{
    ImportResult result;
    result.modFolder = options.modFolder;
    Work work(options, result);
    if (!FindTarget(work) || !ReadFrames(work) || !PlanSettings(work))
        return result;
    ArchiveSwap swap(options.modFolder, *work.archive);
    if (std::string error; !swap.Swap(work.prepared.textures, services, error)) {
        Refuse(work, error);
        return result;
    }
    Summarise(work, swap);
    if (!SetSettings(work, services)) {
        swap.PutBack();
        return result;
    }
    if (!work.source.delaysMs.empty())
        result.timing = DescribeTiming(work.timing);
    result.warnings = work.prepared.warnings;
    result.report = check::CheckModFolder(options.modFolder);
    return result;
}

}  // namespace art
