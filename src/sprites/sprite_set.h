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
struct SettingPlace;

// The sprite definition file, as the module asks the loader for it and names
// it in reports.
inline constexpr const char* SpriteDefinitionFile = "system\\sprite.ini";

// A frame's texture index is a signed 16-bit field: frames from 32768 on
// would hand the host negative indices.
inline constexpr int32_t MostTextures = 32768;
// What start-up stops with above it; the checker says it in the same words.
inline constexpr const char* TooManyTexturesMessage = "more than 32768 textures, the most a sprite's frames can number";

// Chooses only the default of FrameIncrement.
enum class SpriteKind { Ring, Effect };

// What each sprite setting is when its file, section or key is missing. The
// tools take them from here, so each default is written once.
namespace SpriteDefault {
inline constexpr int32_t Size = 16;
inline constexpr int32_t TextureCount = 4;
inline constexpr int32_t RingFrameIncrement = 6;
inline constexpr int32_t EffectFrameIncrement = 3;
inline constexpr float SpriteScale = 0.3f;
inline constexpr float Color = 1.0f;  // ColorA, ColorR, ColorG and ColorB
inline constexpr float ShadowScale = 0.5f;

constexpr int32_t FrameIncrement(SpriteKind kind)
{
    return kind == SpriteKind::Ring ? RingFrameIncrement : EffectFrameIncrement;
}
}  // namespace SpriteDefault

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

// Builds `set` from `section` of `file`, appending to its arrays. A setting
// that stops the build raises and leaves the set with the settings read so
// far and no records, its arrays as they were with no room reserved: a float
// setting that holds no float (std::invalid_argument or std::out_of_range,
// as the reader raises them), a "TextureCount" above MostTextures, or one
// that needs more memory than there is (std::runtime_error). Where that
// setting stands is noted in `stoppedAt`, when given (its file left unset).
void LoadSpriteSet(SpriteSet& set, SpriteKind kind, const IniFile& file, const std::string& section,
                   const char* prefix, SettingPlace* stoppedAt = nullptr);

// Builds RingSprites, then EffectSprites, from the sprite definition file.
void LoadSpriteSets(const IniFile& spriteFile, SettingPlace* stoppedAt = nullptr);

// Points each archive entry at its set's texture list and registers
// "OBJ_RING", then "EFF_RING". Both sets must be built.
void RegisterSpriteArchives(const LoaderServices& services);
