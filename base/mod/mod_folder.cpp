/*
 * Works out what the module would take from a mod folder and whether its files can be opened
 * there. The archive table feeds most of it: its names make the texture paths, and its sections
 * and prefixes select the sprite sets that ReadModSettings loads through the module's own code.
 * SettingsTooLarge, UnplainFolderWord and LongFolderWord each test one obstacle and return a
 * message for the user, or an empty string when they find none.
 */
#include "base/mod/mod_folder.h"

#include "base/files/find.h"
#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/files/safe_write.h"
#include "base/mod/folder_change.h"
#include "base/mod/shown_path.h"
#include "entry/loader.h"
#include "entry/options.h"
#include "ini/ini_file.h"
#include "sprites/sprite_set.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <vector>

namespace base {

std::string SpriteFile()
{
    std::string file = SpriteDefinitionFile;
    for (char& c : file)
        if (c == '\\')
            c = '/';
    return file;
}

// The list is built on the first call and lives until the program ends, so the pointers
// ArchiveNamed hands out stay valid. The order matters: ReadModSettings takes entry 0 as the ring
// and entry 1 as the effect.
const std::vector<ArchiveInfo>& Archives()
{
    // The names as the module's own archive entries carry them; the
    // prefixes are those its sets are built with (a test holds the two
    // together).
    static const std::vector<ArchiveInfo> archives = {
        {RingArchiveEntry.name, "ring", FirstTextureId, "Object", "ring"},
        {EffectArchiveEntry.name, "eff_ring", FirstTextureId + IdsPerArchive, "Effect", "collect-effect"},
    };
    return archives;
}

const ArchiveInfo* ArchiveNamed(const std::string& name)
{
    for (const ArchiveInfo& archive : Archives())
        if (archive.name == name)
            return &archive;
    return nullptr;
}

std::string ArchiveFolder(const std::string& archive) { return std::string(TexturesFolder) + "/" + archive; }

std::string ArchiveIndex(const std::string& archive) { return ArchiveFolder(archive) + "/" + TextureIndexFile; }

namespace {

// A file of the folder as the module opens it: by its narrow name, none
// when it is not there or too large to be a settings file (the checker
// says so).
IniFile ReadSettingsFile(const std::filesystem::path& folder, const std::string& relative)
{
    const std::filesystem::path file = FindBelow(folder, relative, EntryKind::File);
    // Both cases give an IniFile made without a file, and the caller cannot tell them apart;
    // SettingsTooLarge is what names an oversized file.
    if (file.empty() || !SizeOfFile(file, FileKind::Text))
        return IniFile();
    return IniFile(NarrowName(file).c_str());
}

SpriteSettings ReadSprite(const IniFile& file, SpriteKind kind, const ArchiveInfo& archive, std::string& stop)
{
    // Declared outside the try so that whatever the set holds after an exception can still be
    // returned.
    SpriteSet set;
    try {
        LoadSpriteSet(set, kind, file, archive.section, archive.prefix.c_str());
    } catch (const std::exception& error) {
        // Both sprite sets share this string, so a message from the ring is kept when the effect
        // fails too.
        if (stop.empty())
            stop = error.what();
    }
    return {set.TextureCount, set.FrameIncrement};
}

}  // namespace

ModSettings ReadModSettings(const std::filesystem::path& folder)
{
    ModSettings settings;
    const IniFile config = ReadSettingsFile(folder, ConfigFile);
    const IniFile sprites = ReadSettingsFile(folder, SpriteFile());
    // The module's own options, as this program's copy of its code sets them.
    LoadOptions(config);
    // LoadOptions leaves its results in FilterMode and ShadowEnabled, so they are read only after
    // it has run.
    settings.filter = FilterMode;
    settings.shadows = ShadowEnabled;
    settings.ring = ReadSprite(sprites, SpriteKind::Ring, Archives()[0], settings.stop);
    settings.effect = ReadSprite(sprites, SpriteKind::Effect, Archives()[1], settings.stop);
    return settings;
}

std::string SettingsTooLarge(const ShownPath& folder)
{
    // Only the first oversized file is named, config.ini before the sprite file; an absent one is
    // passed over.
    for (const std::string& relative : {std::string(ConfigFile), SpriteFile()}) {
        const std::optional<ShownPath> file = FindInside(folder, relative, EntryKind::File);
        if (!file)
            continue;
        if (const FileRead size = SizeOfFile(file->path, FileKind::Text); !size)
            return file->shown + " " + SizeWords(size, FileKind::Text) + ", and the module would read all of it";
    }
    return {};
}

std::string UnplainFolderWord(const std::filesystem::path& folder)
{
    std::error_code error;
    // A relative folder may narrow exactly while a parent above it does not, so the whole path is
    // tested. If that cannot be worked out, the folder as given is tested instead.
    const std::filesystem::path full = std::filesystem::absolute(folder, error);
    if (NarrowsExactly(error ? folder : full))
        return {};
    return "the mod folder " + NarrowName(error ? folder : full) +
           " has a character in its path that the system's ANSI code page cannot hold. fliprings takes its "
           "folder as a narrow path, as the game is an ANSI program, so it would not find its settings there "
           "and would run with its defaults. Move the mod to a path of plain letters (such as "
           "C:\\Games\\mods\\fliprings), or change the system's code page to one that holds the "
           "character (Region settings, \"Language for non-Unicode programs\").";
}

std::string LongestPathInside()
{
    const std::string copyTemporary = std::string(".bak999") + TemporarySuffix;
    std::vector<std::string> paths{std::string(ConfigFile) + copyTemporary, SpriteFile() + copyTemporary,
                                   std::string(ChangeRecordFile) + TemporarySuffix};
    for (const ArchiveInfo& archive : Archives()) {
        // With 100 ids to an archive the last frame is 99, which gives
        // textures/OBJ_RING.importing/ring99.png.
        paths.push_back(ArchiveFolder(archive.name) + IncomingSuffix + "/" + archive.prefix +
                        std::to_string(IdsPerArchive - 1) + ".png");
        paths.push_back(ArchiveIndex(archive.name) + copyTemporary);
        paths.push_back(std::string(BackupsFolder) + "/" + archive.name + "." + std::to_string(MostBackups) + "/" +
                        BackupLabelFile + TemporarySuffix);
    }
    return *std::max_element(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        return a.size() < b.size();
    });
}

std::string LongFolderWord(const std::filesystem::path& folder)
{
    std::error_code error;
    // "." and "dir/" name the folder as its own path does.
    std::filesystem::path full = std::filesystem::absolute(folder, error).lexically_normal();
    if (error)
        full = folder;
    if (full.has_relative_path() && !full.has_filename())
        full = full.parent_path();
    const std::size_t length = full.native().size();
    const std::string longest = LongestPathInside();
    const PathLimit limit = NarrowPathLimit();
    // The 1 is the separator between folder and file. With a limit of 200 and a longest inner path
    // of 54, a folder of 145 characters just fits (145 + 1 + 54 = 200) and one of 146 does not;
    // the message below derives the same bound, 200 - 1 - 54 = 145.
    if (length + 1 + longest.size() <= limit.most)
        return {};
    return "the mod folder " + NarrowName(full) + " has a path of " + std::to_string(length) +
           " characters, and the longest file in it that the game opens or fliprings writes (such as " +
           NativePath(longest) + ") would have " + std::to_string(length + 1 + longest.size()) +
           ". The game and fliprings open files through the system's narrow interfaces, which take at most " +
           std::to_string(limit.most) + " characters (" + limit.name +
           "), so the game would not find the mod's files there. Move the mod to a shorter path (such as "
           "C:\\Games\\mods\\fliprings), at most " + std::to_string(limit.most - 1 - longest.size()) +
           " characters long.";
}

}  // namespace base
