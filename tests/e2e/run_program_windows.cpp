#include "tests/e2e/run_program.h"

#include "base/files/narrow_path.h"
#include "sim/loader/module.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace run_program {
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

std::filesystem::path BuiltProgram(const std::string& name)
{
    return sim::Module::BinaryFolder() / (name + ".exe");
}

Result Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
           const std::filesystem::path& folder, const std::filesystem::path& output)
{
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE in = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                                  0, nullptr);
    const HANDLE out = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0,
                                   nullptr);
    if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open the program's input or output");

    // The arguments are narrow, as a program's own arguments are (the ANSI
    // code page); the paths are the harness's own and go in whole.
    std::wstring commandLine = L"\"" + program.native() + L"\"";
    for (const std::string& argument : arguments)
        commandLine += L" " + Quoted(base::PathFromNarrow(argument).native());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = out;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        folder.c_str(), &startup, &process);
    CloseHandle(in);
    CloseHandle(out);
    if (!started)
        throw std::runtime_error("cannot start " + base::NarrowName(program));

    Result result;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    result.exitStatus = static_cast<int>(status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::ifstream written(output, std::ios::binary);
    result.output.assign(std::istreambuf_iterator<char>(written), {});
    return result;
}

}  // namespace run_program
