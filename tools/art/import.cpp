/*
 * Replaces one archive's textures in a mod folder with frames read from the user's art, and sets
 * the matching settings. Import checks the archive, the mod folder and the source, has ReadSource
 * decode the frames and PrepareFrames turn them into textures, and plans the settings, all before
 * it writes. The new folder is then written beside the old one, the old one moved to a backup, the
 * new one moved into its place, and the settings applied last. Each of these steps undoes the
 * earlier ones when it fails, so their order matters.
 */
#include "art/import.h"

#include "art/archives.h"
#include "art/frame_timing.h"
#include "check/checker.h"
#include "check/paths.h"
#include "check/setting_edit.h"
#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/image/bmp.h"
#include "base/image/gif.h"
#include "base/image/jpeg.h"
#include "base/image/png.h"
#include "base/image/sniff.h"
#include "base/image/tga.h"
#include "base/mod/mod_folder.h"

#include <system_error>

namespace art {
namespace {

namespace fs = std::filesystem;

std::string Shown(const fs::path& path)
{
    return base::NarrowName(path);
}

std::string SizeText(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

// A TGA has no mark of its own: its header, or failing that its name, says
// it is one.
bool TakenForTga(const fs::path& file, const std::string& bytes)
{
    std::string extension = Shown(file.extension());
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return base::LooksLikeTga(bytes) || extension == ".tga";
}

// A picture file's one frame (a GIF's first), whatever its name says.
bool DecodePicture(const fs::path& file, base::Image& image, std::string& error)
{
    std::string bytes;
    if (!base::ReadBytes(file, bytes)) {
        error = Shown(file.filename()) + ": cannot be read";
        return false;
    }
    // The contents choose the decoder: a JPEG named coin.png is decoded as a JPEG.
    const base::FileFormat format = base::SniffFormat(bytes);
    bool decoded = false;
    if (format == base::FileFormat::Png) {
        decoded = base::DecodePng(bytes, image, error);
    } else if (format == base::FileFormat::Gif) {
        base::GifFrames gif;
        decoded = base::DecodeGif(bytes, gif, error);
        // A folder's pictures are one frame each: taking the first of an
        // animation would make a still of it without a word.
        if (decoded && gif.frames.size() > 1) {
            error = "an animated GIF of " + std::to_string(gif.frames.size()) +
                    " frames, and each picture of a folder is one frame: import the GIF itself";
            decoded = false;
        }
        if (decoded)
            image = std::move(gif.frames.front());
    } else if (format == base::FileFormat::Jpeg) {
        decoded = base::DecodeJpeg(bytes, image, error);
    } else if (format == base::FileFormat::Bmp) {
        decoded = base::DecodeBmp(bytes, image, error);
    } else if (format == base::FileFormat::Other && TakenForTga(file, bytes)) {
        // Tried only after the contents matched no known format, so a PNG misnamed .tga still goes
        // to the PNG decoder.
        decoded = base::DecodeTga(bytes, image, error);
    } else {
        error = (format == base::FileFormat::Other ? std::string("no picture this program reads (PNG, GIF, JPEG, "
                                                                  "BMP or TGA)")
                                                      : std::string("a ") + base::FormatName(format) +
                                                            " file, which this program does not read") +
                ": save it as PNG (with transparency) first";
    }
    // The branches above leave the file's name out of `error`, and it is put in front once here;
    // the unreadable file returned earlier with its name already there.
    if (!decoded)
        error = Shown(file.filename()) + ": " + error;
    return decoded;
}

// Moves `from` to `to`; false, with a reason, when it cannot.
bool Move(const fs::path& from, const fs::path& to, std::string& error)
{
    std::error_code failure;
    // A rename moves a whole folder in one step, but it cannot replace a folder that holds files,
    // so Import clears the target first.
    fs::rename(from, to, failure);
    if (failure)
        error = "could not move " + Shown(from) + " to " + Shown(to) + " (" + failure.message() + ")";
    return !failure;
}

// Writes the archive's textures and index.txt into the new folder `folder`.
bool WriteTextures(const fs::path& folder, const ArtArchive& archive, const std::vector<base::Image>& textures,
                   const check::FileServices& services, std::string& error)
{
    std::error_code failure;
    fs::create_directories(folder, failure);
    if (failure) {
        error = "could not make " + Shown(folder) + " (" + failure.message() + ")";
        return false;
    }
    // IndexText takes its number of lines from `frames`, so this copy carries the real count in
    // place of the 0 Import passes. `draw` can be null because neither FileName nor IndexText
    // calls it.
    const ArtArchive written{archive.name, archive.prefix, archive.firstId, static_cast<int>(textures.size()), nullptr};
    for (std::size_t frame = 0; frame < textures.size(); ++frame) {
        const fs::path file = folder / FileName(written, static_cast<int>(frame));
        if (!check::WriteNewFile(services, Shown(file), base::EncodePng(textures[frame]), error)) {
            error = Shown(file) + " " + error;
            return false;
        }
    }
    const fs::path index = folder / "index.txt";
    if (!check::WriteNewFile(services, Shown(index), IndexText(written), error)) {
        error = Shown(index) + " " + error;
        return false;
    }
    return true;
}

}  // namespace

// Only finds a name, the first free one: with OBJ_RING.1 and OBJ_RING.2 taken it gives OBJ_RING.3.
// The caller makes the parent folder and treats an empty path as a failure.
fs::path BackupFolder(const fs::path& modFolder, const std::string& archive)
{
    // A name that cannot even be looked up counts as taken; give up rather
    // than look for ever.
    for (int n = 1; n < 10000; ++n) {
        std::error_code failure;
        const fs::path candidate = modFolder / "backup" / (archive + "." + std::to_string(n));
        if (!fs::exists(candidate, failure) && !failure)
            return candidate;
    }
    return {};
}

// Fills `source` from one of three kinds: a folder, a GIF or a single picture. Only the GIF fills
// `delaysMs`, and Import takes an empty list there as the sign to leave FrameIncrement alone. On
// failure `error` names the file or folder concerned, and `source` may hold some frames already.
bool ReadSource(const ImportOptions& options, SourceFrames& source, std::string& error)
{
    std::error_code failure;
    const fs::path& path = options.source;
    if (fs::is_directory(path, failure)) {
        bool listed = false;
        const std::vector<fs::path> files = FrameFiles(path, &listed);
        if (files.empty()) {
            error = Shown(path) + " holds no pictures (PNG, JPEG, BMP or TGA files named in frame order: "
                    "coin_1.png, coin_2.png...)";
            return false;
        }
        // One bad picture ends the whole import, as leaving it out would shift the later frames by
        // one.
        for (const fs::path& file : files) {
            base::Image image;
            if (!DecodePicture(file, image, error))
                return false;
            source.frames.push_back(std::move(image));
        }
        // "coin\" names the folder coin, as "coin" does.
        source.described = "the " + std::to_string(files.size()) + " pictures of " +
                           Shown((path / "").parent_path().filename()) +
                           ", " + Shown(files.front().filename()) + " to " + Shown(files.back().filename()) +
                           (listed ? " in the order of its index.txt" : "");
        return true;
    }
    std::string bytes;
    if (!fs::is_regular_file(path, failure) || !base::ReadBytes(path, bytes)) {
        error = Shown(path) + ": no such file or folder";
        return false;
    }
    // GIFs are taken here, ahead of DecodePicture, because that refuses one with more than a
    // single frame. The frame size in the options has no part in this, nor for a folder: it only
    // cuts a single sheet.
    if (base::SniffFormat(bytes) == base::FileFormat::Gif) {
        base::GifFrames gif;
        if (!base::DecodeGif(bytes, gif, error)) {
            error = Shown(path.filename()) + ": " + error;
            return false;
        }
        source.frames = std::move(gif.frames);
        source.delaysMs = std::move(gif.delaysMs);
        source.described = "an animated GIF of " + std::to_string(source.frames.size()) + " frames of " +
                           SizeText(source.frames.front().width, source.frames.front().height);
        return true;
    }
    base::Image sheet;
    if (!DecodePicture(path, sheet, error))
        return false;
    if (!CutFrames(sheet, options.frame, source.frames, error)) {
        error = Shown(path.filename()) + ": " + error;
        return false;
    }
    const base::Image& first = source.frames.front();
    source.described = source.frames.size() == 1
                           ? "one picture of " + SizeText(sheet.width, sheet.height)
                           : "a picture of " + SizeText(sheet.width, sheet.height) + " cut into " +
                                 std::to_string(source.frames.size()) + " frames of " +
                                 SizeText(first.width, first.height);
    return true;
}

int Import(const ImportOptions& options, const check::FileServices& services, std::FILE* out)
{
    // The line it prints says nothing was imported, so the steps that change files undo their work
    // before they call it.
    const auto refuse = [&](const std::string& why) {
        std::fprintf(out, "fliprings-art: nothing imported: %s\n", why.c_str());
        return 1;
    };
    const base::ArchiveInfo* info = base::ArchiveNamed(options.archive);
    if (!info)
        return refuse("no archive " + options.archive + ": the mod's archives are OBJ_RING and EFF_RING");
    // `name` and `prefix` point into the strings of `info`, which must stay alive as long as this
    // does. The 0 frames stand until WriteTextures puts in the count.
    const ArtArchive named{info->name.c_str(), info->prefix.c_str(), info->firstId, 0, nullptr};
    const ArtArchive* archive = &named;
    // An empty name means the current folder: file access here uses a dot, while the helpers that
    // plan and print get the text as it was given.
    const fs::path mod = options.modFolder.empty() ? fs::path(".") : base::PathFromNarrow(options.modFolder);
    const std::string shownMod = options.modFolder.empty() ? "the current folder" : options.modFolder;
    std::error_code failure;
    if (!fs::is_regular_file(mod / base::ManifestFile, failure))
        return refuse(options.dropped
                          ? "the folder fliprings-art stands in, " + Shown(fs::absolute(mod, failure)) +
                                ", holds no mod.ini, so it is no mod folder: put fliprings-art.exe into the mod "
                                "folder, beside mod.ini and fliprings.dll, and drop the art on it there"
                          : shownMod + " holds no mod.ini, so it is no mod folder: give the folder that holds "
                                       "mod.ini and fliprings.dll");
    // Its own pictures (the preview's, the live window's screenshots) are
    // no art of the modder's.
    if (fs::equivalent(options.source, mod, failure))
        return refuse(Shown(options.source) + " is the mod folder itself: import the art (a strip, an animated "
                                              "GIF or a folder of frames), not the folder it goes into");

    SourceFrames source;
    std::string error;
    if (!ReadSource(options, source, error))
        return refuse(error);
    // Frame n gets the archive's first id plus n, so more frames than this would run out of its
    // block of ids.
    if (source.frames.size() > IdsPerArchive)
        return refuse(std::to_string(source.frames.size()) + " frames, and an archive has ids for " +
                      std::to_string(IdsPerArchive));
    const Prepared prepared = PrepareFrames(source.frames, options.preparation);
    const int count = static_cast<int>(prepared.textures.size());
    const int side = prepared.textures.front().width;

    // TextureCount is part of every import. FrameIncrement joins it only for a GIF, as still
    // pictures carry no speed.
    std::vector<check::SettingValue> values{{"TextureCount", std::to_string(count)}};
    GifTiming timing;
    if (!source.delaysMs.empty()) {
        timing = ChooseFrameIncrement(source.delaysMs);
        values.push_back({"FrameIncrement", std::to_string(timing.frameIncrement)});
    }
    // Planned while the mod is still untouched, so that settings which cannot be changed stop the
    // import before a file is written; ApplyFixes carries the plan out at the end.
    const check::FilePlan settings = check::PlanSettings(options.modFolder, check::SettingsFileId::Sprite,
                                                         info->section, values);
    if (!settings.refused.empty())
        return refuse(settings.path + ": " + settings.refused);

    // The new archive is written beside the old one first, so that nothing
    // is moved before everything is there.
    const fs::path textures = mod / base::TexturesFolder;
    // Empty when the archive has no folder yet; then there is nothing to back up, and nothing for
    // putBack to move.
    const std::optional<std::string> existing =
        base::FindShownBelow(options.modFolder, base::ArchiveFolder(info->name));
    const fs::path folder = textures / archive->name;
    // On the same level as the final folder, so putting it in place is a rename and not a copy.
    const fs::path incoming = textures / (std::string(archive->name) + ".importing");
    // Asked before anything is written: a file of this name would keep the folder of backups from
    // being made.
    if (existing && fs::exists(mod / "backup", failure) && !fs::is_directory(mod / "backup", failure))
        return refuse(check::JoinShown(options.modFolder, "backup") + " is a file, where a folder is to keep what "
                      "stands in " + *existing + ": rename or move that file");
    fs::remove_all(incoming, failure);  // left by an import that was cut short
    if (!WriteTextures(incoming, *archive, prepared.textures, services, error)) {
        fs::remove_all(incoming, failure);
        return refuse(error);
    }
    fs::path backup;
    bool madeBackups = false;  // the folder of backups, made now
    if (existing) {
        backup = BackupFolder(mod, archive->name);
        if (backup.empty()) {
            fs::remove_all(incoming, failure);
            return refuse("no free name for a backup of the textures could be found in " +
                          check::JoinShown(options.modFolder, "backup"));
        }
        // True only when this call made the folder. An undo removes it in that case alone, and
        // fs::remove takes only an empty folder, so older backups stay.
        madeBackups = fs::create_directories(backup.parent_path(), failure);
        if (!Move(base::PathFromNarrow(*existing), backup, error)) {
            fs::remove_all(incoming, failure);
            if (madeBackups)
                fs::remove(backup.parent_path(), failure);
            return refuse(error);
        }
    }
    // The old textures must leave the folder of backups before it can be removed, as it has to be
    // empty. A failure in here goes unreported, so the caller's first reason is the one shown. The
    // archive's place must be free when this is called.
    const auto putBack = [&]() {
        std::string ignored;
        if (existing)
            Move(backup, base::PathFromNarrow(*existing), ignored);
        if (madeBackups)
            fs::remove(backup.parent_path(), failure);
    };
    // Between the two moves the archive has no folder, so a failure here has to bring the old one
    // back.
    if (!Move(incoming, folder, error)) {
        fs::remove_all(incoming, failure);
        putBack();
        return refuse(error);
    }
    std::fprintf(out, "Read %s.\n", source.described.c_str());
    const std::string framed = prepared.scaledWidth == side && prepared.scaledHeight == side
                                   ? ""
                                   : " (each frame " + SizeText(prepared.scaledWidth, prepared.scaledHeight) +
                                         ", centred)";
    // The last id is the first plus the count less one: 16 textures from id 100 take 100 to 115.
    std::fprintf(out, "%s: %d textures of %dx%d%s, %s to %s, ids %u to %u in index.txt\n",
                 check::JoinShown(options.modFolder, base::ArchiveFolder(info->name)).c_str(), count,
                 side, side, framed.c_str(), FileName(*archive, 0).c_str(), FileName(*archive, count - 1).c_str(),
                 archive->firstId, archive->firstId + static_cast<unsigned>(count) - 1);
    if (existing)
        std::fprintf(out, "What stood there before is kept in %s\n",
                     check::JoinShown(options.modFolder, "backup/" + Shown(backup.filename())).c_str());
    // The settings come last, since a TextureCount raised before the move would ask for textures
    // that are not there.
    const check::FixPlan plan{{settings}};
    if (!check::ApplyFixes(plan, services, out)) {
        // The new folder has to go first, or the old one could not be moved back into its place.
        fs::remove_all(folder, failure);
        putBack();
        return refuse("TextureCount could not be set in " + settings.path + ", so the textures are taken back");
    }
    if (settings.changes.empty())
        std::fprintf(out, "%s: [%s] TextureCount is %d already\n", settings.path.c_str(), info->section.c_str(), count);
    if (!source.delaysMs.empty())
        std::fprintf(out, "%s\n", DescribeTiming(timing).c_str());
    for (const std::string& warning : prepared.warnings)
        std::fprintf(out, "warning: %s\n", warning.c_str());

    // The import is done from here on, and nothing the checker reports takes it back.
    std::fprintf(out, "\nThe checker on the mod folder now:\n");
    const check::Report report = check::CheckModFolder(options.modFolder);
    check::PrintReport(out, options.modFolder, report);
    // Only a checker result of 2 returns 1; with any other the import returns 0.
    return check::ExitCode(report) == 2 ? 1 : 0;
}

}  // namespace art
