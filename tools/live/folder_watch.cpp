/*
 * Tells which files of a mod folder changed by comparing snapshots of their sizes and write times.
 * StampFolder takes a snapshot sorted by name, and ChangedFiles walks two of them side by side,
 * which needs that order. ChangeCoalescer compares each snapshot given to Look with the one before
 * and collects the names until no change has come for the quiet time; Due then says so and Take
 * hands them over. The caller supplies the snapshots and the time, so nothing here waits or reads
 * a clock.
 */
#include "live/folder_watch.h"

#include "base/files/find.h"
#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/mod/mod_folder.h"
#include "base/mod/texture_pack.h"
#include "base/text/fold.h"
#include "live/file_stamp.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace live {

namespace {

namespace fs = std::filesystem;

std::string LowerName(const fs::path& path)
{
    return base::FoldCase(base::NarrowName(path.filename()));
}

void Stamp(const fs::path& folder, const fs::path& file, FolderStamps& stamps)
{
    FileStamp stamp;
    // A file that went away after it was listed gets no stamp, and the next comparison sees it as
    // gone.
    if (!StampOf(file, stamp.size, stamp.writeTime))
        return;
    stamp.name = base::NarrowName(file.lexically_relative(folder).make_preferred());
    stamps.push_back(std::move(stamp));
}

// The entries of `directory`, files or folders; none when it cannot be read.
std::vector<fs::path> Entries(const fs::path& directory, bool folders)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        // Kept apart from `error`, so that an entry whose kind cannot be told is skipped without
        // ending the walk.
        std::error_code kind;
        if (folders ? it->is_directory(kind) : it->is_regular_file(kind))
            found.push_back(it->path());
    }
    return found;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// `name` in `directory` stamped, and named, as it is spelled there: by its
// path first, which Windows finds in any letter case without reading the
// folder, then in any letter case entry by entry. The file stamped; empty
// when there is none.
fs::path StampIn(const fs::path& folder, const fs::path& directory, const std::string& name, FolderStamps& stamps)
{
    uintmax_t size = 0;
    int64_t time = 0;
    const fs::path named = directory / base::PathFromNarrow(name);
    const fs::path file = StampOf(named, size, time) ? named : base::FindEntry(directory, name, base::EntryKind::File);
    // Stamp shows a failure only by adding nothing, so the count tells whether the file was still
    // there.
    const size_t before = stamps.size();
    if (!file.empty())
        Stamp(folder, file, stamps);
    if (stamps.size() == before)
        return {};
    // Named after `named` whichever way the file was found; otherwise the same picture could turn
    // up under two spellings and pass for one file gone and another new.
    stamps.back().name = base::NarrowName(named.lexically_relative(folder).make_preferred());
    return file;
}

// An archive's index.txt and the pictures it lists; without an index, its
// pictures. A folder is walked entry by entry only then: a walk holds the
// folder, and Windows (Wine) refuses to move a folder held so, which the
// art import does with an archive's folder.
void StampArchive(const fs::path& folder, const fs::path& archive, FolderStamps& stamps)
{
    const fs::path index = StampIn(folder, archive, base::TextureIndexFile, stamps);
    if (index.empty()) {
        for (const fs::path& file : Entries(archive, false))
            if (EndsWith(LowerName(file), ".png"))
                Stamp(folder, file, stamps);
        return;
    }
    // The index has its own stamp by now, so a later save of it is noticed even when it cannot be
    // read at this moment.
    std::string text;
    if (!base::ReadBytes(index, base::FileKind::Text, text))
        return;
    std::set<std::string> listed;
    // Folded names in the set keep a picture used by several lines, or listed in two letter cases,
    // from being stamped twice.
    for (const base::PackLine& line : base::ParseTexturePack(text).frames)
        if (line.Listed() && listed.insert(base::FoldCase(line.file)).second)
            StampIn(folder, archive, line.file, stamps);
}

}  // namespace

FolderStamps StampFolder(const fs::path& folder, const std::string& moduleName)
{
    FolderStamps stamps;
    const std::string module = base::FoldCase(moduleName);
    const std::string config = base::FoldCase(base::ConfigFile), manifest = base::FoldCase(base::ManifestFile);
    for (const fs::path& file : Entries(folder, false)) {
        const std::string name = LowerName(file);
        if (name == config || name == manifest || name == module)
            Stamp(folder, file, stamps);
    }
    // The sprite definition file's folder and name ("system", "sprite.ini").
    const std::string sprite = base::FoldCase(base::SpriteFile());
    const std::string spriteFolder = sprite.substr(0, sprite.find('/')), spriteName = sprite.substr(sprite.find('/') + 1);
    const std::string textures = base::FoldCase(base::TexturesFolder);
    for (const fs::path& directory : Entries(folder, true)) {
        const std::string name = LowerName(directory);
        if (name == spriteFolder) {
            for (const fs::path& file : Entries(directory, false))
                if (LowerName(file) == spriteName)
                    Stamp(folder, file, stamps);
        } else if (name == textures) {
            // Goes by the known archives, not by what the folder holds: other folders among the
            // textures are not watched.
            for (const base::ArchiveInfo& archive : base::Archives())
                if (const fs::path found = base::FindEntry(directory, archive.name, base::EntryKind::Folder);
                    !found.empty())
                    StampArchive(folder, found, stamps);
        }
    }
    std::sort(stamps.begin(), stamps.end(),
              [](const FileStamp& a, const FileStamp& b) { return a.name < b.name; });
    return stamps;
}

// Takes the smaller name of the two lists at each step. From a, b, d to a, c, d with d saved anew:
// a is equal and passed over, b is gone, c is new, d differs, so the answer is b, c, d, in order
// and without repeats.
std::vector<std::string> ChangedFiles(const FolderStamps& before, const FolderStamps& after)
{
    std::vector<std::string> changed;
    auto b = before.begin(), a = after.begin();
    while (b != before.end() || a != after.end()) {
        if (a == after.end() || (b != before.end() && b->name < a->name)) {
            changed.push_back((b++)->name);  // gone
        } else if (b == before.end() || a->name < b->name) {
            changed.push_back((a++)->name);  // new
        } else {
            if (!(*a == *b))
                changed.push_back(a->name);
            ++a, ++b;
        }
    }
    return changed;
}

ChangeCoalescer::ChangeCoalescer(FolderStamps baseline, int64_t quietMs) : last(std::move(baseline)), quiet(quietMs)
{
}

// Compares with the latest look, not with the start of the batch, so a file still being written
// counts as changed again each time and puts the end of the quiet time off.
void ChangeCoalescer::Look(const FolderStamps& stamps, int64_t nowMs)
{
    const std::vector<std::string> now = ChangedFiles(last, stamps);
    if (now.empty())
        return;
    // Must come before the new names are added: an empty list is what marks the start of a batch.
    if (changed.empty())
        firstSeen = nowMs;
    lastSeen = nowMs;
    // The set merges and sorts, so a file saved three times within a batch is named once.
    std::set<std::string> all(changed.begin(), changed.end());
    all.insert(now.begin(), now.end());
    changed.assign(all.begin(), all.end());
    last = stamps;
}

// With a quiet time of 300 and changes seen at 1000 and 1200, this is false at 1400 and true from
// 1500 on.
bool ChangeCoalescer::Due(int64_t nowMs) const
{
    return !changed.empty() && nowMs - lastSeen >= quiet;
}

ChangeCoalescer::Batch ChangeCoalescer::Take()
{
    Batch batch{std::move(changed), firstSeen};
    // A moved-from vector need not be empty, and both Due and Look go by its being empty. `last`
    // stays, so the next batch starts from the latest look.
    changed.clear();
    return batch;
}

// Accepts `stamps` as the new state without reporting how they differ from the last ones. The
// names collected earlier are handed back, so that the caller can still deal with them.
std::vector<std::string> ChangeCoalescer::Rebase(const FolderStamps& stamps)
{
    std::vector<std::string> collected = std::move(changed);
    changed.clear();
    last = stamps;
    return collected;
}

}  // namespace live
