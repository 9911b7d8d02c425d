// What both simulated hosts (the recording one and the bare one) build the
// game from: host code written as bytes at fixed addresses, the host's
// globals at theirs, and its world of entities and tasks.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>

#include "sim/host/host_map.h"
#include "sim/host/host_memory.h"
#include "sim/host/matrix.h"

namespace sim {

// Kept in their own namespace, away from the test helpers of the same names
// that argument-dependent lookup would otherwise find beside them.
namespace code {

inline uint32_t Address(const void* pointer)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

inline uint8_t* At(uint32_t address)
{
    return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address));
}


}  // namespace code

// Host code is written as bytes; a branch's displacement counts from the end
// of its five bytes. The area given is mapped and filled with traps first.
class CodeWriter {
public:
    CodeWriter(uint32_t start, uint32_t size);
    CodeWriter& Bytes(std::initializer_list<uint8_t> bytes);
    CodeWriter& Branch(uint8_t opcode, uint32_t destination);
    CodeWriter& Fill(uint8_t byte, uint32_t until);
    uint32_t Here() const { return at; }

private:
    uint32_t at;
};

// A host routine that is a jump to `to`.
void WriteJump(uint32_t from, const void* to);

// The host's globals, the world's entities and tasks, and the rule that only
// one simulated host exists at a time (they share the host's addresses).
class HostWorld {
public:
    HostWorld();
    ~HostWorld();
    HostWorld(const HostWorld&) = delete;
    HostWorld& operator=(const HostWorld&) = delete;

    // The host's globals, at their addresses; tests may write them. All 0
    // to start with.
    int32_t& skipDraw;
    int32_t& frameCounter;
    uint32_t& device;        // the device pointer
    uint32_t& shadowObject;

    // Entities and tasks stay where they are for the host's life; fields the
    // module must not read hold values that would show.
    Entity& NewEntity(Vec3 position = {});
    Task& NewTask(Entity& entity);
    Task& PlaceRing(float x, float y, float z) { return NewTask(NewEntity({x, y, z})); }

    // The end of a frame: the host's counter goes one on, wrapping past its
    // largest value as the host's unsigned arithmetic does.
    void AdvanceFrameCounter();

private:
    std::deque<Entity> entities;
    std::deque<Task> tasks;
};

}  // namespace sim
