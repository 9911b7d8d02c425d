// The test process's own operator new and delete, which count what is held
// and refuse when a test says so. Every allocation of the module's code goes
// through them in a unit test binary (on Windows the module's code and its
// C++ runtime are inside the test DLL; on Linux the process has one
// operator new), so a test can see what a build keeps and make memory run
// out at a chosen allocation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace allocation_gate {

struct Plan {
    // Allocations of at least this many bytes count; smaller ones pass.
    std::size_t countFrom = 0;
    // The counted allocation to refuse (1: the first); 0 refuses none.
    int refuseAt = 0;
    // Every counted allocation after that one is refused too.
    bool refuseAllAfter = false;
};

// Bytes handed out by operator new and not yet given back.
std::size_t BytesHeld();

// The plan in force until the scope ends; counting starts afresh.
class Refusing {
public:
    explicit Refusing(const Plan& plan);
    ~Refusing();
    Refusing(const Refusing&) = delete;
    Refusing& operator=(const Refusing&) = delete;

    // Counted allocations asked for so far, and how many were refused.
    int Counted() const;
    int Refused() const;
};

}  // namespace allocation_gate
