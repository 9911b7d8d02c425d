#include "bench/step_counter_windows.h"

#include <windows.h>

#include <stdexcept>

// Sets the trap flag and calls the routine; the flag takes effect after the
// instruction that follows popfl, so every instruction from the argument's
// push on raises a single-step exception. At StepTracedCallEnd the handler
// stops: the flag is not set again and the ret runs untraced.
extern "C" void __attribute__((cdecl)) StepTracedCall(void (*routine)(void*), void* argument);
extern "C" char StepTracedCallEnd[];
__asm__(".text\n"
        ".globl _StepTracedCall\n"
        "_StepTracedCall:\n"
        "  pushfl\n"
        "  orl $0x100, (%esp)\n"
        "  popfl\n"
        "  pushl 8(%esp)\n"  // the argument
        "  call *8(%esp)\n"  // the routine (one word further down now)
        "  addl $4, %esp\n"
        ".globl _StepTracedCallEnd\n"
        "_StepTracedCallEnd:\n"
        "  ret\n"
        // Three instructions and a return, for checking the count.
        ".globl _StepCalibration\n"
        "_StepCalibration:\n"
        "  nop\n"
        "  nop\n"
        "  nop\n"
        "  ret\n");
extern "C" void __attribute__((cdecl)) StepCalibration(void*);

namespace bench {

namespace {

constexpr DWORD TrapFlag = 0x100;

const StepRanges* tracedRanges = nullptr;
StepCounts counted;

LONG CALLBACK CountStep(EXCEPTION_POINTERS* info)
{
    if (info->ExceptionRecord->ExceptionCode != EXCEPTION_SINGLE_STEP || tracedRanges == nullptr)
        return EXCEPTION_CONTINUE_SEARCH;
    const uintptr_t next = info->ContextRecord->Eip;
    if (next == reinterpret_cast<uintptr_t>(StepTracedCallEnd)) {
        info->ContextRecord->EFlags &= ~TrapFlag;
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    const StepRanges& ranges = *tracedRanges;
    if (ranges.module.Holds(next))
        ++counted.module;
    else if (ranges.stubs.Holds(next))
        ++counted.stubs;
    else if (ranges.host[0].Holds(next) || ranges.host[1].Holds(next))
        ++counted.host;
    else
        ++counted.system;
    info->ContextRecord->EFlags |= TrapFlag;
    return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

CodeRange ImageHolding(const void* address)
{
    HMODULE image = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const char*>(address), &image))
        throw std::runtime_error("no image holds the address");
    const auto* base = reinterpret_cast<const uint8_t*>(image);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const uintptr_t start = reinterpret_cast<uintptr_t>(base);
    return {start, start + nt->OptionalHeader.SizeOfImage};
}

CodeRange PagesHolding(const void* address)
{
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(address, &info, sizeof info) == 0)
        throw std::runtime_error("the address is not mapped");
    const uintptr_t start = reinterpret_cast<uintptr_t>(info.BaseAddress);
    return {start, start + info.RegionSize};
}

StepCounts CountSteps(const StepRanges& ranges, void (*routine)(void*), void* argument)
{
    PVOID handler = AddVectoredExceptionHandler(1, &CountStep);
    if (handler == nullptr)
        throw std::runtime_error("cannot add a vectored exception handler");
    counted = {};
    tracedRanges = &ranges;
    StepTracedCall(routine, argument);
    tracedRanges = nullptr;
    RemoveVectoredExceptionHandler(handler);
    return counted;
}

bool CountStepsIsExact()
{
    // The caller's call and stack adjustment, the routine's four.
    constexpr uint64_t Expected = 6;
    StepRanges ranges;
    ranges.host[0] = ImageHolding(reinterpret_cast<const void*>(&StepCalibration));
    const StepCounts counts = CountSteps(ranges, &StepCalibration, nullptr);
    return counts.host == Expected && counts.module == 0 && counts.stubs == 0 && counts.system == 0;
}

}  // namespace bench
