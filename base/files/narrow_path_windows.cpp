#include "base/files/narrow_path.h"

#include <windows.h>

namespace base {

namespace {

std::wstring Widen(const std::string& name)
{
    if (name.empty())
        return {};
    const int size = static_cast<int>(name.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, name.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, name.data(), size, wide.data(), length);
    return wide;
}

// `usedDefault` is set when a character had no form in the code page. A
// system whose ANSI code page is UTF-8 holds every character, and there
// the conversion refuses to be asked.
std::string Narrow(const std::wstring& wide, BOOL& usedDefault)
{
    usedDefault = FALSE;
    if (wide.empty())
        return {};
    BOOL* asked = GetACP() == CP_UTF8 ? nullptr : &usedDefault;
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, asked);
    std::string narrow(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), size, narrow.data(), length, nullptr, asked);
    else
        usedDefault = TRUE;
    return narrow;
}

}  // namespace

std::string NarrowName(const std::filesystem::path& path)
{
    BOOL usedDefault = FALSE;
    return Narrow(path.native(), usedDefault);
}

// Windows also maps a missing character to a look-alike ("ā" to "a")
// without saying so: only the way back tells.
bool NarrowExactly(const std::filesystem::path& path, std::string& narrow)
{
    BOOL usedDefault = FALSE;
    narrow = Narrow(path.native(), usedDefault);
    return !usedDefault && Widen(narrow) == path.native();
}

std::filesystem::path PathFromNarrow(const std::string& name) { return std::filesystem::path(Widen(name)); }

PathLimit NarrowPathLimit() { return {MAX_PATH - 1, "MAX_PATH"}; }

}  // namespace base
