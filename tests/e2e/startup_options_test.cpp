// Start-up as the loader drives it: the exported record, the first loader
// call, the two options from config.ini, and the calls Init refuses.
#include "sim/host/host.h"
#include "sim/loader/loader.h"
#include "sim/loader/module.h"
#include "sim/loader/startup_reports.h"
#include "tests/probe/probe.h"
#include "tests/testbed/mod_folder.h"
#include "tests/testbed/probe_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

using sim::LoaderCall;

// A fresh copy of the probe module in a mod folder of its own, with the
// simulated loader's table ready to hand over.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        loader.resolvedPath = folder.SpriteIniPath();
        module = std::make_unique<sim::Module>(testbed::ProbeModuleName(), folder.Path());
        state = &ProbeFromExport(module->Symbol(ProbeExportName));
    }

    void WriteConfig(const std::string& bytes) { folder.Write("config.ini", bytes); }
    void Init() { module->Init(folder.InitPath(), loader); }

    // Follows the probe's pointer on each call, so it gives the module's present value and not one
    // remembered from SetUp.
    uint32_t FilterMode() const { return *state->filterMode; }
    bool ShadowEnabled() const { return *state->shadowEnabled; }
    long CallsOf(LoaderCall::Kind kind) const
    {
        return std::count_if(loader.calls.begin(), loader.calls.end(),
                             [kind](const LoaderCall& call) { return call.kind == kind; });
    }

    // Init ends by redirecting host routines; they must be there.
    sim::Host host;
    testbed::ModFolder folder;
    sim::Loader loader;
    // Declared after the host, folder and loader, so it is destroyed before them.
    std::unique_ptr<sim::Module> module;
    const ModuleProbe* state = nullptr;
};

TEST_F(Startup, ShippedModInfoIsVersion25AndThenZeros)
{
    testbed::ModFolder other;
    const sim::Module shipped(sim::Module::ShippedName(), other.Path());
    const auto* info = static_cast<const unsigned char*>(shipped.Symbol("SADXModInfo"));
    ASSERT_NE(info, nullptr);
    const unsigned char expected[40] = {25, 0, 0, 0};
    EXPECT_EQ(std::memcmp(info, expected, sizeof expected), 0);
    EXPECT_NE(shipped.Symbol("Init"), nullptr);
    EXPECT_EQ(shipped.Symbol(ProbeExportName), nullptr);
}

TEST_F(Startup, OptionsBeforeInit)
{
    // Zero is a mode that none of the option cases expects after Init. The refusal tests below
    // rely on this: a mode still at 0 shows that the options were not applied.
    EXPECT_EQ(FilterMode(), 0u);
    EXPECT_TRUE(ShadowEnabled());
}

TEST_F(Startup, ResolvesTheSpriteFileFirstAndOnce)
{
    WriteConfig("[Sprite Options]\nfilter=1\n");
    sim::StartupReports reports;
    Init();
    // An assertion and not an expectation, because front() on an empty list is undefined.
    ASSERT_FALSE(loader.calls.empty());
    EXPECT_EQ(loader.calls.front().kind, LoaderCall::Kind::ResolvePath);
    EXPECT_EQ(loader.calls.front().path, "system\\sprite.ini");
    EXPECT_EQ(CallsOf(LoaderCall::Kind::ResolvePath), 1);
    EXPECT_EQ(CallsOf(LoaderCall::Kind::Trap), 0);
    // A sound start-up says nothing.
    EXPECT_EQ(reports.Text(), "");
}

struct OptionCase {
    const char* name;
    std::optional<std::string> config;  // none: no config.ini at all
    uint32_t filterMode;
    bool shadowEnabled;
};

// GoogleTest finds this by argument lookup and shows the case's name in place of its raw bytes.
void PrintTo(const OptionCase& c, std::ostream* out)
{
    *out << c.name;
}

class StartupOptions : public Startup, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(StartupOptions, ReadFromConfigIni)
{
    if (GetParam().config)
        WriteConfig(*GetParam().config);
    Init();
    EXPECT_EQ(FilterMode(), GetParam().filterMode);
    EXPECT_EQ(ShadowEnabled(), GetParam().shadowEnabled);
}

// The filter cases expect mode 2 when the number at the start of the value is 1 in its low 32
// bits: "01" and "1x" qualify, and so does 4294967297, which is 2^32 + 1. Other values, or no such
// key, give mode 1. The shadow stays on if its key is absent or holds "true" in any letter case; a
// key that is present with something else, even nothing or "true" and a blank, turns it off.
// Blanks before "=" keep the key from being found, while section names must match in letter case.
const OptionCase OptionCases[] = {
    {"NoSettingsFile", std::nullopt, 1, true},
    {"EmptySettingsFile", "", 1, true},
    {"LinearWithoutShadow", "[Sprite Options]\nfilter=1\nrendershadow=False\n", 2, false},
    {"CrLfLineEnds", "[Sprite Options]\r\nfilter=1\r\nrendershadow=False\r\n", 2, false},
    {"FilterZero", "[Sprite Options]\nfilter=0\n", 1, true},
    {"FilterTwo", "[Sprite Options]\nfilter=2\n", 1, true},
    {"FilterYes", "[Sprite Options]\nfilter=yes\n", 1, true},
    {"FilterLeadingZero", "[Sprite Options]\nfilter=01\n", 2, true},
    {"FilterTrailingText", "[Sprite Options]\nfilter=1x\n", 2, true},
    {"FilterLow32BitsAreOne", "[Sprite Options]\nfilter=4294967297\n", 2, true},
    {"FilterBlanksAroundEquals", "[Sprite Options]\nfilter = 1\n", 1, true},
    {"ShadowUpperCaseTrue", "[Sprite Options]\nrendershadow=TRUE\n", 1, true},
    {"ShadowOne", "[Sprite Options]\nrendershadow=1\n", 1, false},
    {"ShadowEmpty", "[Sprite Options]\nrendershadow=\n", 1, false},
    {"ShadowTrueAndBlank", "[Sprite Options]\nrendershadow=true \n", 1, false},
    {"ShadowKeyAbsent", "[Sprite Options]\nfilter=1\n", 2, true},
    {"SectionInLowerCase", "[sprite options]\nfilter=1\nrendershadow=False\n", 1, true},
    {"KeysOutsideTheSection", "filter=1\nrendershadow=False\n[Sprite Options]\n", 1, true},
};

// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, StartupOptions, ::testing::ValuesIn(OptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Startup, FolderEndingInABackslashStillFindsConfigIni)
{
    WriteConfig("[Sprite Options]\nfilter=1\nrendershadow=false\n");
    module->Init(folder.InitPath() + "\\", loader);
    EXPECT_EQ(FilterMode(), 2u);
    EXPECT_FALSE(ShadowEnabled());
}

TEST_F(Startup, ASecondInitIsRefusedAtOnce)
{
    WriteConfig("[Sprite Options]\nfilter=1\n");
    Init();
    ASSERT_EQ(FilterMode(), 2u);

    // Both options differ from the first file, so reading either one again would show: the mode
    // would drop to 1 or the shadow would go off.
    WriteConfig("[Sprite Options]\nfilter=0\nrendershadow=false\n");
    // Forgets the first Init's calls, so that anything found below comes from the second.
    loader.calls.clear();
    sim::StartupReports reports;
    Init();
    EXPECT_TRUE(loader.calls.empty());
    EXPECT_EQ(FilterMode(), 2u);
    EXPECT_TRUE(ShadowEnabled());
    EXPECT_NE(reports.Text().find("second time"), std::string::npos) << reports.Text();
}

TEST_F(Startup, NoSpritePathReadsAsAMissingSpriteFile)
{
    // The loader still gets the ResolvePath call but answers null. Both options must be applied
    // all the same, with nothing reported.
    loader.resolveToNull = true;
    WriteConfig("[Sprite Options]\nfilter=1\nrendershadow=false\n");
    sim::StartupReports reports;
    Init();
    EXPECT_EQ(CallsOf(LoaderCall::Kind::ResolvePath), 1);
    EXPECT_EQ(FilterMode(), 2u);
    EXPECT_FALSE(ShadowEnabled());
    EXPECT_EQ(reports.Text(), "");
}

TEST_F(Startup, NoServiceTableIsReportedNotFollowed)
{
    WriteConfig("[Sprite Options]\nfilter=1\n");
    sim::StartupReports reports;
    // Passes the raw pointers, since the overload taking a Loader cannot stand for a missing
    // table.
    module->Init(folder.InitPath().c_str(), nullptr);
    EXPECT_EQ(FilterMode(), 0u);
    EXPECT_NE(reports.Text().find("no service table"), std::string::npos) << reports.Text();

    // The refused call was the one call: a second, with a sound table, is
    // refused at once all the same.
    Init();
    EXPECT_TRUE(loader.calls.empty());
    EXPECT_EQ(FilterMode(), 0u);
    EXPECT_NE(reports.Text().find("second time"), std::string::npos) << reports.Text();
}

TEST_F(Startup, ATableLackingEitherServiceIsReportedNotFollowed)
{
    for (const int missing : {sim::Loader::ResolvePathSlot, sim::Loader::RegisterArchiveSlot}) {
        const std::string where = "slot " + std::to_string(missing);
        testbed::ModFolder own;
        own.Write("config.ini", "[Sprite Options]\nfilter=1\n");
        const sim::Module fresh(testbed::ProbeModuleName(), own.Path());
        const ModuleProbe* freshState = &ProbeFromExport(fresh.Symbol(ProbeExportName));
        void* table[sim::Loader::TableSlots];
        std::memcpy(table, loader.Services(), sizeof table);
        table[missing] = nullptr;
        sim::StartupReports reports;
        fresh.Init(own.InitPath().c_str(), table);
        EXPECT_TRUE(loader.calls.empty()) << where;
        EXPECT_EQ(*freshState->filterMode, 0u) << where;
        EXPECT_NE(reports.Text().find("lacks ResolvePath or RegisterArchive"), std::string::npos)
            << where << ": " << reports.Text();
        fresh.Init(own.InitPath(), loader);
        EXPECT_TRUE(loader.calls.empty()) << where << ": a second Init is refused at once";
        EXPECT_NE(reports.Text().find("second time"), std::string::npos) << where << ": " << reports.Text();
    }
}

}  // namespace
