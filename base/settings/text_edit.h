// A text file edited line by line (base::SplitEndedLines keeps each line's
// end, so that the file is written again byte for byte but for the lines
// that change): the text as the module reads it (single bytes), the changes
// an edit makes, and what a write of the edit did, in the words the
// checker's --fix and the art import print.
#pragma once

#include "base/files/read.h"
#include "base/files/safe_write.h"

#include <string>
#include <vector>

namespace base {

// One change an edit makes.
struct LineChange {
    int line;            // 1-based, in the edited text; 0 for the file as a whole (its encoding)
    std::string before;  // as shown to the user (base::Show)
    std::string after;
};

// The text of a file's `bytes` as single bytes, the module's way of reading
// it: a file in UTF-8 with a mark or in UTF-16 is converted, which
// `changes` notes as line 0 ("UTF-16 LE ... -> plain bytes"). False when a
// character has no single-byte form, with `refused` saying so ("the file
// is UTF-16 LE ..., and U+4E2D on line 3 has no single-byte form: ...").
bool PlainText(const std::string& bytes, std::string& text, std::vector<LineChange>& changes, std::string& refused);

// Why a replace of the file shown as `shown` failed, in words ("it changed
// since it was read", "the temporary file F could not be written ...").
std::string ReplaceFailureWords(const std::string& shown, const Replaced& replaced);

// What the write of an edit of the file shown as `shown` did, one line
// each, as --fix prints it: each change ("FILE:LINE: fixed: OLD -> NEW"),
// then "FILE: made" or "FILE: the original is kept as FILE.bak" (nothing
// when it was replaced without a copy); or, when
// a step failed, "FILE: not fixed: WHY; FILE is left as it was".
std::string WriteWords(const std::string& shown, const std::vector<LineChange>& changes, const Replaced& replaced);

}  // namespace base
