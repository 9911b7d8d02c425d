// The system's own answer to "is there an entry of this exact spelling".
#pragma once

#include "base/files/find.h"

#include <filesystem>
#include <string>

namespace base {

// True when `folder` holds an entry spelled exactly `name` (narrow), of the
// kind asked for. False says nothing more: the entry may still be there in
// another letter case.
bool IsExactEntry(const std::filesystem::path& folder, const std::string& name, EntryKind kind);

}  // namespace base
