#include "live/init_guard.h"

#include <windows.h>

#include <atomic>

namespace live {

namespace {

// The one Init under way, and what became of it. Only one runs at a time:
// the window starts one module at a time and waits for it.
std::atomic<DWORD> guardedThread{0};
InitOutcome faulted;

struct Call {
    const std::function<void()>* init;
};

// Where a faulted Init's thread is sent: it ends there, with its stack and
// whatever the module held on it given up.
void __stdcall LeaveFaultedInit()
{
    ExitThread(1);
}

LONG CALLBACK CatchInitFault(EXCEPTION_POINTERS* info)
{
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    // Only errors (the two top bits set): the module's debug output and the
    // C++ runtime's own exceptions pass on as usual.
    if ((code & 0xC0000000u) != 0xC0000000u || GetCurrentThreadId() != guardedThread.load())
        return EXCEPTION_CONTINUE_SEARCH;
    faulted.kind = InitOutcome::Kind::Faulted;
    faulted.exceptionCode = code;
    faulted.faultAddress = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info->ExceptionRecord->ExceptionAddress));
    CONTEXT& context = *info->ContextRecord;
    // A fresh, aligned frame below the fault's, far enough down to leave the
    // faulting routine's locals alone; a stack overflow's guard page has
    // been given back by now, so there is room.
    context.Esp = (context.Esp - 256) & ~0xFu;
    context.Eip = static_cast<DWORD>(reinterpret_cast<uintptr_t>(&LeaveFaultedInit));
    return EXCEPTION_CONTINUE_EXECUTION;
}

DWORD WINAPI RunInit(void* parameter)
{
    const Call* call = static_cast<const Call*>(parameter);
    (*call->init)();
    return 0;
}

}  // namespace

InitOutcome RunGuardedInit(const std::function<void()>& init, int timeoutMs, const std::function<void()>& waiting)
{
    faulted = {};
    Call call{&init};
    PVOID handler = AddVectoredExceptionHandler(1, CatchInitFault);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 1 << 20, RunInit, &call, CREATE_SUSPENDED, &id);
    if (!thread) {
        RemoveVectoredExceptionHandler(handler);
        init();  // no thread to be had: called as the loader calls it
        return {};
    }
    guardedThread = id;
    ResumeThread(thread);
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    InitOutcome outcome;
    for (;;) {
        if (WaitForSingleObject(thread, 10) == WAIT_OBJECT_0) {
            outcome = faulted;
            break;
        }
        if (GetTickCount64() >= deadline) {
            // Given up: the thread cannot be unwound, only stopped.
            TerminateThread(thread, 2);
            WaitForSingleObject(thread, 1000);
            outcome.kind = InitOutcome::Kind::TimedOut;
            break;
        }
        if (waiting)
            waiting();
    }
    guardedThread = 0;
    CloseHandle(thread);
    RemoveVectoredExceptionHandler(handler);
    return outcome;
}

}  // namespace live
