// Start-up as the loader drives it: exports, the first loader call, options.
#include "sim/loader/loader.h"
#include "tests/probe/probe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

struct StartedModule {
    sim::ModFolder folder;
    sim::Loader loader;
    std::unique_ptr<sim::Module> module;

    explicit StartedModule(const char* name = sim::Module::ProbeName())
    {
        loader.resolvedPath = folder.SpriteIniPath();
        module = std::make_unique<sim::Module>(name, folder.Path());
    }
    void Init() { module->Init(folder.InitPath(), loader); }
    const ModuleProbe& Probe() const
    {
        auto probe = reinterpret_cast<ModuleProbeFn>(module->Symbol("FlipringsProbe"));
        EXPECT_NE(probe, nullptr);
        return *probe();
    }
};

TEST(ModuleExports, ShippedModuleExportsModInfoAndInitOnly)
{
    StartedModule started(sim::Module::ShippedName());
    const auto* info = static_cast<const unsigned char*>(started.module->Symbol("SADXModInfo"));
    ASSERT_NE(info, nullptr);
    const unsigned char expected[40] = {25};
    EXPECT_EQ(std::memcmp(info, expected, sizeof expected), 0);
    EXPECT_NE(started.module->Symbol("Init"), nullptr);
    EXPECT_EQ(started.module->Symbol("FlipringsProbe"), nullptr);
}

TEST(StartupOptions, DefaultsWithoutSettingsFile)
{
    StartedModule started;
    started.Init();
    EXPECT_EQ(*started.Probe().filterMode, 1u);
    EXPECT_TRUE(*started.Probe().shadowEnabled);
    ASSERT_FALSE(started.loader.calls.empty());
    EXPECT_EQ(started.loader.calls[0].kind, sim::LoaderCall::Kind::ResolvePath);
    EXPECT_EQ(started.loader.calls[0].path, "system\\sprite.ini");
}

}  // namespace
