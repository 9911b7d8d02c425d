// White space as the C library's isspace knows it in the "C" locale, for
// the tools' reading of lines (the module's own reader trims nothing).
#pragma once

#include <string>

namespace base {

bool IsSpace(char c);
// `text` without the white space at its ends.
std::string Trim(const std::string& text);
bool IsAllSpace(const std::string& text);

}  // namespace base
