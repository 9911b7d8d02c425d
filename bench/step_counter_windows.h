// Counting the instructions a call executes, by single-stepping it with the
// processor's trap flag: a vectored exception handler sees every step, sorts
// it by the address of the instruction about to run, and sets the flag again.
#pragma once

#include <cstdint>

namespace bench {

// An address range [start, end).
struct CodeRange {
    uintptr_t start = 0;
    uintptr_t end = 0;
    bool Holds(uintptr_t address) const { return address >= start && address < end; }
};

struct StepCounts {
    uint64_t module = 0;  // inside the module's image
    uint64_t stubs = 0;   // in the code pages the module wrote at start-up
    uint64_t host = 0;    // the simulated host: its range and the benchmark's own image
    uint64_t system = 0;  // anything else: the system's DLLs, Wine
};

struct StepRanges {
    CodeRange module;
    CodeRange stubs;
    CodeRange host[2];
};

// The range of the image that holds `address`, from its PE header.
CodeRange ImageHolding(const void* address);
// The run of pages with the same allocation and protection as `address`.
CodeRange PagesHolding(const void* address);

// Runs `routine(argument)` one instruction at a time and counts where each
// instruction lay. Not reentrant; one thread.
StepCounts CountSteps(const StepRanges& ranges, void (*routine)(void*), void* argument);

// Counts a routine of known length: false when the count is off (the
// system does not deliver one exception per instruction).
bool CountStepsIsExact();

}  // namespace bench
