#include "tests/e2e/run_program.h"

#include "sim/loader/module.h"
#include "tests/testbed/start_program.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace run_program {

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
    HANDLE process = nullptr;
    try {
        process = static_cast<HANDLE>(testbed::StartProgram(program, arguments, folder, in, out));
    } catch (...) {
        CloseHandle(in);
        CloseHandle(out);
        throw;
    }
    CloseHandle(in);
    CloseHandle(out);

    Result result;
    WaitForSingleObject(process, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process, &status);
    result.exitStatus = static_cast<int>(status);
    CloseHandle(process);
    std::ifstream written(output, std::ios::binary);
    result.output.assign(std::istreambuf_iterator<char>(written), {});
    return result;
}

}  // namespace run_program
