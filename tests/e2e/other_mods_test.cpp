// Living with other mods: a stand-in for another mod (tests/stand_in_mod,
// its own module in GAME/mods/OtherMod) redirects a host routine before
// fliprings starts, or after; a second copy of the shipped module starts
// from another folder. Each reports exactly one line, paths relative to the
// game folder, and the host's own layouts report nothing.
#include "sim/loader/startup_reports.h"
#include "tests/e2e/redirection_checks.h"
#include "tests/e2e/ring_world.h"
#include "tests/stand_in_mod/stand_in_mod.h"

#include "base/files/narrow_path.h"
#include "platform/memory.h"

#include <filesystem>
#include <fstream>
#include <ostream>

namespace {

using namespace ring_world;
namespace fs = std::filesystem;
namespace address = sim::address;
using stand_in::Form;

// The current folder is the game folder while it lives, as when the game
// runs: the loader's paths, and the reports', start there.
class InGameFolder {
public:
    explicit InGameFolder(const fs::path& game) : was(fs::current_path()) { fs::current_path(game); }
    ~InGameFolder() { fs::current_path(was); }
    InGameFolder(const InGameFolder&) = delete;
    InGameFolder& operator=(const InGameFolder&) = delete;

private:
    fs::path was;
};

// A module's file name on this platform: other_mod.dll, other_mod.so.
std::string ModuleFile(const std::string& stem)
{
    return stem + fs::path(sim::Module::ShippedName()).extension().string();
}

// A path below the game folder as the reports write it.
std::string Shown(const std::string& relative)
{
    return fs::path(relative).make_preferred().string();
}

std::string Hex8(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

const char* const RoutineNames[5] = {"ring display", "ring display", "ring display", "ring display with a height",
                                     "ring-collect effect display"};

fs::path MadeFolder(const fs::path& folder)
{
    fs::create_directories(folder);
    return folder;
}

// The stand-in, loaded from GAME/mods/OtherMod as the loader loads a mod, or
// from `folder`.
struct OtherMod {
    explicit OtherMod(const fs::path& game, const fs::path& folder = {})
        : module(ModuleFile("other_mod"), MadeFolder(folder.empty() ? game / "mods" / "OtherMod" : folder))
    {
    }

    uint32_t Redirect(uint32_t target, Form form) const
    {
        auto redirect = reinterpret_cast<stand_in::RedirectFn>(module.Symbol(stand_in::RedirectExport));
        return redirect ? redirect(target, form) : stand_in::Failed;
    }

    uint32_t Relay(uint32_t target, uint32_t destination) const
    {
        auto relay = reinterpret_cast<stand_in::RelayFn>(module.Symbol(stand_in::RelayExport));
        return relay ? relay(target, destination) : stand_in::Failed;
    }

    static std::string Path() { return Shown("mods/OtherMod/" + ModuleFile("other_mod")); }

    sim::Module module;
};

struct RedirectedCase {
    std::string name;
    std::size_t target;  // in RedirectedTargets
    Form form;
    bool callLayout;     // the host's effect site is a call of its own
};

// Failures name the case, not its bytes.
void PrintTo(const RedirectedCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<RedirectedCase> RedirectedCases()
{
    const char* const targets[5] = {"RingDisplay1", "RingDisplay2", "RingDisplay3", "RingDisplayWithHeight",
                                    "EffectDisplay"};
    const std::pair<Form, const char*> entryForms[4] = {
        {Form::Jump, "Jump"}, {Form::HotPatch, "HotPatch"}, {Form::IndirectJump, "IndirectJump"},
        {Form::PushReturn, "PushReturn"}};
    std::vector<RedirectedCase> cases;
    for (std::size_t target = 0; target < 5; ++target)
        for (const auto& [form, formName] : entryForms)
            cases.push_back({std::string(targets[target]) + "_" + formName, target, form, false});
    cases.push_back({"EffectCallSite_Call", 4, Form::Call, true});
    cases.push_back({"RingDisplay2_RelayPageOfNoModule", 1, Form::RelayPage, false});
    cases.push_back({"RingDisplayWithHeight_UnreadablePointer", 3, Form::UnreadablePointer, false});
    cases.push_back({"EffectDisplay_MemoryOfNoModule", 4, Form::NoModule, false});
    cases.push_back({"RingDisplay3_RelayThatLoops", 2, Form::RelayLoop, false});
    return cases;
}

class OtherModBefore : public RingWorldTest, public ::testing::WithParamInterface<RedirectedCase> {
protected:
    // The line for the case's target, where `named` is what the stand-in
    // said a report names besides its module.
    static std::string ExpectedLine(const RedirectedCase& c, uint32_t named)
    {
        std::string where = "into " + OtherMod::Path();
        if (c.form == Form::UnreadablePointer)
            where = "through a pointer at " + Hex8(named) + " that cannot be read";
        else if (c.form == Form::NoModule || c.form == Form::RelayLoop)
            where = "into memory of no module at " + Hex8(named);
        return "fliprings: the host's " + std::string(RoutineNames[c.target]) + " at " +
               Hex8(RedirectedTargets[c.target]) + " was already redirected " + where +
               "; fliprings replaced it, so that mod's change there no longer runs\n";
    }

    // A visible ring, or a playing effect, through the target: drawn by the
    // module from its own sprite set.
    void ExpectDrawnByTheModule(std::size_t target)
    {
        host().visible = true;
        host().paused = false;
        host().trace.clear();
        sim::Task& ring = host().PlaceRing(4.0f, 5.0f, 6.0f);
        if (target < 3)
            ShowRing(ring, RedirectedTargets[target]);
        else if (target == 3)
            ShowRingWithHeight(ring, 2.0f);
        else
            ShowEffect(*ring.entity);
        host().EndFrame();
        const std::vector<sim::HostEvent> draws = host().EventsOf(HostCall::DrawSprite3D);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].sprite.record.textureList,
                  reinterpret_cast<const sim::TextureListView*>(target < 4 ? RingList() : EffectList()));
    }
};

TEST_P(OtherModBefore, IsNamedReplacedAndTheModulesDisplayRuns)
{
    const RedirectedCase& c = GetParam();
    Load({.host = {.effectTargetIsCall = c.callLayout}});
    const InGameFolder here(world->folder.GameFolder());
    const OtherMod other(world->folder.GameFolder());
    const std::array<redirection_checks::Code, 5> hostCode = redirection_checks::TargetBytes();
    const uint32_t named = other.Redirect(RedirectedTargets[c.target], c.form);
    ASSERT_NE(named, stand_in::Failed);
    {
        sim::StartupReports reports;
        world->Init();
        EXPECT_EQ(reports.Text(), ExpectedLine(c, named));
    }
    sim::StartupReports later;
    redirection_checks::ExpectRedirected(*world, 4, true, hostCode);
    ExpectDrawnByTheModule(c.target);
    EXPECT_EQ(later.Text(), "") << "the first display finds the module's own redirections";
}

INSTANTIATE_TEST_SUITE_P(Forms, OtherModBefore, ::testing::ValuesIn(RedirectedCases()),
                         [](const auto& info) { return info.param.name; });

// The host's own code at the five, a routine's entry or the effect's call
// site, and a jump that stays inside the host's image: not a word, at
// start-up or at the first display.
struct HostCase {
    const char* name;
    bool callLayout;
    bool jumpIntoTheHost;  // at every target, further into the host's image
};

void PrintTo(const HostCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostsOwnCode : public RingWorldTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(HostsOwnCode, GivesNoLineAtAll)
{
    Load({.host = {.effectTargetIsCall = GetParam().callLayout}});
    const InGameFolder here(world->folder.GameFolder());
    const OtherMod other(world->folder.GameFolder());
    if (GetParam().jumpIntoTheHost) {
        for (const uint32_t target : RedirectedTargets)
            ASSERT_EQ(other.Redirect(target, Form::IntoTheHost), 0u);
    }
    const std::array<redirection_checks::Code, 5> hostCode = redirection_checks::TargetBytes();
    sim::StartupReports reports;
    world->Init();
    redirection_checks::ExpectRedirected(*world, 4, true, hostCode);
    EXPECT_EQ(reports.Text(), "");
}

const HostCase HostCases[] = {
    {"RoutineEntries", false, false},
    {"EffectCallSite", true, false},
    {"JumpsWithinTheHost", false, true},
};

INSTANTIATE_TEST_SUITE_P(Layouts, HostsOwnCode, ::testing::ValuesIn(HostCases),
                         [](const auto& info) { return std::string(info.param.name); });

using OtherModAfter = RingWorldTest;

TEST_F(OtherModAfter, OverwritingOneOfOurJumpsIsReportedAtTheFirstDisplayOnce)
{
    Load();
    const InGameFolder here(world->folder.GameFolder());
    {
        sim::StartupReports reports;
        world->Init();
        EXPECT_EQ(reports.Text(), "");
    }
    const OtherMod later(world->folder.GameFolder());
    ASSERT_EQ(later.Redirect(address::RingDisplay2, Form::Jump), 0u);

    sim::StartupReports reports;
    sim::Task& ring = host().PlaceRing(1.0f, 2.0f, 3.0f);
    ShowRing(ring, address::RingDisplay1);
    EXPECT_EQ(reports.Text(), "fliprings: the host's ring display at 00614D10 was redirected again after fliprings "
                              "started, into " +
                                  OtherMod::Path() +
                                  "; fliprings' display there runs only if that mod passes the call on\n");
    ShowRing(ring, address::RingDisplay1);
    ShowRingWithHeight(ring, 2.0f);
    ShowEffect(*ring.entity);
    host().EndFrame();
    const std::string text = reports.Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST_F(OtherModAfter, ARelayBackIntoTheModuleIsNoOtherModsChange)
{
    Load();
    const InGameFolder here(world->folder.GameFolder());
    world->Init();
    const OtherMod later(world->folder.GameFolder());
    ASSERT_EQ(later.Relay(address::RingDisplay2, Address(probe().ringDisplay)), 0u);

    sim::StartupReports reports;
    host().trace.clear();
    sim::Task& ring = host().PlaceRing(1.0f, 2.0f, 3.0f);
    ShowRing(ring, address::RingDisplay2);
    host().EndFrame();
    EXPECT_EQ(reports.Text(), "");
    EXPECT_EQ(host().EventsOf(HostCall::DrawSprite3D).size(), 1u) << "the module's display ran through the relay";
}

// An older copy of fliprings, loaded after this one started and never asked
// to look (a release from before the look), whose redirection a relay leads to.
TEST_F(OtherModAfter, ARedirectionIntoAnotherCopyIsNamedWithThatCopy)
{
    Load();
    const InGameFolder here(world->folder.GameFolder());
    world->Init();
    const sim::Module older(sim::Module::ShippedName(), MadeFolder(world->folder.GameFolder() / "mods" / "old"));
    const OtherMod later(world->folder.GameFolder());
    ASSERT_EQ(later.Relay(address::RingDisplay2, Address(older.Symbol("Init"))), 0u);

    sim::StartupReports reports;
    sim::Task& ring = host().PlaceRing(1.0f, 2.0f, 3.0f);
    ShowRing(ring, address::RingDisplay1);
    EXPECT_EQ(reports.Text(), "fliprings: the host's ring display at 00614D10 was redirected again after fliprings "
                              "started, into " +
                                  Shown("mods/old/" + std::string(sim::Module::ShippedName())) +
                                  "; fliprings' display there runs only if that mod passes the call on\n");
}

// The module's own reads of the routine's bytes, refused at the first ring
// display's (a debugger's guard page there, say) and passed on elsewhere.
MemoryServices RealMemory;

bool RefusingTheFirstRingDisplay(const void* address, void* into, std::size_t size)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(address);
    if (start < address::RingDisplay1 + 8 && start + size > address::RingDisplay1)
        return false;
    return RealMemory.readMemory(address, into, size);
}

TEST_F(OtherModAfter, ARoutineWhoseBytesCannotBeReadIsNoChangeOfAnotherMod)
{
    Load();
    const InGameFolder here(world->folder.GameFolder());
    RealMemory = *probe().memory;
    probe().memory->readMemory = &RefusingTheFirstRingDisplay;
    sim::StartupReports reports;
    world->Init();
    sim::Task& ring = host().PlaceRing(1.0f, 2.0f, 3.0f);
    ShowRing(ring, address::RingDisplay2);
    host().EndFrame();
    *probe().memory = RealMemory;
    EXPECT_EQ(reports.Text(), "");
    EXPECT_EQ(host().EventsOf(HostCall::DrawSprite3D).size(), 1u);
}

// What a line calls another mod's module: its path from the game folder, the
// current folder, in whatever letter case that is spelled where the system
// ignores letter case; in full when it lies outside, even in a folder beside
// the game's whose name begins as the game folder's does.
TEST_F(OtherModAfter, AnotherModsModuleIsNamedAsThePlayerFindsIt)
{
    enum class Place { BelowTheGame, BesideTheGame, BelowTheGameInOtherLetterCase };
    const std::pair<Place, const char*> places[] = {
        {Place::BelowTheGame, "below the game folder"},
        {Place::BesideTheGame, "in a folder beside the game's whose name begins as the game folder's"},
        {Place::BelowTheGameInOtherLetterCase, "below the game folder, the current folder in other letter case"},
    };
    for (const auto& [place, name] : places) {
        SCOPED_TRACE(name);
        Load();
        const fs::path game = world->folder.GameFolder();
        const fs::path beside(game.native() + fs::path("2").native());
        fs::path current = game, folder = game / "mods" / "OtherMod";
        if (place == Place::BesideTheGame)
            folder = beside / "OtherMod";
        if (place == Place::BelowTheGameInOtherLetterCase) {
            std::wstring upper = game.wstring();
            for (wchar_t& c : upper)
                c = c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
            current = upper;
            std::error_code error;
            if (!fs::is_directory(current, error))
                continue;  // the system tells letter case apart: no such folder
        }
        {
            const InGameFolder here(current);
            const OtherMod other(game, folder);
            ASSERT_EQ(other.Redirect(address::RingDisplay1, Form::Jump), 0u);
            const std::string shown = place == Place::BesideTheGame
                                          ? base::NarrowName(fs::canonical(folder / ModuleFile("other_mod")))
                                          : OtherMod::Path();
            sim::StartupReports reports;
            world->Init();
            EXPECT_EQ(reports.Text(), "fliprings: the host's ring display at " + Hex8(address::RingDisplay1) +
                                          " was already redirected into " + shown +
                                          "; fliprings replaced it, so that mod's change there no longer runs\n");
        }
        world.reset();
        fs::remove_all(beside);
    }
}

void WriteFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// The shipped module twice, an old copy left beside the new one: the first
// started in GAME/mods/FlipRings-old (linear filter, scale 2.5), the second
// in GAME/mods/fliprings (point filter, scale 0.75).
class TwoCopies : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(old / "config.ini", "[Sprite Options]\nfilter=1\n");
        WriteFile(old / "system" / "sprite.ini", "[Object]\nSpriteScale=2.5\n");
        folder.Write("config.ini", "[Sprite Options]\nfilter=0\n");
        folder.Write("system/sprite.ini", "[Object]\nSpriteScale=0.75\n");
        loader.resolvedPath = base::NarrowName(old) + "\\system\\sprite.ini";
        first.Init(base::NarrowName(old), loader);
        ASSERT_EQ(loader.calls.size(), 3u);
    }

    // Starts the second copy; what it reported.
    std::string StartSecond()
    {
        loader.resolvedPath = folder.SpriteIniPath();
        sim::StartupReports reports;
        second.Init(folder.InitPath(), loader);
        return reports.Text();
    }

    static std::string ExpectedLine()
    {
        const std::string name = sim::Module::ShippedName();
        return "fliprings: another copy of fliprings is already active (" + Shown("mods/FlipRings-old/" + name) +
               "); this copy (" + Shown("mods/fliprings/" + name) + ") stays off\n";
    }

    sim::Host host;
    testbed::ModFolder folder;  // GAME/mods/fliprings
    sim::Loader loader;
    const fs::path old = folder.GameFolder() / "mods" / "FlipRings-old";
    const InGameFolder here{folder.GameFolder()};
    const sim::Module first{sim::Module::ShippedName(), MadeFolder(old)};
    const sim::Module second{sim::Module::ShippedName(), folder.Path()};
};

TEST_F(TwoCopies, TheSecondStaysOffAndTheFirstKeepsItsSettings)
{
    const std::array<redirection_checks::Code, 5> firstCode = redirection_checks::TargetBytes();
    EXPECT_EQ(StartSecond(), ExpectedLine());
    EXPECT_EQ(loader.calls.size(), 3u) << "the second copy asked the loader nothing";
    EXPECT_EQ(redirection_checks::TargetBytes(), firstCode) << "the second copy wrote nothing";

    // The first copy draws, with its own filter and scale.
    sim::Task& ring = host.PlaceRing(1.0f, 2.0f, 3.0f);
    host.CallRingDisplay(address::RingDisplay1, ring);
    host.EndFrame();
    const std::vector<sim::HostEvent> draws = host.EventsOf(HostCall::DrawSprite3D);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].sprite.record.scaleX, 2.5f);
    EXPECT_EQ(draws[0].state.filter[0], 2u) << "linear, as the first copy's config.ini says";
    EXPECT_EQ(host.problems, Lines{});
}

// Another mod took the four ring displays from the first copy: the effect's
// jump still leads, through the first copy's entry stub, into that copy.
TEST_F(TwoCopies, TheFirstCopyIsFoundThroughItsEffectStubAlone)
{
    const OtherMod other(folder.GameFolder());
    for (std::size_t i = 0; i < 4; ++i)
        ASSERT_EQ(other.Redirect(RedirectedTargets[i], Form::Jump), 0u);
    const std::array<redirection_checks::Code, 5> before = redirection_checks::TargetBytes();
    EXPECT_EQ(StartSecond(), ExpectedLine());
    EXPECT_EQ(loader.calls.size(), 3u);
    EXPECT_EQ(redirection_checks::TargetBytes(), before);
}

}  // namespace
