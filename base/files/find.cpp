#include "base/files/find.h"

#include "base/files/find_exact.h"
#include "base/files/narrow_path.h"
#include "base/text/fold.h"

#include <algorithm>
#include <system_error>

namespace base {

namespace fs = std::filesystem;

namespace {

bool IsKind(const fs::directory_entry& entry, EntryKind kind)
{
    std::error_code error;
    switch (kind) {
    case EntryKind::File: return entry.is_regular_file(error);
    case EntryKind::Folder: return entry.is_directory(error);
    case EntryKind::Any: break;
    }
    return true;
}

}  // namespace

fs::path FindEntry(const fs::path& folder, const std::string& name, EntryKind kind)
{
    std::error_code error;
    const fs::path base = folder.empty() ? fs::path(".") : folder;
    // The exact spelling is asked of the system at once: a folder read
    // entry by entry costs a millisecond under Wine, and a texture archive
    // looks up each of its files.
    if (IsExactEntry(base, name, kind))
        return folder.empty() ? PathFromNarrow(name) : base / PathFromNarrow(name);
    const std::string wanted = FoldCase(name);
    fs::path found;
    for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
        // Compared in the narrow code page, the one index.txt is written in.
        const std::string entry = NarrowName(it->path().filename());
        if (!IsKind(*it, kind))
            continue;
        if (entry == name)
            return folder.empty() ? it->path().filename() : it->path();
        if (found.empty() && FoldCase(entry) == wanted)
            found = folder.empty() ? it->path().filename() : it->path();
    }
    return found;
}

namespace {

// FindBelow's walk, part by part, with each part's spelling noted.
fs::path Walk(const fs::path& folder, const std::string& relative, EntryKind kind, std::string* spelling)
{
    fs::path found = folder;
    std::size_t begin = 0;
    while (begin <= relative.size()) {
        const std::size_t end = std::min(relative.find('/', begin), relative.size());
        const bool last = end == relative.size();
        found = FindEntry(found, relative.substr(begin, end - begin), last ? kind : EntryKind::Folder);
        if (found.empty())
            return {};
        if (spelling)
            *spelling += (begin ? "/" : "") + NarrowName(found.filename());
        begin = end + 1;
    }
    return found;
}

}  // namespace

fs::path FindBelow(const fs::path& folder, const std::string& relative, EntryKind kind)
{
    return Walk(folder, relative, kind, nullptr);
}

std::optional<std::string> FindSpelling(const fs::path& folder, const std::string& relative, EntryKind kind)
{
    std::string spelling;
    if (Walk(folder, relative, kind, &spelling).empty())
        return std::nullopt;
    return spelling;
}

}  // namespace base
