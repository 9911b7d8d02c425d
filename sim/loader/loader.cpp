/*
 * Builds the service table that a module calls through and notes each call in the loader's list.
 * The constructor fills all 32 slots with trap routines that know their own number, then puts the
 * two working services over slots 9 (0x24 / 4) and 17 (0x44 / 4). The services are given no
 * loader, so they reach it through Current, which is set only while a Loader exists; the table
 * must not be called after that.
 */
#include "sim/loader/loader.h"

#include "src/platform/abi.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace sim {
namespace {

Loader* Current = nullptr;

const char* HOST_CDECL ResolvePathService(const char* relativePath)
{
    LoaderCall call;
    call.kind = LoaderCall::Kind::ResolvePath;
    call.path = relativePath ? relativePath : "(null)";
    Current->calls.push_back(call);
    if (Current->onResolvePath)
        Current->onResolvePath();
    if (Current->resolveToNull)
        return nullptr;
    if (Current->answerPath && relativePath)
        Current->resolvedPath = Current->answerPath(relativePath);
    // Points into resolvedPath, so a later change to that string can leave the module's pointer
    // stale.
    return Current->resolvedPath.c_str();
}

void HOST_CDECL RegisterArchiveService(const void* entry)
{
    // Read the 8-byte entry as the loader sees it: name, then texture list.
    const char* name = nullptr;
    const void* list = nullptr;
    // Each pointer is read as 4 bytes, which fits only a 32-bit build.
    std::memcpy(&name, entry, 4);
    std::memcpy(&list, static_cast<const char*>(entry) + 4, 4);
    LoaderCall call;
    call.kind = LoaderCall::Kind::RegisterArchive;
    call.entry = entry;
    call.archiveName = name ? name : "(null)";
    call.textureList = list;
    Current->calls.push_back(call);
    if (Current->onRegisterArchive && name && list)
        Current->onRegisterArchive(name, list);
}

template <int Slot>
void HOST_CDECL TrapService()
{
    LoaderCall call;
    call.kind = LoaderCall::Kind::Trap;
    call.slot = Slot;
    Current->calls.push_back(std::move(call));
}

template <int... Slots>
void FillTraps(void** table, std::integer_sequence<int, Slots...>)
{
    ((table[Slots] = reinterpret_cast<void*>(&TrapService<Slots>)), ...);
}

}  // namespace

Loader::Loader()
{
    if (Current)
        throw std::logic_error("only one simulated loader at a time");
    FillTraps(table, std::make_integer_sequence<int, TableSlots>{});
    table[RegisterArchiveSlot] = reinterpret_cast<void*>(&RegisterArchiveService);
    table[ResolvePathSlot] = reinterpret_cast<void*>(&ResolvePathService);
    Current = this;
}

Loader::~Loader()
{
    Current = nullptr;
}

}  // namespace sim
