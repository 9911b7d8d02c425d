/*
 * Walks a mod folder and sorts what it meets into files to pack and entries left out with a
 * reason, or stops at the first name that cannot go into a zip. ChoosePackFiles first has
 * ArchiveFilesUsed gather what each archive's index.txt lists, then tests every entry in a fixed
 * order: its name, whether it is a working file, its kind, and last the archive's listing. Paths
 * are compared as lexically normal text, so both sides must be normalised the same way. A set
 * `refused` means the other two lists are partial and unsorted.
 */
#include "art/pack_files.h"

#include "base/files/find.h"
#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/files/windows_names.h"
#include "base/mod/mod_folder.h"
#include "base/mod/shown_path.h"
#include "base/mod/texture_pack.h"
#include "base/text/fold.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace art {
namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size test must come first: for a text shorter than `end` the unsigned subtraction would
    // wrap round.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "sprite.ini.bak", ".bak1", ".bak12": the copies --fix and the import keep.
bool IsKeptCopy(const std::string& name)
{
    // The last ".bak" decides: "a.bak.bak2" is judged by its "2", while "a.bak1.png" leaves
    // "1.png" and is no copy. A name that is nothing but ".bak" and digits has no original before
    // it and does not count.
    const std::size_t bak = name.rfind(".bak");
    if (bak == std::string::npos || bak == 0)
        return false;
    const std::string after = name.substr(bak + 4);
    // all_of is true for an empty rest, which is how a plain ".bak" passes.
    return std::all_of(after.begin(), after.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The archive folders' files the loader reads: each index.txt and what it
// lists, found as the loader finds them.
std::set<fs::path> ArchiveFilesUsed(const fs::path& folder, std::set<fs::path>& archiveFolders)
{
    std::set<fs::path> used;
    for (const base::ArchiveInfo& archive : base::Archives()) {
        const fs::path directory = base::FindBelow(folder, base::ArchiveFolder(archive.name), base::EntryKind::Folder);
        if (directory.empty())
            continue;
        // Noted before the index is looked for: with no readable index.txt nothing in this folder
        // is used, so ChoosePackFiles leaves out the files lying in it.
        archiveFolders.insert(directory.lexically_normal());
        const fs::path index = base::FindEntry(directory, base::TextureIndexFile, base::EntryKind::File);
        std::string text;
        if (index.empty() || !base::ReadBytes(index, base::FileKind::Text, text))
            continue;
        used.insert(index.lexically_normal());
        for (const fs::path& file : base::BindTexturePack(directory, base::ParseTexturePack(text)))
            if (!file.empty())
                used.insert(file.lexically_normal());
    }
    return used;
}

}  // namespace

std::string WorkingFileReason(const std::string& relative, bool isFolder)
{
    // For a name without "/" rfind gives npos, and npos + 1 wraps to 0, so the whole name is
    // taken. The name is folded, so the words compared below must stay in folded form too.
    const std::string name = base::FoldCase(relative.substr(relative.rfind('/') + 1));
    if (isFolder) {
        // Only a "backup" at the top of the mod folder counts; "docs/backup" is a folder like any
        // other.
        if (relative.find('/') == std::string::npos && name == "backup")
            return "earlier art the import kept";
        if (EndsWith(name, ".importing"))
            return "an import's working folder";
        return {};
    }
    if (IsKeptCopy(name))
        return "a copy of the original that --fix or the import kept";
    if (EndsWith(name, ".tmp"))
        return "a temporary file";
    if (name.rfind("live-screenshot-", 0) == 0 && EndsWith(name, ".png"))
        return "a screenshot of the live window";
    if (name == "preview.png" || name == "preview.gif")
        return "a picture of the preview";
    return {};
}

std::string BackslashWords(const std::string& name)
{
    return "\"" + name + "\" has a \\ in its name, which a player's unzip on Windows reads as a folder's end (and "
           "..\\ as the folder above it, even outside the mod's folder): rename it";
}

PackFiles ChoosePackFiles(const fs::path& folder)
{
    PackFiles pack;
    std::set<fs::path> archiveFolders;
    const std::set<fs::path> used = ArchiveFilesUsed(folder, archiveFolders);
    std::error_code error;
    // The error_code forms do not throw on a folder that cannot be read: they set `error` and end
    // the walk, which is why it is tested again after the loop.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path relativePath = it->path().lexically_relative(folder);
        std::string relative;
        // Name checks come before the working file test, so a bad name refuses the pack even on a
        // file that would have been left out, such as a .tmp.
        for (const fs::path& part : relativePath) {
            std::string narrow;
            if (!base::NarrowExactly(part, narrow)) {
                pack.refused = base::NativePath(relative + base::NarrowName(part)) +
                               " has a character the ANSI code page cannot hold, so a player's unzip would name it "
                               "otherwise: rename it";
                return pack;
            }
            relative += (relative.empty() ? "" : "/") + narrow;
            if (narrow.find('\\') != std::string::npos) {
                pack.refused = BackslashWords(relative);
                return pack;
            }
        }
        std::error_code ignored;  // an entry that cannot be looked at is no file to pack
        const bool isFolder = it->is_directory(ignored);
        const std::string shown = base::NativePath(relative) + (isFolder ? base::NativePath("/") : "");
        // The last part is enough here: the walk meets a folder before its contents, so the
        // parents' names have passed already.
        if (const std::string word = base::WindowsNameWord(base::NarrowName(it->path().filename())); !word.empty()) {
            pack.refused = base::NativePath(relative) + ": " + word;
            return pack;
        }
        if (const std::string why = WorkingFileReason(relative, isFolder); !why.empty()) {
            pack.leftOut.push_back({shown, why});
            // The folder is reported once, as "backup/", and not entered, so nothing inside it is
            // listed or has its name checked.
            if (isFolder)
                it.disable_recursion_pending();
            continue;
        }
        // Folders get no entry of their own, so an empty one leaves no trace in the pack.
        if (isFolder || !it->is_regular_file(ignored))
            continue;
        const fs::path file = it->path().lexically_normal();
        // The test looks at the file's direct parent, and needs the normalised path because both
        // sets hold normalised ones.
        if (archiveFolders.count(file.parent_path()) && !used.count(file)) {
            pack.leftOut.push_back({shown, "not in its index.txt, so the game does not load it"});
            continue;
        }
        pack.files.push_back({it->path(), relative});
    }
    // A walk cut short looks like one that ended, so without this test a partial list would pass
    // for the whole folder.
    if (error) {
        pack.refused = "the folder cannot be read to its end (" + error.message() + ")";
        return pack;
    }
    // Directory order is unspecified; sorting makes the same folder give the same list each time.
    std::sort(pack.files.begin(), pack.files.end(),
              [](const PackedFile& a, const PackedFile& b) { return a.name < b.name; });
    std::sort(pack.leftOut.begin(), pack.leftOut.end(),
              [](const LeftOut& a, const LeftOut& b) { return a.shown < b.shown; });
    return pack;
}

}  // namespace art
