// The package as a player installs it: the zip that scripts/package.sh
// makes, unpacked into a fresh game folder, and the simulated loader doing
// with mods\fliprings what the loader does: the module found through the
// manifest's DLLFile and loaded from there, started with the mod's folder as
// the game names it, its sprite definitions resolved to the mod's own copy,
// and each registered archive's textures brought in from its index.txt.
#include "sim/host/host.h"
#include "sim/loader/loader.h"
#include "sim/loader/module.h"
#include "sim/loader/startup_reports.h"
#include "tests/testbed/installed_mod.h"
#include "tests/testbed/manifest.h"
#include "tests/testbed/mod_folder.h"
#include "tests/testbed/unzip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const sim::TextureListView* ListOf(const sim::LoaderCall& call)
{
    return static_cast<const sim::TextureListView*>(call.textureList);
}

class InstalledPackage : public testing::Test {
protected:
    // The host first: Init writes into its routines.
    sim::Host host;
    testbed::ModFolder mod;  // GAME/mods/fliprings, empty
    sim::Loader loader;
    testbed::InstalledMod installed;  // what the loader serves of it
    std::map<std::string, std::string> manifest;
    std::optional<sim::Module> module;
    std::optional<fs::path> gameWasIn;

    void SetUp() override
    {
        const fs::path zip = fs::absolute(FLIPRINGS_PACKAGE_ZIP);
        ASSERT_TRUE(fs::is_regular_file(zip))
            << zip.string() << " is missing: run bash scripts/package.sh to make the package";
        std::string error;
        ASSERT_TRUE(testbed::Unzip(zip, mod.GameFolder() / "mods", error)) << error;
        ASSERT_TRUE(testbed::ReadManifest(mod.Path() / "mod.ini", manifest, error)) << error;
    }

    void TearDown() override
    {
        if (gameWasIn)
            fs::current_path(*gameWasIn);
        EXPECT_EQ(host.problems, std::vector<std::string>{});
    }

    // What the loader does with the installed mod: loads the module that the
    // manifest names and calls Init from the game's folder, with the mod's
    // folder as the game's paths name it.
    void Start()
    {
        const fs::path file = mod.Path() / manifest["DLLFile"];
        ASSERT_TRUE(fs::is_regular_file(file)) << "DLLFile=" << manifest["DLLFile"] << " names no file in the mod";
#if !defined(_WIN32)
        // The package's module is a Windows DLL, which cannot load here: the
        // Linux build of the same sources takes its place, under its name.
        fs::copy_file(sim::Module::BinaryFolder() / sim::Module::ShippedName(), file,
                      fs::copy_options::overwrite_existing);
#endif
        module.emplace(file);
        installed.folder = mod.Path();
        installed.gamePath = "mods\\fliprings";
        testbed::ServeInstalledMod(loader, installed);
        gameWasIn = fs::current_path();
        fs::current_path(mod.GameFolder());
        module->Init(installed.gamePath, loader);
    }

    std::vector<sim::LoaderCall> Registrations() const
    {
        std::vector<sim::LoaderCall> found;
        for (const sim::LoaderCall& call : loader.calls)
            if (call.kind == sim::LoaderCall::Kind::RegisterArchive)
                found.push_back(call);
        return found;
    }
};

TEST_F(InstalledPackage, EveryTextureOfBothArchivesIsBroughtInAndEveryDrawnFrameHasOne)
{
    EXPECT_EQ(manifest["Name"], "fliprings");
    EXPECT_EQ(manifest["Version"], FLIPRINGS_VERSION);
    sim::StartupReports reports;
    Start();
    EXPECT_EQ(reports.Text(), "");

    ASSERT_FALSE(loader.calls.empty());
    EXPECT_EQ(loader.calls[0].path, "system\\sprite.ini");
    EXPECT_EQ(loader.resolvedPath, "mods\\fliprings\\system\\sprite.ini") << "the mod's own copy";
    const std::vector<sim::LoaderCall> archives = Registrations();
    ASSERT_EQ(archives.size(), 2u);
    EXPECT_EQ(archives[0].archiveName, "OBJ_RING");
    EXPECT_EQ(archives[1].archiveName, "EFF_RING");
    EXPECT_EQ(installed.textureProblems, std::vector<std::string>{});

    // Each entry of a registered list has the texture of its own name.
    for (const sim::LoaderCall& archive : archives) {
        const sim::TextureListView* list = ListOf(archive);
        ASSERT_GE(list->count, 4u) << archive.archiveName;
        for (uint32_t i = 0; i < list->count; ++i) {
            const sim::TextureNameView& entry = list->textures[i];
            EXPECT_NE(entry.texture, 0u) << archive.archiveName << " " << entry.name << " got no texture";
            if (entry.texture == 0)
                continue;
            const auto* texture = reinterpret_cast<const testbed::InstalledMod::Texture*>(uintptr_t{entry.texture});
            EXPECT_EQ(texture->archive, archive.archiveName);
            EXPECT_EQ(Lower(fs::path(texture->file).filename().string()), Lower(entry.name) + ".png");
        }
    }

    // The first seconds of play: a ring shown every frame, and a collected
    // ring whose effect plays until it retires.
    sim::Task& ring = host.PlaceRing(0, 10, 0);
    sim::Entity& effect = host.NewEntity({4, 10, 0});
    const sim::TextureListView* ringList = ListOf(archives[0]);
    std::vector<int> ringFrameDraws(ringList->count, 0);
    int effectDraws = 0;
    for (int frame = 0; frame < 600; ++frame) {
        host.trace.clear();
        host.CallRingDisplay(sim::address::RingDisplay1, ring);
        if (effect.state != 3)
            host.CallEffectDisplay(effect);
        host.EndFrame();
        for (const sim::HostEvent& draw : host.EventsOf(sim::HostCall::DrawSprite3D)) {
            ASSERT_TRUE(draw.sprite.frameInTable) << "host frame " << frame;
            const sim::TextureListView* list = draw.sprite.record.textureList;
            const sim::TextureNameView& texture = list->textures[draw.sprite.frame.textureIndex];
            ASSERT_NE(texture.texture, 0u) << "host frame " << frame << " drew " << texture.name << ", which has no texture";
            if (list == ringList)
                ++ringFrameDraws[static_cast<size_t>(draw.sprite.frame.textureIndex)];
            else
                ++effectDraws;
        }
    }
    for (size_t i = 0; i < ringFrameDraws.size(); ++i)
        EXPECT_GE(ringFrameDraws[i], 2) << "ring frame " << i << " in two cycles";
    EXPECT_EQ(effect.state, 3) << "the effect retired";
    EXPECT_GT(effectDraws, 0);
}

TEST_F(InstalledPackage, BadFloatInTheModsSpriteIniIsReported)
{
    const fs::path file = mod.Path() / "system" / "sprite.ini";
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string ini = text.str();
    const size_t at = ini.find("SpriteScale=");
    ASSERT_NE(at, std::string::npos);
    const size_t end = ini.find_first_of("\r\n", at);
    ini.replace(at, end - at, "SpriteScale=big");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << ini;

    sim::StartupReports reports;
    Start();
    // The first SpriteScale of the shipped file is the ring's.
    const auto line = 1 + std::count(ini.begin(), ini.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    ASSERT_LT(ini.find("\n[Object]"), at);
    ASSERT_GT(ini.find("\n[Effect]"), at);
    EXPECT_EQ(reports.Text(), "fliprings: start-up stopped: system\\sprite.ini [Object] SpriteScale=big (line " +
                                  std::to_string(line) + "): invalid stof argument\n");
    EXPECT_TRUE(Registrations().empty());
}

}  // namespace
