// A modder's build that goes wrong, for the live window's tests, which put
// it in a mod folder as fliprings.dll. What it does is the word in the mod
// folder's file "misbehave" (without one, Init faults):
//   hang               Init never returns
//   throw              Init throws a C++ exception nothing catches
//   abort              Init calls abort()
//   escape             Init raises the exception Microsoft's C++ runtime
//                      raises for a throw, and nothing catches it
//   handled-warning    Init touches a guard page of its own and handles the
//                      warning itself, then returns: a start like any other
//   handled-exception  Init raises that C++ exception and handles it itself
//   display-throw, display-abort, display-fault
//                      a good start (the mod folder's fliprings-inner.dll,
//                      the real module, started in its place), then the
//                      first ring display routine throws, calls abort() or
//                      faults at its 20th call
// Its load-time code goes wrong when FLIPRINGS_TEST_LOAD says so (no mod
// folder is known then): "hang" never returns, "wait" waits for a thread of
// its own (which the loader never starts meanwhile), "abort", "fault".
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

extern "C" __declspec(dllexport) const unsigned char SADXModInfo[40] = {25};

namespace {

// The system's environment, not the C runtime's copy of it from the
// process's start: a test may set it for a load of its own.
bool LoadSays(const char* word)
{
    char said[16] = "";
    const DWORD length = GetEnvironmentVariableA("FLIPRINGS_TEST_LOAD", said, sizeof said);
    return length > 0 && length < sizeof said && std::strcmp(said, word) == 0;
}

DWORD WINAPI Nothing(void*)
{
    return 0;
}

struct AtLoad {
    AtLoad()
    {
        if (LoadSays("hang"))
            for (;;)
                Sleep(50);
        if (LoadSays("wait"))
            WaitForSingleObject(CreateThread(nullptr, 0, Nothing, nullptr, 0, nullptr), INFINITE);
        if (LoadSays("abort"))
            std::abort();
        if (LoadSays("fault"))
            *static_cast<volatile int*>(nullptr) = 1;
    }
} atLoad;

std::string misbehaviour;

LONG CALLBACK HandleOwnExceptions(EXCEPTION_POINTERS* info)
{
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    // The guard is gone once it is touched: the touch, made again, succeeds.
    if (code == STATUS_GUARD_PAGE_VIOLATION || code == 0xE06D7363u)
        return EXCEPTION_CONTINUE_EXECUTION;
    return EXCEPTION_CONTINUE_SEARCH;
}

void HandledWarning()
{
    AddVectoredExceptionHandler(0, HandleOwnExceptions);
    auto* page = static_cast<volatile int*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READWRITE | PAGE_GUARD));
    *page = 1;
}

void HandledException()
{
    AddVectoredExceptionHandler(0, HandleOwnExceptions);
    RaiseException(0xE06D7363u, 0, 0, nullptr);
}

}  // namespace

// The wrapped ring display: counts, then goes on to the real module's.
extern "C" {
uint32_t RealDisplay = 0;
int Displays = 0;

void CountDisplay()
{
    if (++Displays != 20)
        return;
    if (misbehaviour == "display-throw")
        throw std::runtime_error("the module's own error in a display routine");
    if (misbehaviour == "display-abort")
        std::abort();
    *static_cast<volatile int*>(nullptr) = 1;
}

// Keeps every register and the stack as the host handed them over. Plain
// assembly, with no unwind record: an unwinder that reaches it stops there,
// as it stops at the host's own frames.
void WrappedDisplay();
asm(".text\n"
    "_WrappedDisplay:\n\t"
    "pushal\n\t"
    "pushfl\n\t"
    "call _CountDisplay\n\t"
    "popfl\n\t"
    "popal\n\t"
    "jmp *_RealDisplay");
}

namespace {

using InitFn = void (*)(const char*, const void*);

// The real module started in this one's place, and the host's first ring
// display, which it redirected with a jump, led through the wrapper.
void StartWrapped(const char* modFolder, const void* services)
{
    const std::string inner = std::string(modFolder) + "\\fliprings-inner.dll";
    const HMODULE real = LoadLibraryA(inner.c_str());
    const auto init = real ? reinterpret_cast<InitFn>(reinterpret_cast<void*>(GetProcAddress(real, "Init"))) : nullptr;
    if (!init)
        throw std::runtime_error("no " + inner);
    init(modFolder, services);
    auto* const display = reinterpret_cast<uint8_t*>(0x0044F6B0);
    if (display[0] != 0xE9)
        throw std::runtime_error("the real module did not redirect the ring display with a jump");
    int32_t offset;
    std::memcpy(&offset, display + 1, 4);
    RealDisplay = 0x0044F6B0 + 5 + offset;
    DWORD was;
    VirtualProtect(display, 5, PAGE_EXECUTE_READWRITE, &was);
    offset = static_cast<int32_t>(reinterpret_cast<uintptr_t>(&WrappedDisplay) - (0x0044F6B0 + 5));
    std::memcpy(display + 1, &offset, 4);
    VirtualProtect(display, 5, was, &was);
}

}  // namespace

extern "C" __declspec(dllexport) void Init(const char* modFolder, const void* services)
{
    std::getline(std::ifstream(std::string(modFolder ? modFolder : "") + "\\misbehave"), misbehaviour);
    if (misbehaviour == "hang")
        for (;;)
            Sleep(50);
    if (misbehaviour == "throw")
        throw std::runtime_error("the module's own error in Init");
    if (misbehaviour == "abort")
        std::abort();
    if (misbehaviour == "escape")
        RaiseException(0xE06D7363u, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    if (misbehaviour == "handled-warning")
        return HandledWarning();
    if (misbehaviour == "handled-exception")
        return HandledException();
    if (misbehaviour.rfind("display-", 0) == 0)
        return StartWrapped(modFolder, services);
    *static_cast<volatile int*>(nullptr) = 1;
}
