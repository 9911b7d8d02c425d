// The two sprite sets: settings from one section of the sprite definition
// file each, and the host records built from them. Built once by Init, then
// only read; the loader and the host keep pointers into them for good.
#pragma once

#include "platform/abi.h"
#include "sprites/sprite_records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IniFile;
struct ArchiveEntry;
struct LoaderServices;

// Chooses only the default of FrameIncrement.
enum class SpriteKind { Ring, Effect };

struct SpriteSet {
    // Kept exactly as read: the display code copes with values below 1.
    int32_t TextureCount = 0;
    int32_t FrameIncrement = 0;
    float SpriteScale = 0;
    float ColorA = 0;
    float ColorR = 0;
    float ColorG = 0;
    float ColorB = 0;
    float ShadowScale = 0;

    // Destroyed in reverse: frames, then name strings, then texture names.
    std::vector<TextureName> textureNames;
    // Each name's characters have a block of their own, so a name pointer
    // stays put however the arrays grow.
    std::vector<std::unique_ptr<char[]>> nameStrings;
    std::vector<SpriteFrame> frames;

    TextureList textureList{};
    SpriteRecord sprite{};
};

extern SpriteSet RingSprites FLIPRINGS_HIDDEN; // section "Object", names "ring0"...
extern SpriteSet EffectSprites FLIPRINGS_HIDDEN; // section "Effect", names "eff_ring0"...

// The archives the sets' textures come from; lists null until registration.
extern ArchiveEntry RingArchiveEntry;    // "OBJ_RING"
extern ArchiveEntry EffectArchiveEntry;  // "EFF_RING"

// Builds `set` from `section` of `file`, appending to its arrays. A float
// setting that holds no float raises (std::invalid_argument or
// std::out_of_range) and leaves the set with settings read so far and no
// records.
void LoadSpriteSet(SpriteSet& set, SpriteKind kind, const IniFile& file, const std::string& section,
                   const char* prefix);

// Builds RingSprites, then EffectSprites.
void LoadSpriteSets(const IniFile& spriteFile);

// Points each archive entry at its set's texture list and registers
// "OBJ_RING", then "EFF_RING". Both sets must be built.
void RegisterSpriteArchives(const LoaderServices& services);
