// Small text helpers for the checker's messages.
#pragma once

#include <string>
#include <vector>

namespace check {

// Why a text with white space at its ends is not what it looks like:
// "it ends in a blank", "it starts with a line break", ...; empty when it has none.
std::string SpaceAtEnds(const std::string& text);

// "\"x\"" or "'x'": a value that someone meant to quote.
bool IsQuoted(const std::string& text);

// The closest of `names` to `name` (letter case ignored), or null when none
// is close enough to be what was meant.
const char* NearestName(const std::string& name, const std::vector<const char*>& names);

// The shortest text that reads back as the same float.
std::string FloatText(float value);

}  // namespace check
