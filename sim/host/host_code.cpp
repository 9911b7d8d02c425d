/*
 * Writes x86 code and globals at fixed addresses, mapping each range before touching it, and
 * builds the entities and tasks placed in that world. A flag shared by all HostWorld objects
 * limits them to one at a time.
 */
#include "sim/host/host_code.h"

#include <cstdio>
#include <stdexcept>

namespace sim {

namespace {

constexpr uint8_t Int3 = 0xCC;

// Only one simulated host at a time: both kinds write the same addresses.
bool hostExists = false;

template <typename T>
T& GlobalAt(uint32_t address)
{
    MapHostRange(address, sizeof(T));
    return *reinterpret_cast<T*>(static_cast<uintptr_t>(address));
}

}  // namespace


using code::Address;
using code::At;

CodeWriter::CodeWriter(uint32_t start, uint32_t size) : at(start)
{
    MapHostRange(start, size);
    std::memset(At(start), Int3, size);
}

CodeWriter& CodeWriter::Bytes(std::initializer_list<uint8_t> bytes)
{
    for (uint8_t b : bytes)
        *At(at++) = b;
    return *this;
}

CodeWriter& CodeWriter::Branch(uint8_t opcode, uint32_t destination)
{
    // A branch counts from the end of its five bytes: from 0x1000 to 0x1100 it is 0xFB. A backward
    // branch wraps in unsigned arithmetic to the right negative value.
    const uint32_t displacement = destination - (at + 5);
    Bytes({opcode});
    std::memcpy(At(at), &displacement, 4);
    at += 4;
    return *this;
}

CodeWriter& CodeWriter::Fill(uint8_t byte, uint32_t until)
{
    while (at < until)
        *At(at++) = byte;
    return *this;
}

void WriteJump(uint32_t from, const void* to)
{
    CodeWriter(from, 16).Branch(0xE9, Address(to));
}

HostWorld::HostWorld()
    : skipDraw(GlobalAt<int32_t>(address::SkipDraw)),
      frameCounter(GlobalAt<int32_t>(address::FrameCounter)),
      device(GlobalAt<uint32_t>(address::Device)),
      shadowObject(GlobalAt<uint32_t>(address::ShadowObject))
{
    // Thrown before the globals are cleared, so the living host keeps its values; the destructor
    // does not run for the failed object, so the flag stays set.
    if (hostExists)
        throw std::logic_error("simulated host: only one Host may exist at a time");
    hostExists = true;
    skipDraw = 0;
    frameCounter = 0;
    device = 0;
    shadowObject = 0;
}

HostWorld::~HostWorld()
{
    hostExists = false;
}

Entity& HostWorld::NewEntity(Vec3 position)
{
    Entity& entity = entities.emplace_back();
    // Fields not assigned below keep this junk, so code that reads one gets an odd value, not a
    // harmless zero.
    std::memset(&entity, 0xA5, sizeof entity);
    entity.state = 0;
    entity.effectClock = 0;
    entity.angleX = 0;
    entity.angleY = 0x2345;  // the module reads only x and z
    entity.angleZ = 0;
    entity.x = position.x;
    entity.y = position.y;
    entity.z = position.z;
    entity.scaleX = 7.0f;  // only scale y is the module's
    entity.scaleY = 1.0f;
    entity.scaleZ = 9.0f;
    return entity;
}

Task& HostWorld::NewTask(Entity& entity)
{
    Task& task = tasks.emplace_back();
    std::memset(&task, 0xA5, sizeof task);
    task.entity = &entity;
    return task;
}

void HostWorld::AdvanceFrameCounter()
{
    // Added as unsigned because signed overflow is undefined: 0x7FFFFFFF becomes 0x80000000, the
    // lowest negative count.
    frameCounter = static_cast<int32_t>(static_cast<uint32_t>(frameCounter) + 1u);
}

}  // namespace sim
