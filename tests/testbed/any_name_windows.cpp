#include "tests/testbed/any_name.h"

#include <windows.h>

#include <stdexcept>

namespace testbed {

namespace {

// The \\?\ form of a path is taken by the file system as it is, without
// the names Windows keeps and the dots and blanks it takes off.
std::wstring Verbatim(const std::filesystem::path& file)
{
    return L"\\\\?\\" + std::filesystem::absolute(file.parent_path()).lexically_normal().make_preferred().wstring() +
           L"\\" + file.filename().wstring();
}

}  // namespace

void WriteFileOfAnyName(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    const std::wstring verbatim = Verbatim(file);
    const HANDLE handle = CreateFileW(verbatim.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot write " + file.string());
    DWORD written = 0;
    const bool wrote = WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                       written == bytes.size();
    CloseHandle(handle);
    if (!wrote)
        throw std::runtime_error("cannot write " + file.string());
}

void RemoveAllOfAnyName(const std::filesystem::path& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(Verbatim(folder), ignored);
}

}  // namespace testbed
