/*
 * Starts a program with its input on a pipe or the NUL device and its output going to a file, then
 * lets a test follow that file, send text and collect the exit status. The constructor keeps only
 * the process and, for a pipe left open, its write end. WaitFor polls by rereading the whole file,
 * and Stop sends quit, closes the input and waits. The destructor falls back on Stop for a program
 * still running.
 */
#include "tests/d3d8/live_program.h"

#include "tests/testbed/start_program.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace live_program {

LiveProgram::LiveProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& output, Input given)
    : outputFile(output)
{
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (given == Input::Nul)
        readEnd = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0,
                              nullptr);
    else if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0))
        readEnd = INVALID_HANDLE_VALUE;
    if (readEnd == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot make the program's input");
    // The write end must not be inherited: a copy held open in the child would keep it from ever
    // seeing the end of its input.
    if (writeEnd)
        SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    if (given == Input::ClosedPipe) {
        CloseHandle(writeEnd);
        writeEnd = nullptr;
    }
    // Sharing for reading and writing lets Output open the file while the child writes, and
    // CREATE_ALWAYS empties it so WaitFor cannot match an earlier run's text.
    const HANDLE out = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                   CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open the program's output");
    try {
        process = testbed::StartProgram(program, arguments, {}, readEnd, out);
    } catch (...) {
        CloseHandle(readEnd);
        CloseHandle(out);
        if (writeEnd)
            CloseHandle(writeEnd);
        throw;
    }
    CloseHandle(readEnd);
    CloseHandle(out);
    input = writeEnd;
}

LiveProgram::~LiveProgram()
{
    if (process && Wait(100) == -1) {
        Stop();
        // Stop has already waited up to its default 60 seconds, so a stuck program is killed about
        // 70 seconds in, with status 99.
        if (Wait(10000) == -1)
            TerminateProcess(static_cast<HANDLE>(process), 99);
    }
    if (input)
        CloseHandle(static_cast<HANDLE>(input));
    if (process)
        CloseHandle(static_cast<HANDLE>(process));
}

std::string LiveProgram::Output() const
{
    std::ifstream written(outputFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(written), {});
}

bool LiveProgram::WaitFor(const std::string& text, int timeoutMs) const
{
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
        if (Output().find(text) != std::string::npos)
            return true;
        // The program may write the text and end between the read above and this check, so the
        // output is read once more before giving up.
        if (WaitForSingleObject(static_cast<HANDLE>(process), 0) == WAIT_OBJECT_0)
            return Output().find(text) != std::string::npos;
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(20);
    }
}

void LiveProgram::Write(const std::string& text)
{
    DWORD written = 0;
    if (input)
        WriteFile(static_cast<HANDLE>(input), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void LiveProgram::CloseInput()
{
    if (input)
        CloseHandle(static_cast<HANDLE>(input));
    // Null turns later calls to Write and CloseInput into no-ops and keeps the destructor from
    // closing the handle twice.
    input = nullptr;
}

int LiveProgram::Stop()
{
    Write("quit\n");
    CloseInput();
    return Wait();
}

int LiveProgram::Wait(int timeoutMs)
{
    if (WaitForSingleObject(static_cast<HANDLE>(process), static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0)
        return -1;
    DWORD status = 0;
    GetExitCodeProcess(static_cast<HANDLE>(process), &status);
    return static_cast<int>(status);
}

}  // namespace live_program
