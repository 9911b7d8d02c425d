// A whole mod folder in one fuzz input: each file starts with a line
// "@@ NAME" (NAME relative, "/" between its parts), and its bytes run to the
// next such line or the end. Bytes before the first one are no file.
#pragma once

#include "tests/testbed/mod_folder.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

using FolderFiles = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// The files of `input`, in order. A name that is no plain relative path of
// letters, digits, "_", "-" and "." (at most four parts, none "." or "..")
// is left out.
FolderFiles SplitFolderInput(std::string_view input);

// The input that SplitFolderInput splits into `files`.
std::string JoinFolderInput(const FolderFiles& files);

// Writes each file below `folder`; a later file of a name replaces an
// earlier one, and one that cannot be written (a part of its path is a
// file) is left out.
void WriteFolderFiles(const testbed::ModFolder& folder, const FolderFiles& files);

}  // namespace fuzz
