// Text files saved by an editor in an encoding that the module's reader (and
// the loader's) takes byte for byte (the mod-folder model's, shared with the
// preview), and the files as the checker reads them.
#pragma once

#include "base/text/encoding.h"

#include <string>

namespace check {

using base::DetectedEncoding;
using base::DetectEncoding;
using base::Encoding;
using base::EncodingName;
using base::ToSingleBytes;

// The whole file's bytes (a narrow path, as the checker shows it); false
// when it cannot be opened or read in full.
bool ReadBytes(const std::string& path, std::string& bytes);

}  // namespace check
