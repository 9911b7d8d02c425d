/*
 * Runs one import from checking the target to reporting on the result. A single Work passes
 * through the steps: FindTarget fills in the archive and the folder, ReadFrames the decoded and
 * prepared frames, Planned the files and settings to write, and Summarise copies the facts into
 * the result. The order matters, since each step relies on what earlier ones stored. A step that
 * fails returns false and Import hands back the result at once, with no summary, warnings or
 * checker's report added.
 */
#include "art/import.h"

#include "art/archives.h"
#include "art/frame_timing.h"
#include "art/new_art.h"
#include "base/files/narrow_path.h"
#include "base/image/png.h"
#include "base/mod/mod_folder.h"
#include "base/mod/shown_path.h"

#include <system_error>

namespace art {
namespace {

namespace fs = std::filesystem;

// What the steps of one import hand on to each other.
struct Work {
    Work(const ImportOptions& options, ImportResult& result) : options(options), result(result) {}
    // Both are references to objects of the Import call, so a Work must not outlive it.
    const ImportOptions& options;
    ImportResult& result;
    // Null until FindTarget succeeds; the later steps use it without a test.
    const base::ArchiveInfo* archive = nullptr;
    fs::path mod;
    SourceFrames source;
    Prepared prepared;
    // Set in Planned, and only when the source has delays; otherwise it keeps its defaults and
    // must not be described.
    GifTiming timing;
};

// Always false, so that a step can store its reason and stop in one return statement.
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
    // Each frame becomes a texture with an id of its own, so the archive's ids limit the frames.
    // Checked before PrepareFrames, which spares the work on a source that cannot fit.
    if (work.source.frames.size() > base::IdsPerArchive)
        return Refuse(work, std::to_string(work.source.frames.size()) + " frames, and an archive has ids for " +
                                std::to_string(base::IdsPerArchive));
    work.prepared = PrepareFrames(work.source.frames, work.options.preparation);
    return true;
}

// The frames as the archive's files: each texture, then index.txt; with
// TextureCount (and a GIF's FrameIncrement) for the sprite's section.
NewArt Planned(Work& work)
{
    NewArt art;
    art.archive = work.archive;
    // Counted from the textures made, so the file names, the index and TextureCount agree.
    const int count = static_cast<int>(work.prepared.textures.size());
    for (int frame = 0; frame < count; ++frame)
        art.files.push_back({FileName(*work.archive, frame),
                             base::EncodePng(work.prepared.textures[static_cast<std::size_t>(frame)])});
    art.files.push_back({base::TextureIndexFile, IndexText(*work.archive, count)});
    art.settings = {{"TextureCount", std::to_string(count)}};
    // A GIF of one frame is read as a sheet and has no delays either, so no FrameIncrement is
    // written for it. With delays of 50 ms the nearest value is 3, as 3 of 60 host frames a second
    // last 50 ms.
    if (!work.source.delaysMs.empty()) {
        work.timing = ChooseFrameIncrement(work.source.delaysMs);
        art.settings.push_back({"FrameIncrement", std::to_string(work.timing.frameIncrement)});
    }
    // Adding an empty part and taking the parent makes "art/coin/" and "art/coin" both give
    // "coin"; without it the first would give an empty name.
    const std::string source = base::NarrowName((work.options.source / "").parent_path().filename());
    art.what = "an import of " + source;
    art.before = "importing " + source;
    art.keepSettingsCopy = work.options.keepSettingsCopy;
    return art;
}

// The summary of the archive now in place.
void Summarise(Work& work)
{
    ImportResult& result = work.result;
    const base::ArchiveInfo& archive = *work.archive;
    result.swapped = true;
    result.described = work.source.described;
    result.archiveFolder = base::Inside(work.options.modFolder, base::ArchiveFolder(archive.name)).shown;
    result.textures = static_cast<int>(work.prepared.textures.size());
    // Needs at least one texture, and gives the first one's width as the side of them all.
    result.side = work.prepared.textures.front().width;
    result.frameWidth = work.prepared.scaledWidth;
    result.frameHeight = work.prepared.scaledHeight;
    result.firstFile = FileName(archive, 0);
    // Frames count from 0, so 12 textures end with the file of frame 11.
    result.lastFile = FileName(archive, result.textures - 1);
    result.firstId = archive.firstId;
}

}  // namespace

ImportResult Import(const ImportOptions& options, const base::FileServices& services)
{
    ImportResult result;
    // Set before any step can fail, so a refused result names its folder too.
    result.modFolder = options.modFolder;
    Work work(options, result);
    // The target is checked before an earlier change is finished in it, and that is done before
    // the new source is read: a source refused by ReadFrames still leaves the earlier change
    // finished.
    if (!FindTarget(work) || !FinishEarlierChange(options.modFolder, services, result) || !ReadFrames(work))
        return result;
    // Planned runs in full before PutNewArt starts, so every PNG is encoded in memory by then, and
    // it also sets the timing described below.
    if (!PutNewArt(options.modFolder, Planned(work), services, result))
        return result;
    Summarise(work);
    if (!work.source.delaysMs.empty())
        result.timing = DescribeTiming(work.timing);
    result.warnings = work.prepared.warnings;
    // Last, so that the checker sees the folder with the new art and settings in place.
    result.report = check::CheckModFolder(options.modFolder);
    return result;
}

}  // namespace art
