// Small text helpers for the checker's messages.
#pragma once

#include <string>
#include <vector>

namespace check {

// The bytes as a user can read them in a console: control bytes and bytes of
// 0x80 and above as escapes (\n, \t, \xEF).
std::string Show(const std::string& bytes);
// The same, cut to its first 40 bytes: a name in a message.
std::string ShowShort(const std::string& bytes);

bool IsSpace(char c);
std::string Trim(const std::string& text);
bool IsAllSpace(const std::string& text);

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
