/*
 * Tests for six fixed white-space characters, whatever the locale, and trims by them.
 */
#include "base/text/trim.h"

#include <algorithm>

namespace base {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // In text of nothing but white space `begin` reaches `end`, and the result is empty.
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool IsAllSpace(const std::string& text)
{
    // True for empty text too.
    return std::all_of(text.begin(), text.end(), IsSpace);
}

}  // namespace base
