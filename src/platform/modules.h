// Which loaded module a code address belongs to, as far as looking at another
// mod's redirection needs it: the game's own image, a module (DLL or shared
// object) and its file, or memory of no module. Every read goes through
// ModuleMemory.readMemory, so a module whose headers cannot be read is a
// module of no known kind, never a fault. Start-up and the first display
// only; nothing here allocates.
#pragma once

#include <cstddef>
#include <cstdint>

// The signature record that every copy of fliprings carries in its image and
// nothing else does: the text below, in a record of its own that the image's
// headers lead to (Windows: the PE section ".fliprng"; Linux: an ELF note
// named "fliprings"). Copies are recognised by it, not by their file names,
// which players change.
inline constexpr std::size_t ModuleSignatureSize = 32;
#define FLIPRINGS_SIGNATURE_TEXT "fliprings: rings drawn as sprite"
static_assert(sizeof(FLIPRINGS_SIGNATURE_TEXT) == ModuleSignatureSize + 1);

// The module that holds `address` (its base), or 0 for memory of no module.
uintptr_t ModuleHolding(uintptr_t address);

// The module this code is in.
uintptr_t OwnModule();

// True when `address` lies in the game's own image: the main executable's
// image, from its base to base plus SizeOfImage.
bool InHostImage(uintptr_t address);

// True when the module at `base` carries the fliprings signature record.
bool CarriesFlipringsSignature(uintptr_t base);

// The module's file as a player finds it: relative to the game folder (the
// current folder, where the loader's own paths start) when it lies in it,
// else in full. Written into `path` (NUL-terminated, cut to `size`); false,
// with an empty path, when the system does not say.
bool ModuleShownPath(uintptr_t base, char* path, std::size_t size);
