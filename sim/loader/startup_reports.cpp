#include "sim/loader/loader.h"

#include "base/files/scratch_stream.h"

#include <cstdio>
#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace sim {

#if defined(_WIN32)
// OutputDebugStringA raises DBG_PRINTEXCEPTION_C for a debugger to see; a
// vectored handler sees it first and keeps the text.
struct StartupReports::State {
    PVOID handler = nullptr;
    std::string text;
};

namespace {
StartupReports::State* Listening = nullptr;

constexpr DWORD DebugPrintException = 0x40010006;

LONG CALLBACK CatchDebugString(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (Listening && record->ExceptionCode == DebugPrintException && record->NumberParameters >= 2) {
        const auto length = static_cast<size_t>(record->ExceptionInformation[0]);
        const auto* chars = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
        // The length counts the terminating NUL.
        Listening->text.append(chars, length > 0 ? length - 1 : 0);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}
}  // namespace

StartupReports::StartupReports() : state(new State)
{
    // Room kept in advance: keeping a report then allocates nothing, also
    // while a test makes every allocation fail.
    state->text.reserve(4096);
    Listening = state;
    state->handler = AddVectoredExceptionHandler(1, CatchDebugString);
}

StartupReports::~StartupReports()
{
    RemoveVectoredExceptionHandler(state->handler);
    Listening = nullptr;
    delete state;
}

std::string StartupReports::Text()
{
    return state->text;
}
#else
// stderr is sent to a temporary file while the collector lives.
struct StartupReports::State {
    int savedStderr = -1;
    std::FILE* capture = nullptr;
};

StartupReports::StartupReports() : state(new State)
{
    std::fflush(stderr);
    state->capture = base::OpenScratchStream();
    if (!state->capture)
        throw std::runtime_error("cannot capture stderr");
    state->savedStderr = dup(2);
    dup2(fileno(state->capture), 2);
}

StartupReports::~StartupReports()
{
    std::fflush(stderr);
    dup2(state->savedStderr, 2);
    close(state->savedStderr);
    std::fclose(state->capture);
    delete state;
}

std::string StartupReports::Text()
{
    std::fflush(stderr);
    std::string text;
    std::rewind(state->capture);
    char buffer[512];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, state->capture)) > 0)
        text.append(buffer, got);
    return text;
}
#endif

}  // namespace sim
