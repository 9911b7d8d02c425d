// Paths inside a mod folder as the checker shows them, and files found the
// way Windows finds them: any letter case (the mod-folder model's, shared
// with the preview).
#pragma once

#include "base/mod/shown_path.h"

namespace check {

using base::FindIgnoringCase;
using base::FindShownBelow;
using base::IsDirectory;
using base::IsFile;
using base::JoinShown;
using base::NativePath;

}  // namespace check
