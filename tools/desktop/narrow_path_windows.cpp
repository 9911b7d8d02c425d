/*
 * Converts between wide paths and ANSI strings with two system calls each way: the first asks for
 * the length, the second fills a string of that size. Empty input and a failed conversion both
 * give an empty result.
 */
#include "desktop/narrow_path.h"

#include <windows.h>

namespace desktop {

std::string NarrowName(const std::filesystem::path& path)
{
    const std::wstring& wide = path.native();
    if (wide.empty())
        return {};
    // With an explicit size no terminating null is counted or written, so the string's length is
    // exact.
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::filesystem::path PathFromNarrow(const std::string& name)
{
    if (name.empty())
        return {};
    const int size = static_cast<int>(name.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, name.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, name.data(), size, wide.data(), length);
    return std::filesystem::path(wide);
}

}  // namespace desktop
