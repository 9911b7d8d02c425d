/*
 * Opens a file with its registered program through ShellExecuteW and turns the result into success
 * or a reason.
 */
#include "preview/viewer.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <filesystem>
#include <system_error>

namespace preview {

bool HasDefaultViewer() { return true; }

bool OpenInDefaultViewer(const std::filesystem::path& path, std::string& error)
{
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(path, ignored);
    // Some viewers are reached through shell extensions, which want COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", full.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Only a successful CoInitializeEx, S_FALSE included, may be balanced by CoUninitialize; a
    // thread already in another COM mode is left alone.
    if (SUCCEEDED(com))
        CoUninitialize();
    // ShellExecuteW signals success by a value above 32; lower ones are error codes.
    if (result > 32)
        return true;
    error = result == SE_ERR_NOASSOC ? "no program is set to open this kind of file"
                                     : "Windows could not open it (error " + std::to_string(result) + ")";
    return false;
}

}  // namespace preview
