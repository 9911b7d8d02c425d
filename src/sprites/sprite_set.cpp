#include "sprites/sprite_set.h"

#include "ini/ini_file.h"
#include "platform/abi.h"

#include <cstring>
#include <new>
#include <stdexcept>

// The sets are all zero as loaded; only their release at unload needs
// registering, and that must happen before anything else at load. Defined in
// this order so that EffectSprites is released first.
constinit SpriteSet RingSprites FLIPRINGS_INIT_ORDER(InitOrderSpriteStorage);
constinit SpriteSet EffectSprites FLIPRINGS_INIT_ORDER(InitOrderSpriteStorage);

namespace {

std::runtime_error TooManyTextures(const SpriteSet& set, const std::string& section)
{
    return std::runtime_error("\"TextureCount\" " + std::to_string(set.TextureCount) + " in section \"" + section +
                              "\" needs more memory than there is");
}

void AppendTexture(SpriteSet& set, const char* prefix, int32_t index, int16_t size, int16_t center)
{
    const std::string name = prefix + std::to_string(index);
    auto chars = std::make_unique<char[]>(name.size() + 1);
    std::memcpy(chars.get(), name.c_str(), name.size() + 1);
    // The string is owned before anything points at it.
    set.nameStrings.push_back(std::move(chars));
    set.textureNames.push_back({set.nameStrings.back().get(), 0, 0});
    set.frames.push_back({size, size, center, center, 0, 0, 255, 255, static_cast<int16_t>(index), 0});
}

void BuildTextures(SpriteSet& set, const std::string& section, const char* prefix, int16_t size, int16_t center)
{
    if (set.TextureCount <= 0)
        return;
    const auto count = static_cast<std::size_t>(set.TextureCount);
    try {
        set.nameStrings.reserve(set.nameStrings.size() + count);
        set.textureNames.reserve(set.textureNames.size() + count);
        set.frames.reserve(set.frames.size() + count);
        for (int32_t i = 0; i < set.TextureCount; ++i)
            AppendTexture(set, prefix, i, size, center);
    } catch (const std::bad_alloc&) {
        throw TooManyTextures(set, section);
    } catch (const std::length_error&) {
        throw TooManyTextures(set, section);
    }
}

}  // namespace

void LoadSpriteSet(SpriteSet& set, SpriteKind kind, const IniFile& file, const std::string& section,
                   const char* prefix)
{
    const int32_t sizeSetting = file.GetInt(section, "Size", 16);
    set.TextureCount = file.GetInt(section, "TextureCount", 4);
    set.FrameIncrement = file.GetInt(section, "FrameIncrement", kind == SpriteKind::Ring ? 6 : 3);
    set.SpriteScale = file.GetFloat(section, "SpriteScale", 0.3f);
    set.ColorA = file.GetFloat(section, "ColorA", 1.0f);
    set.ColorR = file.GetFloat(section, "ColorR", 1.0f);
    set.ColorG = file.GetFloat(section, "ColorG", 1.0f);
    set.ColorB = file.GetFloat(section, "ColorB", 1.0f);
    set.ShadowScale = file.GetFloat(section, "ShadowScale", 0.5f);

    // The frame holds 16-bit fields: the setting's low 16 bits, as signed.
    const auto size = static_cast<int16_t>(static_cast<uint16_t>(sizeSetting));
    const auto center = static_cast<int16_t>(size / 2);
    BuildTextures(set, section, prefix, size, center);

    // Taken after the last append, when the arrays have stopped moving.
    set.textureList.textures = set.textureNames.empty() ? nullptr : set.textureNames.data();
    set.textureList.count = static_cast<uint32_t>(set.textureNames.size());
    set.sprite = {0.0f, 0.0f, 0.0f, set.SpriteScale, set.SpriteScale, 0, &set.textureList,
                  set.frames.empty() ? nullptr : set.frames.data()};
}

void LoadSpriteSets(const IniFile& spriteFile)
{
    LoadSpriteSet(RingSprites, SpriteKind::Ring, spriteFile, "Object", "ring");
    LoadSpriteSet(EffectSprites, SpriteKind::Effect, spriteFile, "Effect", "eff_ring");
}
