/*
 * Folds copies by byte range, not by tolower, so the locale has no say in a comparison.
 */
#include "base/text/fold.h"

namespace base {

std::string FoldCase(const std::string& text)
{
    std::string folded = text;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

bool EqualFolded(const std::string& a, const std::string& b) { return FoldCase(a) == FoldCase(b); }

}  // namespace base
