// Where a redirection at a host routine leads, on bytes laid out in real
// memory: pages of no module (as a hook library's relay pages are), bytes at
// the very end of readable memory, a module's own code and the game's
// image. Each pattern is what a mod or the game's own code may hold at a
// routine's entry, with what FollowRedirection must make of it, since that
// is what the reports then say of another mod.
#include "code_memory.h"

#include "hooks/redirection_chain.h"
#include "platform/modules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

using code_memory::Address32;
using code_memory::Emit;
using code_memory::Emit32;

// The boundary cases count back from this size, so that a pattern's last byte is the page's last
// readable one.
constexpr std::size_t Page = 4096;
constexpr uint32_t Game = 0x00614D10;  // an address in the game's image

// A branch of `opcode` (E9, E8) at `at` to `destination`; the byte after it.
uint8_t* Branch(uint8_t* at, uint8_t opcode, uintptr_t destination)
{
    // The operand counts from the end of the branch, which is 4 bytes past the opcode's end. A
    // jump at 00700000 to 00614D10 gets 00614D10 - 00700005 = FFF14D0B; the cast keeps the low 32
    // bits, so backward branches come out right.
    at = Emit(at, {opcode});
    return Emit32(at, static_cast<uint32_t>(destination - (reinterpret_cast<uintptr_t>(at) + 4)));
}

// A fliprings entry stub at `at` that calls `destination`: push esi; call;
// pop esi; ret.
void EntryStub(uint8_t* at, uintptr_t destination)
{
    // The call starts at the stub's second byte, and the whole stub takes 8 bytes.
    at = Branch(Emit(at, {0x56}), 0xE8, destination);
    Emit(at, {0x5E, 0xC3});
}

// Code inside a module (this test's own image) that jumps on into the game.
uint8_t ModuleCode[8];

// What a case hands to the loop: the address to follow from and the chain that must come back.
struct Laid {
    uintptr_t target;
    Chain expected;
    // False means the target is a routine's entry, where a leading call is the routine's own code;
    // true means the host has a call there, whose destination counts.
    bool callSite = false;
};

// The bytes are laid only when the loop calls lay, so building the table writes no code.
struct ChainCase {
    const char* name;
    std::function<Laid()> lay;
};

// The chain in words, so that a failure shows both in full.
std::string Described(const Chain& chain)
{
    // Indexed by the value of ChainEnd, so the names must stand in the order of its enumerators
    // and cover them all.
    const char* const ends[] = {"not redirected", "the game's code", "fliprings", "a module", "no module",
                                "an unreadable pointer"};
    char text[96];
    // The longest ending, "an unreadable pointer", makes 50 characters, well within the buffer.
    std::snprintf(text, sizeof text, "%s at %08X, module %08X", ends[static_cast<int>(chain.end)],
                  static_cast<unsigned>(chain.at), static_cast<unsigned>(chain.module));
    return text;
}

TEST(RedirectionChain, EachPatternLeadsWhereTheCodeGoes)
{
    const uintptr_t image = ModuleHolding(reinterpret_cast<uintptr_t>(ModuleCode));
    ASSERT_NE(image, 0u);
    // The test's own image may or may not carry the signature, so the expected end is worked out
    // here instead of being fixed.
    const ChainEnd imageEnd = CarriesFlipringsSignature(image) ? ChainEnd::Fliprings : ChainEnd::Module;
    const Chain intoTheGame{ChainEnd::HostCode, Game, 0};
    const Chain ownCode{};
    const ChainCase cases[] = {
        {"the routine's own code", [&] {
             uint8_t* page = code_memory::NewCodePage();
             Emit(page, {0x8B, 0xFF, 0x55, 0x8B, 0xEC});
             return Laid{Address32(page), ownCode};
         }},
        {"a jump into the game", [&] {
             uint8_t* page = code_memory::NewCodePage();
             Branch(page, 0xE9, Game);
             return Laid{Address32(page), intoTheGame};
         }},
        {"a jump in the last 5 readable bytes", [&] {
             uint8_t* at = code_memory::PageBeforeUnreadable() + Page - 5;
             Branch(at, 0xE9, Game);
             return Laid{Address32(at), intoTheGame};
         }},
        {"a jump in the last 7 readable bytes", [&] {
             uint8_t* at = code_memory::PageBeforeUnreadable() + Page - 7;
             Branch(at, 0xE9, Game);
             return Laid{Address32(at), intoTheGame};
         }},
        {"a hot patch in the last 7 readable bytes", [&] {
             // EB F9 stands at at + 5 and jumps back 7 from at + 7, which is the long jump at the
             // start. The target is the short jump, so only 2 bytes can be read from there on.
             uint8_t* at = code_memory::PageBeforeUnreadable() + Page - 7;
             Emit(Branch(at, 0xE9, Game), {0xEB, 0xF9});
             return Laid{Address32(at + 5), intoTheGame};
         }},
        {"push and ret", [&] {
             uint8_t* page = code_memory::NewCodePage();
             Emit(Emit32(Emit(page, {0x68}), Game), {0xC3});
             return Laid{Address32(page), intoTheGame};
         }},
        {"a push without a ret", [&] {
             // The nop parts the push from the ret, and only a ret directly after the push makes
             // it a jump.
             uint8_t* page = code_memory::NewCodePage();
             Emit(Emit32(Emit(page, {0x68}), Game), {0x90, 0xC3});
             return Laid{Address32(page), ownCode};
         }},
        {"an indirect jump", [&] {
             uint8_t* page = code_memory::NewCodePage();
             Emit32(Emit(page, {0xFF, 0x25}), Address32(page + 16));
             Emit32(page + 16, Game);
             return Laid{Address32(page), intoTheGame};
         }},
        {"an indirect jump through a pointer that runs into memory that cannot be read", [&] {
             uint8_t* page = code_memory::NewCodePage();
             // Only the pointer's low two bytes, 10 4D of 00614D10, can be read; the expected
             // chain therefore names the pointer's own address, not a destination.
             uint8_t* pointer = code_memory::PageBeforeUnreadable() + Page - 2;
             Emit(pointer, {0x10, 0x4D});
             Emit32(Emit(page, {0xFF, 0x25}), Address32(pointer));
             return Laid{Address32(page), Chain{ChainEnd::UnreadablePointer, Address32(pointer), 0}};
         }},
        {"eight jumps through relay memory into the game", [&] {
             uint8_t* page = code_memory::NewCodePage();
             // Hops 0 to 6 each lead to the next 16-byte slot, and the jump in slot 7 is the
             // eighth.
             for (int hop = 0; hop < 7; ++hop)
                 Branch(page + 16 * hop, 0xE9, Address32(page + 16 * (hop + 1)));
             Branch(page + 16 * 7, 0xE9, Game);
             return Laid{Address32(page), intoTheGame};
         }},
        {"nine jumps: the look ends in relay memory after eight", [&] {
             uint8_t* page = code_memory::NewCodePage();
             // Here the eighth jump lands on slot 8, at page + 128. The ninth jump stands there
             // unfollowed, so that address is the end.
             for (int hop = 0; hop < 8; ++hop)
                 Branch(page + 16 * hop, 0xE9, Address32(page + 16 * (hop + 1)));
             Branch(page + 16 * 8, 0xE9, Game);
             return Laid{Address32(page), Chain{ChainEnd::NoModule, Address32(page + 16 * 8), 0}};
         }},
        {"a jump to a fliprings entry stub, on to what it calls", [&] {
             uint8_t* page = code_memory::NewCodePage();
             EntryStub(page + 16, Game);
             Branch(page, 0xE9, Address32(page + 16));
             return Laid{Address32(page), intoTheGame};
         }},
        {"the entry stub's bytes at the routine itself", [&] {
             // The same stub bytes count as a stub only when a jump led to them; at the target
             // they are the routine's own code.
             uint8_t* page = code_memory::NewCodePage();
             EntryStub(page, Game);
             return Laid{Address32(page), ownCode};
         }},
        {"a short jump within the routine", [&] {
             uint8_t* page = code_memory::NewCodePage();
             // The jump goes from page + 2 over three nops to page + 5, where plain code stands.
             Emit(page, {0xEB, 0x03, 0x90, 0x90, 0x90, 0x8B, 0xFF, 0x55});
             return Laid{Address32(page), ownCode};
         }},
        {"a jump into a module's code that jumps on", [&] {
             // The walk must stop at the module, although its code jumps on into the game.
             Branch(ModuleCode, 0xE9, Game);
             uint8_t* page = code_memory::NewCodePage();
             Branch(page, 0xE9, reinterpret_cast<uintptr_t>(ModuleCode));
             return Laid{Address32(page), Chain{imageEnd, reinterpret_cast<uintptr_t>(ModuleCode), image}};
         }},
        {"a jump to the first byte past the game's image", [&] {
             // The image's end is exclusive: this address is already outside, and the one before
             // it is still the game's.
             uint8_t* page = code_memory::NewCodePage();
             Branch(page, 0xE9, code_memory::GameImageEnd());
             return Laid{Address32(page), Chain{ChainEnd::NoModule, code_memory::GameImageEnd(), 0}};
         }},
        {"a jump to the game image's last byte", [&] {
             uint8_t* page = code_memory::NewCodePage();
             Branch(page, 0xE9, code_memory::GameImageEnd() - 1);
             return Laid{Address32(page), Chain{ChainEnd::HostCode, code_memory::GameImageEnd() - 1, 0}};
         }},
        {"a call where the host's code is a call", [&] {
             uint8_t* page = code_memory::NewCodePage();
             Branch(page, 0xE8, Game);
             return Laid{Address32(page), intoTheGame, true};
         }},
        {"a call at a routine's entry", [&] {
             uint8_t* page = code_memory::NewCodePage();
             Branch(page, 0xE8, Game);
             return Laid{Address32(page), ownCode};
         }},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Laid laid = c.lay();
        // The descriptions carry all three fields compared here, so equal text means an equal end,
        // address and module.
        EXPECT_EQ(Described(FollowRedirection(laid.target, laid.callSite)), Described(laid.expected));
    }
}

}  // namespace
