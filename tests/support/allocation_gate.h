// An operator new and delete of the tests' own, which count what is held and
// refuse when a test says so, to see what a build keeps and to make memory
// run out at a chosen allocation. Linked into the unit tests (the module's
// code is part of them) and, for the loaded module, where the module's
// allocations go: on Linux the process has one operator new, so into the
// e2e test binary; on Windows the module carries its own C++ runtime, so
// into the probe module, which shows its gate through the probe.
#pragma once

#include <cstddef>

namespace allocation_gate {

struct Plan {
    // Allocations of at least this many bytes count; smaller ones pass.
    std::size_t countFrom = 0;
    // The counted allocation to refuse (1: the first); 0 refuses none.
    int refuseAt = 0;
    // Every counted allocation after that one is refused too.
    bool refuseAllAfter = false;
};

// Plain data, so that a test can reach the gate of a loaded module.
struct State {
    bool armed = false;
    Plan plan{};
    int counted = 0;      // since armed
    int refused = 0;      // since armed
    std::size_t held = 0; // bytes handed out and not yet given back
};

// The gate of the binary this is linked into.
State& Gate();

// Counting starts afresh under `plan`. Inline: a test may arm a gate that
// lives in another binary.
inline void Arm(State& gate, const Plan& plan)
{
    gate.plan = plan;
    gate.counted = 0;
    gate.refused = 0;
    gate.armed = true;
}

inline void Disarm(State& gate)
{
    gate.armed = false;
}

// The plan in force until the scope ends.
class Refusing {
public:
    Refusing(State& gate, const Plan& plan) : gate(gate) { Arm(gate, plan); }
    ~Refusing() { Disarm(gate); }
    Refusing(const Refusing&) = delete;
    Refusing& operator=(const Refusing&) = delete;

private:
    State& gate;
};

}  // namespace allocation_gate
