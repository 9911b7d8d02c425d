// Which of a mod folder's files changed, and when a burst of changes is over.
// The live window looks at the folder whenever the system says something in
// it changed (and now and then besides), compares what it sees with the
// last look, and starts the scene again only once the folder has been quiet
// for a moment: an editor's save can be several writes, and a start from a
// file half written would show a problem that the next write mends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace live {

// One file the scene is made from, as a look at the folder found it.
struct FileStamp {
    std::string name;  // inside the folder, native separators ("system\\sprite.ini")
    uintmax_t size = 0;
    int64_t writeTime = 0;  // last write, in the file system's own ticks
    bool operator==(const FileStamp&) const = default;
};

// Sorted by name.
using FolderStamps = std::vector<FileStamp>;

// The files of `folder` that the scene reads, found in any letter case as
// Windows finds them: config.ini, mod.ini and the module (`moduleName`) in
// the folder, system/sprite.ini, and each archive's index.txt and the
// pictures it lists (without an index, the archive folder's pictures);
// nothing else, so no working file (a copy kept as .bak, a temporary file,
// the import's textures\OBJ_RING.importing, backup\) starts the scene
// again. Each file is looked at, never opened, but for index.txt, read at
// once; an archive's folder is not walked while it has an index. A file
// that vanishes while it is looked at is left out.
FolderStamps StampFolder(const std::filesystem::path& folder, const std::string& moduleName);

// The names that are new, gone or different in `after`, sorted.
std::vector<std::string> ChangedFiles(const FolderStamps& before, const FolderStamps& after);

// Collects the changes of successive looks until the folder has been quiet
// for `quietMs`. Times are in milliseconds on any steady clock.
class ChangeCoalescer {
public:
    explicit ChangeCoalescer(FolderStamps baseline, int64_t quietMs = DefaultQuietMs);

    static constexpr int64_t DefaultQuietMs = 60;

    // A new look at the folder, taken at `nowMs`.
    void Look(const FolderStamps& stamps, int64_t nowMs);

    // True when changes wait and the last of them is `quietMs` old.
    bool Due(int64_t nowMs) const;
    bool Pending() const { return !changed.empty(); }
    // The folder as the latest look (or the baseline) found it.
    const FolderStamps& Last() const { return last; }

    struct Batch {
        std::vector<std::string> files;  // sorted
        int64_t firstSeenMs = 0;         // the look that saw the first of them
    };
    // The changes collected so far, which are then forgotten.
    Batch Take();
    // `stamps` taken as the folder's state from now on (the window's own
    // write, which is no save from outside); the changes collected so far
    // are handed back and forgotten.
    std::vector<std::string> Rebase(const FolderStamps& stamps);

private:
    FolderStamps last;
    int64_t quiet;
    std::vector<std::string> changed;
    int64_t firstSeen = 0;
    int64_t lastSeen = 0;
};

}  // namespace live
