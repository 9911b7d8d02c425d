// A fresh copy of the probe module in the simulated host, loaded by name and
// started as the loader starts it, so a test can place rings and effects, let
// the host call its own (redirected) routines, run a frame and read what the
// host was asked to do:
//
//   Start();
//   sim::Task& ring = host().PlaceRing(1, 2, 3);
//   ShowRing(ring);
//   EXPECT_EQ(Calls(), (Lines{IsVisible(ring), ...}));
//   host().EndFrame();
#pragma once

#include "sim/host/host.h"
#include "sim/loader/loader.h"
#include "sim/loader/module.h"
#include "sprites/sprite_set.h"
#include "tests/probe/probe.h"
#include "tests/testbed/mod_folder.h"
#include "tests/testbed/probe_module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ring_world {

using Lines = std::vector<std::string>;
using sim::FloatBits;
using sim::HostCall;

inline uint32_t Address(const void* pointer)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

inline uint8_t* CodeAt(uint32_t address)
{
    return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address));
}

// Where the five bytes of a relative branch at `address` lead.
inline uint32_t BranchDestination(uint32_t address)
{
    uint32_t displacement;
    std::memcpy(&displacement, CodeAt(address + 1), 4);
    return address + 5 + displacement;
}

// Float arithmetic as the module does it, one single-precision step at a time.
inline float Sum(float a, float b)
{
    volatile float sum = a + b;
    return sum;
}

inline float ShadowScale(float shadowScale, float y, float height)
{
    volatile float distance = y > height ? y - height : height - y;
    volatile float divisor = distance * 0.05f + 1.0f;
    volatile float scale = shadowScale / divisor;
    return scale;
}

struct WorldSetup {
    const char* spriteIni = nullptr;  // system/sprite.ini; none when null
    const char* config = nullptr;     // config.ini; none when null
    sim::HostOptions host{};
};

// The five routines the module redirects, as the host lays them out.
inline const uint32_t RedirectedTargets[5] = {sim::address::RingDisplay1, sim::address::RingDisplay2,
                                              sim::address::RingDisplay3, sim::address::RingDisplayWithHeight,
                                              sim::address::EffectDisplay};

struct World {
    // The host first: Init writes into its routines.
    sim::Host host;
    testbed::ModFolder folder;
    sim::Loader loader;
    std::unique_ptr<sim::Module> module;

    explicit World(const WorldSetup& setup) : host(setup.host)
    {
        if (setup.spriteIni)
            folder.Write("system/sprite.ini", setup.spriteIni);
        if (setup.config)
            folder.Write("config.ini", setup.config);
        loader.resolvedPath = folder.SpriteIniPath();
        module = std::make_unique<sim::Module>(testbed::ProbeModuleName(), folder.Path());
    }

    void Init() { module->Init(folder.InitPath(), loader); }

    const ModuleProbe& Probe() const
    {
        return ProbeFromExport(module->Symbol(ProbeExportName));
    }
};

class RingWorldTest : public ::testing::Test {
protected:
    std::optional<World> world;

    // Loads the module; Init is the loader's next step.
    void Load(const WorldSetup& setup = {}) { world.emplace(setup); }
    // Loads and starts the module, and forgets what start-up did to the host.
    void Start(const WorldSetup& setup = {})
    {
        Load(setup);
        world->Init();
        host().trace.clear();
    }

    void TearDown() override
    {
        if (world) {
            EXPECT_EQ(host().problems, Lines{});
        }
    }

    sim::Host& host() { return world->host; }
    const ModuleProbe& probe() const { return world->Probe(); }

    // The host's calls of its routines, which the module redirected.
    void ShowRing(sim::Task& ring, uint32_t address = sim::address::RingDisplay1)
    {
        host().CallRingDisplay(address, ring);
    }
    void ShowRingWithHeight(sim::Task& ring, float height) { host().CallRingDisplayWithHeight(ring, height); }
    void ShowEffect(sim::Entity& effect)
    {
        const sim::GuardedCallResult result = host().CallEffectDisplay(effect);
        EXPECT_EQ(result.esiAfter, Address(&effect)) << "the host's ESI came back changed";
    }

    Lines Calls() const { return world->host.Transcript(); }

    // What a frame queued, in queue order.
    std::vector<int32_t> QueuedFrames() const
    {
        std::vector<int32_t> frames;
        for (const sim::QueuedCallback& request : world->host.Queued())
            frames.push_back(request.argument);
        return frames;
    }

    // One line per host call, as the transcript writes it.
    static std::string Line(HostCall call, std::vector<uint32_t> args) { return sim::Describe(call, args); }

    static std::string IsVisible(const sim::Entity& entity)
    {
        return Line(HostCall::IsVisible, {Address(&entity.x), FloatBits(40.0f)});
    }

    // The shadow of an unturned ring at `height`, shadows on.
    Lines Shadow(const sim::Entity& entity, float height, float shadowScale = 0.5f) const
    {
        const float s = ShadowScale(shadowScale, entity.y, height);
        return {
            Line(HostCall::PrepareShadow, {Address(&entity)}),
            Line(HostCall::PushMatrix, {0}),
            Line(HostCall::Translate, {0, FloatBits(entity.x), FloatBits(Sum(height, 0.2f)), FloatBits(entity.z)}),
            Line(HostCall::Scale, {0, FloatBits(s), FloatBits(s), FloatBits(s)}),
            Line(HostCall::DrawShadow, {world->host.shadowObject, FloatBits(s)}),
            Line(HostCall::PopMatrix, {1}),
        };
    }

    // A ring's sprite queued at (x, y, z) with `frame`.
    Lines RingSprite(float x, float y, float z, int32_t frame) const
    {
        return {
            Line(HostCall::SetTextureList, {Address(RingList())}),
            Line(HostCall::PushMatrix, {0}),
            Line(HostCall::Translate, {0, FloatBits(x), FloatBits(y), FloatBits(z)}),
            Line(HostCall::QueueDrawCallback, {Address(probe().drawRingSprite), static_cast<uint32_t>(frame),
                                               FloatBits(-100000.0f), 2}),
            Line(HostCall::PopMatrix, {1}),
        };
    }

    // An effect's call that draws `frame` (none: decides not to draw).
    Lines EffectCall(const sim::Entity& effect, std::optional<int32_t> frame) const
    {
        Lines lines = {
            Line(HostCall::IsPaused, {}),
            Line(HostCall::SetBlendMode, {0, 8}),
            Line(HostCall::SetBlendMode, {1, 6}),
            Line(HostCall::SetTextureList, {Address(EffectList())}),
        };
        if (frame) {
            lines.push_back(Line(HostCall::PushMatrix, {0}));
            lines.push_back(
                Line(HostCall::Translate, {0, FloatBits(effect.x), FloatBits(effect.y), FloatBits(effect.z)}));
            lines.push_back(Line(HostCall::QueueDrawCallback, {Address(probe().drawEffectSprite),
                                                               static_cast<uint32_t>(*frame),
                                                               FloatBits(-100000.0f), 0x30}));
            lines.push_back(Line(HostCall::PopMatrix, {1}));
        }
        return lines;
    }

    static Lines Join(std::initializer_list<Lines> parts)
    {
        Lines all;
        for (const Lines& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    const TextureList* RingList() const { return &probe().ringSprites->textureList; }
    const TextureList* EffectList() const { return &probe().effectSprites->textureList; }
};

}  // namespace ring_world
