// Files and folders found the way Windows finds them: in any letter case.
// Names are narrow (the ANSI code page on Windows), as index.txt, the
// module and the loader spell them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace base {

enum class EntryKind { Any, File, Folder };

// The entry of `folder` called `name` in any letter case, of the kind asked
// for: the exact spelling first, else the first entry that differs only in
// case. Empty when there is none (or `folder` cannot be read). An empty
// `folder` is the current one.
std::filesystem::path FindEntry(const std::filesystem::path& folder, const std::string& name,
                                EntryKind kind = EntryKind::Any);

// `relative` ("textures/OBJ_RING/index.txt", "/" between the parts) found
// below `folder` part by part in any letter case (each part but the last a
// folder); empty when a part is missing.
std::filesystem::path FindBelow(const std::filesystem::path& folder, const std::string& relative,
                                EntryKind kind = EntryKind::Any);

// The same lookup, said as the folder spells the parts ("Textures/obj_ring/INDEX.TXT",
// "/" between them), for a name shown to a user; nothing when a part is missing.
std::optional<std::string> FindSpelling(const std::filesystem::path& folder, const std::string& relative,
                                        EntryKind kind = EntryKind::Any);

}  // namespace base
