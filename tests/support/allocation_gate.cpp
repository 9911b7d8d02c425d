#include "tests/support/allocation_gate.h"

#include <cstdlib>
#include <new>

namespace allocation_gate {
namespace {

// Plain statics: operator new runs before and after every constructor.
bool Armed = false;
Plan Current{};
int CountedSoFar = 0;
int RefusedSoFar = 0;
std::size_t Held = 0;

// Each block starts with its size, in a header that keeps the alignment
// malloc gives.
constexpr std::size_t Header = 16;

void* Allocate(std::size_t size)
{
    if (Armed && size >= Current.countFrom) {
        ++CountedSoFar;
        if (Current.refuseAt > 0 &&
            (CountedSoFar == Current.refuseAt || (Current.refuseAllAfter && CountedSoFar > Current.refuseAt))) {
            ++RefusedSoFar;
            return nullptr;
        }
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size + Header));
    if (!block)
        return nullptr;
    *reinterpret_cast<std::size_t*>(block) = size;
    Held += size;
    return block + Header;
}

void Release(void* pointer)
{
    if (!pointer)
        return;
    auto* block = static_cast<unsigned char*>(pointer) - Header;
    Held -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

}  // namespace

std::size_t BytesHeld()
{
    return Held;
}

Refusing::Refusing(const Plan& plan)
{
    Current = plan;
    CountedSoFar = 0;
    RefusedSoFar = 0;
    Armed = true;
}

Refusing::~Refusing()
{
    Armed = false;
}

int Refusing::Counted() const
{
    return CountedSoFar;
}

int Refusing::Refused() const
{
    return RefusedSoFar;
}

}  // namespace allocation_gate

void* operator new(std::size_t size)
{
    if (void* block = allocation_gate::Allocate(size))
        return block;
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
