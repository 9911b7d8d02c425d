// Reading the sprite sets as the loader and the host see them: through the
// pointers the loader was handed, byte by byte at the host's offsets.
#pragma once

#include "base/files/narrow_path.h"
#include "sim/host/host.h"
#include "sim/loader/loader.h"
#include "sim/loader/module.h"
#include "sprites/sprite_set.h"
#include "tests/probe/probe.h"
#include "tests/testbed/mod_folder.h"
#include "tests/testbed/probe_module.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace sprite_reading {

inline uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

template <typename T>
T ReadAt(const void* address, std::size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(address) + offset, sizeof value);
    return value;
}

inline const void* ReadPointerAt(const void* address, std::size_t offset)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(ReadAt<uint32_t>(address, offset)));
}

// What one built set should hold.
struct SetExpectation {
    const char* prefix;
    int32_t textureCount;
    int32_t frameIncrement;
    float spriteScale;
    float colorA, colorR, colorG, colorB;
    float shadowScale;
    int16_t size;
    int16_t center;
};

inline SetExpectation RingDefaults()
{
    return {"ring", 4, 6, 0.3f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 16, 8};
}

inline SetExpectation EffectDefaults()
{
    return {"eff_ring", 4, 3, 0.3f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 16, 8};
}

// The settings of `set`, its texture list (at `list`, as the loader got it)
// with every name, and its sprite record with every frame.
inline void ExpectBuiltSet(const SpriteSet& set, const void* list, const SetExpectation& expected)
{
    SCOPED_TRACE(std::string("set ") + expected.prefix);
    EXPECT_EQ(set.TextureCount, expected.textureCount);
    EXPECT_EQ(set.FrameIncrement, expected.frameIncrement);
    EXPECT_EQ(FloatBits(set.SpriteScale), FloatBits(expected.spriteScale));
    EXPECT_EQ(FloatBits(set.ColorA), FloatBits(expected.colorA));
    EXPECT_EQ(FloatBits(set.ColorR), FloatBits(expected.colorR));
    EXPECT_EQ(FloatBits(set.ColorG), FloatBits(expected.colorG));
    EXPECT_EQ(FloatBits(set.ColorB), FloatBits(expected.colorB));
    EXPECT_EQ(FloatBits(set.ShadowScale), FloatBits(expected.shadowScale));

    ASSERT_EQ(list, &set.textureList);
    const uint32_t textures = expected.textureCount > 0 ? static_cast<uint32_t>(expected.textureCount) : 0;
    const void* names = ReadPointerAt(list, 0);
    ASSERT_EQ(ReadAt<uint32_t>(list, 4), textures);
    if (textures == 0) {
        EXPECT_EQ(names, nullptr);
    }
    for (uint32_t i = 0; i < textures; ++i) {
        const auto* entry = static_cast<const unsigned char*>(names) + 12 * i;
        const auto* name = static_cast<const char*>(ReadPointerAt(entry, 0));
        ASSERT_NE(name, nullptr) << "texture " << i;
        EXPECT_STREQ(name, (expected.prefix + std::to_string(i)).c_str());
        EXPECT_EQ(ReadAt<uint32_t>(entry, 4), 0u) << "attributes of texture " << i;
        EXPECT_EQ(ReadAt<uint32_t>(entry, 8), 0u) << "handle of texture " << i;
    }

    const void* record = &set.sprite;
    EXPECT_EQ(ReadAt<uint32_t>(record, 0), 0u);
    EXPECT_EQ(ReadAt<uint32_t>(record, 4), 0u);
    EXPECT_EQ(ReadAt<uint32_t>(record, 8), 0u);
    EXPECT_EQ(ReadAt<uint32_t>(record, 12), FloatBits(expected.spriteScale));
    EXPECT_EQ(ReadAt<uint32_t>(record, 16), FloatBits(expected.spriteScale));
    EXPECT_EQ(ReadAt<int32_t>(record, 20), 0);
    EXPECT_EQ(ReadPointerAt(record, 24), list);
    const void* frames = ReadPointerAt(record, 28);
    if (textures == 0) {
        EXPECT_EQ(frames, nullptr);
    }
    for (uint32_t i = 0; i < textures; ++i) {
        const auto index = static_cast<int16_t>(i);
        using Frame = std::array<int16_t, 10>;
        const Frame want = {expected.size, expected.size, expected.center, expected.center, 0, 0, 255, 255, index, 0};
        EXPECT_EQ(ReadAt<Frame>(frames, 20 * i), want) << "frame " << i;
    }
}

// A set that was never built, or whose build stopped before its records:
// no records, and no room kept in its arrays either.
inline void ExpectNoRecords(const SpriteSet& set)
{
    using ListBytes = std::array<unsigned char, 8>;
    using RecordBytes = std::array<unsigned char, 32>;
    EXPECT_EQ(ReadAt<ListBytes>(&set.textureList, 0), ListBytes{});
    EXPECT_EQ(ReadAt<RecordBytes>(&set.sprite, 0), RecordBytes{});
    EXPECT_EQ(set.textureNames.capacity(), 0u);
    EXPECT_EQ(set.nameStrings.capacity(), 0u);
    EXPECT_EQ(set.frames.capacity(), 0u);
}

// A fresh copy of the probe module in its own mod folder, with the given
// sprite definition file (none for null), started by the simulated loader.
struct SpriteStartup {
    // Start-up ends by patching the host, so there must be one to patch.
    sim::Host host;
    testbed::ModFolder folder;
    sim::Loader loader;
    std::unique_ptr<sim::Module> module;

    explicit SpriteStartup(const char* spriteIni)
    {
        if (spriteIni)
            folder.Write("system/sprite.ini", spriteIni);
        loader.resolvedPath = base::NarrowName(folder.Path() / "system" / "sprite.ini");
        module = std::make_unique<sim::Module>(testbed::ProbeModuleName(), folder.Path());
    }
    void Init() { module->Init(folder.InitPath(), loader); }
    const ModuleProbe& Probe() const
    {
        return ProbeFromExport(module->Symbol(ProbeExportName));
    }
    const SpriteSet& Ring() const { return *Probe().ringSprites; }
    const SpriteSet& Effect() const { return *Probe().effectSprites; }

    std::vector<sim::LoaderCall> Registrations() const
    {
        std::vector<sim::LoaderCall> found;
        for (const auto& call : loader.calls)
            if (call.kind == sim::LoaderCall::Kind::RegisterArchive)
                found.push_back(call);
        return found;
    }
};

// The loader saw exactly ResolvePath, then "OBJ_RING" with the ring set's
// list, then "EFF_RING" with the effect set's.
inline void ExpectStartupCalls(const SpriteStartup& startup)
{
    const auto& calls = startup.loader.calls;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, sim::LoaderCall::Kind::ResolvePath);
    EXPECT_EQ(calls[0].path, "system\\sprite.ini");
    EXPECT_EQ(calls[1].kind, sim::LoaderCall::Kind::RegisterArchive);
    EXPECT_EQ(calls[1].archiveName, "OBJ_RING");
    EXPECT_EQ(calls[1].textureList, &startup.Ring().textureList);
    EXPECT_EQ(calls[2].kind, sim::LoaderCall::Kind::RegisterArchive);
    EXPECT_EQ(calls[2].archiveName, "EFF_RING");
    EXPECT_EQ(calls[2].textureList, &startup.Effect().textureList);
    EXPECT_NE(calls[1].entry, calls[2].entry);
}

}  // namespace sprite_reading
