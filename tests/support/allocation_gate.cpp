/*
 * Replaces the global operator new and delete with versions that share one State: the bytes held
 * and, while armed, a count that picks the allocations to refuse. Each form here ends in Allocate
 * or Release, so a block's header is found whichever of these deletes receives it.
 */
#include "tests/support/allocation_gate.h"

#include <cstdlib>
#include <new>

namespace allocation_gate {
namespace {

// Constant-initialised: operator new runs before and after every constructor.
constinit State TheGate;

// Each block starts with its size, in a header that keeps the alignment
// malloc gives.
constexpr std::size_t Header = 16;

void* Allocate(std::size_t size)
{
    State& gate = TheGate;
    if (gate.armed && size >= gate.plan.countFrom) {
        ++gate.counted;
        const int at = gate.plan.refuseAt;
        // With refuseAt 3 the third counted allocation fails and the fourth passes, unless
        // refuseAllAfter is set. Refused ones stay in the count.
        if (at > 0 && (gate.counted == at || (gate.plan.refuseAllAfter && gate.counted > at))) {
            ++gate.refused;
            return nullptr;
        }
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size + Header));
    if (!block)
        return nullptr;
    *reinterpret_cast<std::size_t*>(block) = size;
    // Kept up even when the gate is not armed, so a block taken before arming and freed afterwards
    // still balances.
    gate.held += size;
    return block + Header;
}

void Release(void* pointer)
{
    if (!pointer)
        return;
    auto* block = static_cast<unsigned char*>(pointer) - Header;
    // The size comes from the header, which is why the sized deletes can ignore theirs.
    TheGate.held -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

}  // namespace

State& Gate()
{
    return TheGate;
}

}  // namespace allocation_gate

void* operator new(std::size_t size)
{
    if (void* block = allocation_gate::Allocate(size))
        return block;
    // A refusal and a real malloc failure look the same to the caller.
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocation_gate::Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocation_gate::Allocate(size);
}

void operator delete(void* pointer) noexcept
{
    allocation_gate::Release(pointer);
}

void operator delete[](void* pointer) noexcept
{
    allocation_gate::Release(pointer);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    allocation_gate::Release(pointer);
}

void operator delete[](void* pointer, std::size_t) noexcept
{
    allocation_gate::Release(pointer);
}

void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    allocation_gate::Release(pointer);
}

void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    allocation_gate::Release(pointer);
}
