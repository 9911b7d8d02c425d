// The one letter-case fold, for names and keys compared without regard to
// case as Windows and the checker compare them: A to Z as a to z, every
// other byte as it is.
#pragma once

#include <string>

namespace base {

std::string FoldCase(const std::string& text);
bool EqualFolded(const std::string& a, const std::string& b);

}  // namespace base
