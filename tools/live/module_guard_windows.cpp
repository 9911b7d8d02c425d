// The guards on Windows. The module carries its own C++ runtime (MinGW's,
// linked in whole), so what goes wrong in it reaches this program in one of
// three ways, each caught on the guarded thread only:
// - a system error (an access violation, a stack overflow), caught where it
//   is raised by a vectored handler;
// - an exception nothing caught (the C++ exceptions of a runtime that raises
//   them as the system's exceptions, a breakpoint), caught by the process's
//   last filter once every handler of the module's own has passed;
// - abort(), which MinGW's runtime calls with a C++ exception nothing
//   catches (its unwinder knows only the module's own frames): msvcrt's
//   abort raises SIGABRT first, and the handler for it is the process's
//   own, since the module and this program share msvcrt.dll.
// The call then ends where it went wrong: its thread ends, or, on the
// caller's own thread, it goes back to where the guard began.
//
// The module's load runs its DllMain and static constructors inside the
// system's loader, which holds its lock meanwhile and catches what they
// raise, failing the load. There nothing is stopped in the middle: a
// fault is noted for the words and left to the loader, abort() raises an
// exception of ours for the loader to catch, and a load whose time is up
// is sent to raise it too, so the loader unwinds and lets its lock go:
// every later load, thread start and thread end needs that lock.
#include "live/module_guard.h"

#include <windows.h>

#include <atomic>
#include <csignal>
#include <exception>

namespace live {

namespace {

// Raised inside the loader to make it give a load up (the customer bit set,
// so no handler takes it for a system error).
constexpr DWORD GiveUpCode = 0xE0464C52u;

// The one guarded call under way. Only one runs at a time: the window loads
// and starts one module at a time and waits for it, and draws one frame at
// a time.
struct GuardedCall {
    std::atomic<DWORD> thread{0};
    bool here = false;      // RunGuardedHere: back to `resume`; otherwise its thread ends
    void* resume[5] = {};   // __builtin_setjmp's record
    DWORD handlerChain = 0;  // the thread's structured handlers (fs:[0]) where the guard began
    GuardOutcome outcome;
    GuardOutcome insideLoader;  // what the loader caught: it failed the load for it
};
GuardedCall current;
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;

// Words of the thread's information block, which 32-bit Windows keeps at
// FS: the structured handlers' chain at 0, the process's block at 0x30.
// (The compiler's own readers trip a false warning of gcc 12.)
DWORD ThreadBlockWord(DWORD offset)
{
    DWORD value;
    asm volatile("movl %%fs:(%1), %0" : "=r"(value) : "r"(offset));
    return value;
}

void SetHandlerChain(DWORD chain)
{
    asm volatile("movl %0, %%fs:0" : : "r"(chain) : "memory");
}

bool OnGuardedThread()
{
    return GetCurrentThreadId() == current.thread.load();
}

// The loader's lock, as the process's environment block points at it (at
// 0xA0 in a 32-bit process); its owner is a thread id.
RTL_CRITICAL_SECTION* LoaderLock()
{
    const auto* block = reinterpret_cast<const char*>(static_cast<uintptr_t>(ThreadBlockWord(0x30)));
    return *reinterpret_cast<RTL_CRITICAL_SECTION* const*>(block + 0xA0);
}

bool HoldsLoaderLock(DWORD thread)
{
    const RTL_CRITICAL_SECTION* lock = LoaderLock();
    return lock && static_cast<DWORD>(reinterpret_cast<uintptr_t>(lock->OwningThread)) == thread;
}

// Where a guarded call that went wrong ends, on a fresh frame: its own
// frames, and whatever the module held on them, are given up.
[[noreturn]] void __stdcall LeaveGuardedCall()
{
    if (!current.here)
        ExitThread(1);
    // The structured handlers of the frames left behind go with them.
    SetHandlerChain(current.handlerChain);
    __builtin_longjmp(current.resume, 1);
}

[[noreturn]] void __stdcall RaiseGiveUp()
{
    RaiseException(GiveUpCode, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    ExitThread(2);
}

// The context resumed at `routine`, on an aligned frame below the one that
// went wrong, far enough down to leave its locals alone (a stack
// overflow's guard page has been given back by then, so there is room).
void SendTo(CONTEXT& context, void(__stdcall* routine)())
{
    context.Esp = (context.Esp - 256) & ~0xFu;
    context.Eip = static_cast<DWORD>(reinterpret_cast<uintptr_t>(routine));
}

GuardOutcome OutcomeOf(GuardOutcome::Kind kind, const EXCEPTION_RECORD& record)
{
    return {kind, static_cast<uint32_t>(record.ExceptionCode),
            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record.ExceptionAddress))};
}

LONG CALLBACK CatchSystemError(EXCEPTION_POINTERS* info)
{
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    // Errors only (the two top bits set): warnings and the module's debug
    // output pass on as usual.
    if ((code & 0xC0000000u) != 0xC0000000u || code == GiveUpCode || !OnGuardedThread())
        return EXCEPTION_CONTINUE_SEARCH;
    // The customer bit: an exception a runtime raises for its own use (a
    // C++ exception among them), which the module's own handlers may
    // catch; it counts only if nothing does (CatchEscaped).
    const bool customers = (code & 0x20000000u) != 0;
    if (HoldsLoaderLock(GetCurrentThreadId())) {
        current.insideLoader =
            OutcomeOf(customers ? GuardOutcome::Kind::Escaped : GuardOutcome::Kind::Faulted, *info->ExceptionRecord);
        return EXCEPTION_CONTINUE_SEARCH;
    }
    if (customers)
        return EXCEPTION_CONTINUE_SEARCH;
    current.outcome = OutcomeOf(GuardOutcome::Kind::Faulted, *info->ExceptionRecord);
    SendTo(*info->ContextRecord, LeaveGuardedCall);
    return EXCEPTION_CONTINUE_EXECUTION;
}

LONG WINAPI CatchEscaped(EXCEPTION_POINTERS* info)
{
    if (!OnGuardedThread())
        return previousFilter ? previousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
    current.outcome = OutcomeOf(GuardOutcome::Kind::Escaped, *info->ExceptionRecord);
    // Left from here, with the dispatch's frames: a C++ throw is raised as
    // an exception that may not be continued, even elsewhere.
    LeaveGuardedCall();
}

void CatchAbort(int)
{
    // msvcrt puts the default back before it calls a handler.
    std::signal(SIGABRT, CatchAbort);
    if (!OnGuardedThread())
        return;  // abort() goes on and ends the process
    current.outcome.kind = GuardOutcome::Kind::Aborted;
    if (HoldsLoaderLock(GetCurrentThreadId()))
        RaiseGiveUp();
    LeaveGuardedCall();
}

void Begin(DWORD thread, bool here)
{
    static const bool installed = [] {
        AddVectoredExceptionHandler(1, CatchSystemError);
        previousFilter = SetUnhandledExceptionFilter(CatchEscaped);
        return true;
    }();
    (void)installed;
    // Each time: a module may have set its own.
    std::signal(SIGABRT, CatchAbort);
    current.outcome = {};
    current.insideLoader = {};
    current.here = here;
    current.handlerChain = ThreadBlockWord(0);
    current.thread = thread;
}

// The loader's lock taken over from a thread that was ended holding it, and
// left as often as that thread entered it: its waiters go on.
void ReleaseLoaderLockOf(DWORD thread)
{
    RTL_CRITICAL_SECTION* lock = LoaderLock();
    if (!lock || !HoldsLoaderLock(thread))
        return;
    lock->OwningThread = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GetCurrentThreadId()));
    for (LONG entered = lock->RecursionCount; entered > 0; --entered)
        LeaveCriticalSection(lock);
}

// A thread running code of its own (a loop, a sleep) is sent to raise the
// give-up exception where it is; one that waits in the system for good
// never gets back to it.
bool SendToGiveUp(HANDLE thread)
{
    if (SuspendThread(thread) == static_cast<DWORD>(-1))
        return false;
    CONTEXT context{};
    context.ContextFlags = CONTEXT_CONTROL;
    bool sent = GetThreadContext(thread, &context);
    if (sent) {
        SendTo(context, RaiseGiveUp);
        sent = SetThreadContext(thread, &context);
    }
    ResumeThread(thread);
    return sent;
}

// A thread whose time is up. Inside the loader (a DllMain or a static
// constructor that never returns) it is made to give the load up, so the
// loader lets its lock go; failing that, and elsewhere (Init), it is ended:
// it cannot be unwound, only stopped.
void GiveUp(HANDLE thread, DWORD id)
{
    if (HoldsLoaderLock(id) && SendToGiveUp(thread) && WaitForSingleObject(thread, 1000) == WAIT_OBJECT_0)
        return;
    TerminateThread(thread, 2);
    WaitForSingleObject(thread, 1000);
    ReleaseLoaderLockOf(id);
}

struct ThreadCall {
    const std::function<void()>* call;
    std::exception_ptr thrown;
};

DWORD WINAPI RunCall(void* parameter)
{
    auto* threadCall = static_cast<ThreadCall*>(parameter);
    try {
        (*threadCall->call)();
    } catch (...) {
        threadCall->thrown = std::current_exception();
    }
    return 0;
}

}  // namespace

GuardOutcome RunOnGuardedThread(const std::function<void()>& call, int timeoutMs,
                                const std::function<void()>& waiting)
{
    ThreadCall threadCall{&call, nullptr};
    DWORD id = 0;
    const HANDLE thread = CreateThread(nullptr, 1 << 20, RunCall, &threadCall, CREATE_SUSPENDED, &id);
    if (!thread) {
        call();  // no thread to be had: called as the loader calls it
        return {};
    }
    Begin(id, false);
    ResumeThread(thread);
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    while (WaitForSingleObject(thread, 10) != WAIT_OBJECT_0) {
        if (GetTickCount64() >= deadline) {
            GiveUp(thread, id);
            current.outcome.kind = GuardOutcome::Kind::TimedOut;
            break;
        }
        // Not while the thread holds the loader's lock, which whatever
        // `waiting` does may need.
        if (waiting && !HoldsLoaderLock(id))
            waiting();
    }
    current.thread = 0;
    CloseHandle(thread);
    GuardOutcome outcome = current.outcome;
    // A load that failed for what the loader caught: that is its reason.
    if (outcome.kind == GuardOutcome::Kind::Returned && threadCall.thrown &&
        current.insideLoader.kind != GuardOutcome::Kind::Returned)
        outcome = current.insideLoader;
    if (outcome.kind == GuardOutcome::Kind::Returned && threadCall.thrown)
        std::rethrow_exception(threadCall.thrown);
    return outcome;
}

GuardOutcome RunGuardedHere(const std::function<void()>& call)
{
    Begin(GetCurrentThreadId(), true);
    if (__builtin_setjmp(current.resume) == 0) {
        try {
            call();
        } catch (...) {
            current.thread = 0;
            throw;
        }
    }
    current.thread = 0;
    return current.outcome;
}

}  // namespace live
