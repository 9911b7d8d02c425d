/*
 * Judges how a text differs from what it seems to be, and words the result for messages: white
 * space at its ends, a pair of quotes, a mistyped name. The functions keep no state between calls.
 * NearestName folds letter case before it measures, because EditDistance counts a different case
 * as a different letter.
 */
#include "check/text.h"

#include "base/text/fold.h"
#include "base/text/trim.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace check {

namespace {

// Expects a white-space character; a tab is called a blank too.
const char* SpaceName(char c)
{
    return c == '\n' || c == '\r' ? "a line break" : "a blank";
}

}  // namespace

std::string SpaceAtEnds(const std::string& text)
{
    if (text.empty())
        return {};
    const bool starts = base::IsSpace(text.front());
    const bool ends = base::IsSpace(text.back());
    // A text of one blank both starts and ends with it, so it is left to the next test and named
    // once.
    if (starts && ends && text.size() > 1)
        return std::string("it starts with ") + SpaceName(text.front()) + " and ends in " + SpaceName(text.back());
    if (starts)
        return std::string("it starts with ") + SpaceName(text.front());
    if (ends)
        return std::string("it ends in ") + SpaceName(text.back());
    return {};
}

bool IsQuoted(const std::string& text)
{
    // Blanks outside the quotes are ignored. A lone quote character is not a pair, and neither is
    // "x'.
    const std::string trimmed = base::Trim(text);
    return trimmed.size() >= 2 && (trimmed.front() == '"' || trimmed.front() == '\'') &&
           trimmed.back() == trimmed.front();
}

namespace {

// Counts the single-letter insertions, deletions and replacements that turn one text into the
// other, keeping one row of the table: "sise" to "size" is 1.
std::size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value one column to the left, which row[j - 1] no longer has
        // once it is overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

const char* NearestName(const std::string& name, const std::vector<const char*>& names)
{
    const std::string wanted = base::FoldCase(base::Trim(name));
    const char* best = nullptr;
    std::size_t bestDistance = 0;
    for (const char* candidate : names) {
        const std::size_t distance = EditDistance(wanted, base::FoldCase(candidate));
        // A third of the name may be mistyped, and always two letters.
        const std::size_t allowed = std::max<std::size_t>(2, std::strlen(candidate) / 3);
        // On a tie the earlier candidate stays. "FrameIncrement" has 14 letters, so up to 4 edits
        // are allowed; "Size" gets the minimum of 2.
        if (distance <= allowed && (!best || distance < bestDistance)) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::string FloatText(float value)
{
    char text[32];
    // to_chars writes no terminating zero, so the string must be cut at result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace check
