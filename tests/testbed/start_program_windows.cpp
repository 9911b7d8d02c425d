#include "tests/testbed/start_program.h"

#include "base/files/narrow_path.h"

#include <windows.h>

#include <stdexcept>

namespace testbed {
namespace {

// An argument as the C runtime splits a command line: one with a blank in
// quotes, the backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    return quoted.append(2 * backslashes, L'\\') + L"\"";
}

}  // namespace

void* StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, void* input, void* output)
{
    // The paths are the harness's own and go in whole.
    std::wstring commandLine = L"\"" + program.native() + L"\"";
    for (const std::string& argument : arguments)
        commandLine += L" " + Quoted(base::PathFromNarrow(argument).native());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = static_cast<HANDLE>(input);
    startup.hStdOutput = static_cast<HANDLE>(output);
    startup.hStdError = static_cast<HANDLE>(output);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        throw std::runtime_error("cannot start " + base::NarrowName(program));
    CloseHandle(process.hThread);
    return process.hProcess;
}

}  // namespace testbed
