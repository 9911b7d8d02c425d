// The module's start-up reports on Windows: what it says through
// OutputDebugStringA.
#include "sim/loader/startup_reports.h"

#include <windows.h>

#include <string>

namespace sim {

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

}  // namespace sim
