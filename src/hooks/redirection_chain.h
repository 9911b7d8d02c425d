// Where a redirection that stands at a host routine leads: the forms that
// hook libraries and mods write at a routine's entry, followed through relay
// code to the module the chain ends in. Every byte is read through
// ModuleMemory.readMemory first, so a bad pointer is a finding, not a fault.
// Used at start-up and at the first display only.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ChainEnd : uint8_t {
    NotRedirected,      // the routine's own code stands there
    HostCode,           // a branch into the game's own image
    Fliprings,          // into a module that carries the fliprings signature
    Module,             // into another module
    NoModule,           // into memory of no module
    UnreadablePointer,  // an indirect jump through a pointer that cannot be read
};

struct Chain {
    ChainEnd end = ChainEnd::NotRedirected;
    uintptr_t at = 0;      // where it ends; for UnreadablePointer, the pointer's address
    uintptr_t module = 0;  // Fliprings, Module: the module's base
};

// Hops followed before a chain is taken to end where it stands.
inline constexpr int MaxChainHops = 8;

// Decodes what stands at `target`: a jump (E9 rel32), a short jump (EB rel8,
// followed to what it reaches: a hot patch is EB back to an E9 just before
// the entry), an indirect jump (FF 25 abs32, through its pointer), push
// imm32 / ret, and, where `callSite` (a host routine that is a call), a call
// (E8 rel32). A chain goes on through memory of no module that holds one of
// these (a hook library's relay code) or a fliprings entry stub, and ends in
// the first module, or in the game's own image, that it reaches.
Chain FollowRedirection(uintptr_t target, bool callSite);
