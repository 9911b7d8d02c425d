#include "sprites/sprite_set.h"

#include "ini/ini_file.h"
#include "platform/abi.h"
#include "platform/report.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <stdexcept>

// The sets are all zero as loaded; only their release at unload needs
// registering, and that must happen before anything else at load. Defined in
// this order so that EffectSprites is released first.
constinit SpriteSet RingSprites FLIPRINGS_INIT_ORDER(InitOrderSpriteStorage);
constinit SpriteSet EffectSprites FLIPRINGS_INIT_ORDER(InitOrderSpriteStorage);

namespace {

// A set's three arrays, built apart from the set: a build that stops takes
// everything it reserved with it, and a 32-bit game keeps its address space.
struct TextureArrays {
    std::vector<std::unique_ptr<char[]>> nameStrings;
    std::vector<TextureName> textureNames;
    std::vector<SpriteFrame> frames;
};

void AppendTexture(TextureArrays& arrays, const char* prefix, int32_t index, int16_t size, int16_t center)
{
    const std::string name = prefix + std::to_string(index);
    auto chars = std::make_unique<char[]>(name.size() + 1);
    std::memcpy(chars.get(), name.c_str(), name.size() + 1);
    // The string is owned before anything points at it.
    arrays.nameStrings.push_back(std::move(chars));
    arrays.textureNames.push_back({arrays.nameStrings.back().get(), 0, 0});
    arrays.frames.push_back({size, size, center, center, 0, 0, 255, 255, static_cast<int16_t>(index), 0});
}

// Puts the set's own entries in front of the fresh ones and hands the whole
// array to the set. `built` has room for them, so nothing here allocates or
// throws; a name keeps its characters wherever its owner moves.
template <typename Entry>
void TakeOver(std::vector<Entry>& own, std::vector<Entry>& built) noexcept
{
    const auto fresh = static_cast<std::ptrdiff_t>(built.size());
    std::move(own.begin(), own.end(), std::back_inserter(built));
    std::rotate(built.begin(), built.begin() + fresh, built.end());
    own.swap(built);
}

// Raises std::bad_alloc or std::length_error when memory runs out, with the
// set as it was.
void BuildTextures(SpriteSet& set, const char* prefix, int16_t size, int16_t center)
{
    if (set.TextureCount <= 0)
        return;
    const std::size_t room = set.frames.size() + static_cast<std::size_t>(set.TextureCount);
    TextureArrays built;
    built.nameStrings.reserve(room);
    built.textureNames.reserve(room);
    built.frames.reserve(room);
    for (int32_t i = 0; i < set.TextureCount; ++i)
        AppendTexture(built, prefix, i, size, center);
    TakeOver(set.nameStrings, built.nameStrings);
    TakeOver(set.textureNames, built.textureNames);
    TakeOver(set.frames, built.frames);
}

void NotePlace(SettingPlace* place, const IniFile& file, const std::string& section, const std::string& key) noexcept
{
    if (!place)
        return;
    const IniSection* found = file.GetSection(section);
    const std::string* value = found ? found->Find(key) : nullptr;
    NoteSettingPlace(*place, section.data(), section.size(), key.data(), key.size(),
                     value ? value->data() : nullptr, value ? value->size() : 0, value ? found->LineOf(key) : 0);
}

// A float setting; where it stands is noted when the reader rejects it.
float ReadFloat(const IniFile& file, const std::string& section, const std::string& key, float defaultValue,
                SettingPlace* stoppedAt)
{
    try {
        return file.GetFloat(section, key, defaultValue);
    } catch (...) {
        NotePlace(stoppedAt, file, section, key);
        throw;
    }
}

}  // namespace

void LoadSpriteSet(SpriteSet& set, SpriteKind kind, const IniFile& file, const std::string& section,
                   const char* prefix, SettingPlace* stoppedAt)
{
    const int32_t sizeSetting = file.GetInt(section, "Size", SpriteDefault::Size);
    set.TextureCount = file.GetInt(section, "TextureCount", SpriteDefault::TextureCount);
    if (set.TextureCount > MostTextures) {
        NotePlace(stoppedAt, file, section, "TextureCount");
        throw std::runtime_error(TooManyTexturesMessage);
    }
    set.FrameIncrement = file.GetInt(section, "FrameIncrement", SpriteDefault::FrameIncrement(kind));
    set.SpriteScale = ReadFloat(file, section, "SpriteScale", SpriteDefault::SpriteScale, stoppedAt);
    set.ColorA = ReadFloat(file, section, "ColorA", SpriteDefault::Color, stoppedAt);
    set.ColorR = ReadFloat(file, section, "ColorR", SpriteDefault::Color, stoppedAt);
    set.ColorG = ReadFloat(file, section, "ColorG", SpriteDefault::Color, stoppedAt);
    set.ColorB = ReadFloat(file, section, "ColorB", SpriteDefault::Color, stoppedAt);
    set.ShadowScale = ReadFloat(file, section, "ShadowScale", SpriteDefault::ShadowScale, stoppedAt);

    // The frame holds 16-bit fields: the setting's low 16 bits, as signed.
    const auto size = static_cast<int16_t>(static_cast<uint16_t>(sizeSetting));
    const auto center = static_cast<int16_t>(size / 2);
    try {
        BuildTextures(set, prefix, size, center);
    } catch (const std::bad_alloc&) {
        NotePlace(stoppedAt, file, section, "TextureCount");
        throw std::runtime_error("more textures than there is memory for");
    } catch (const std::length_error&) {
        NotePlace(stoppedAt, file, section, "TextureCount");
        throw std::runtime_error("more textures than there is memory for");
    }

    // Taken after the last append, when the arrays have stopped moving.
    set.textureList.textures = set.textureNames.empty() ? nullptr : set.textureNames.data();
    set.textureList.count = static_cast<uint32_t>(set.textureNames.size());
    set.sprite = {0.0f, 0.0f, 0.0f, set.SpriteScale, set.SpriteScale, 0, &set.textureList,
                  set.frames.empty() ? nullptr : set.frames.data()};
}

void LoadSpriteSets(const IniFile& spriteFile, SettingPlace* stoppedAt)
{
    if (stoppedAt)
        stoppedAt->file = SpriteDefinitionFile;
    LoadSpriteSet(RingSprites, SpriteKind::Ring, spriteFile, "Object", "ring", stoppedAt);
    LoadSpriteSet(EffectSprites, SpriteKind::Effect, spriteFile, "Effect", "eff_ring", stoppedAt);
}
