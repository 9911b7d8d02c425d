// What the mod loader hands the module, and what the module hands back.
#pragma once

#include "platform/abi.h"

#include <cstddef>
#include <cstdint>

struct TextureList;

// Registers one texture archive with the loader.
struct ArchiveEntry {
    const char* name;
    TextureList* textureList;
};
static_assert(sizeof(ArchiveEntry) == 8);

// The loader's service table. The module uses two entries and reads no other.
struct LoaderServices {
    void* unusedBefore[9];
    void(HOST_CDECL* RegisterArchive)(const ArchiveEntry* entry);
    void* unusedBetween[7];
    const char*(HOST_CDECL* ResolvePath)(const char* relativePath);
};
static_assert(offsetof(LoaderServices, RegisterArchive) == 0x24);
static_assert(offsetof(LoaderServices, ResolvePath) == 0x44);

// The record the loader reads to learn which loader interface the module speaks.
struct ModInfo {
    int32_t version;
    uint8_t unused[36];
};
static_assert(sizeof(ModInfo) == 40);

extern "C" {
FLIPRINGS_EXPORT extern const ModInfo SADXModInfo;
FLIPRINGS_EXPORT void HOST_CDECL Init(const char* modFolder, const LoaderServices* services);
}
