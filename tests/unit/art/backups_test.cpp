// Earlier art brought back: each backup labelled and listed in the order it
// was made (.10 after .2), a restore bringing the pictures and their
// TextureCount and FrameIncrement back together and itself undoable, the
// drawing of the mod's own art kept and counted like an import, and the
// package's own comments on the counts kept true.
#include "art/archives.h"
#include "art/backups.h"
#include "art/import.h"
#include "art/restore.h"
#include "base/files/file_services.h"
#include "base/image/png.h"
#include "check/checker.h"
#include "tests/unit/art/coin_art.h"
#include "tests/unit/art/folder_snapshot.h"
#include "tests/unit/check/check_support.h"

#include <gtest/gtest.h>


namespace {

namespace fs = std::filesystem;

using arttest::ReadFile;

// The files of an archive's folder, but a backup's label.
std::map<std::string, std::string> Art(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "about.txt")
            files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// The package's own mod folder: its settings files, and its art as drawn.
struct PackageMod {
    checktest::TempModFolder folder;
    const std::string sprites = ReadFile(fs::path(FLIPRINGS_PACKAGE_DIR) / "system" / "sprite.ini");

    PackageMod()
    {
        checktest::WriteSampleMod(folder.Path());
        fs::remove_all(folder.Path() / "textures");
        folder.Write("config.ini", ReadFile(fs::path(FLIPRINGS_PACKAGE_DIR) / "config.ini"));
        folder.Write("system/sprite.ini", sprites);
        for (const art::DrawnArchive& archive : art::DrawnArchives)
            EXPECT_EQ(art::DrawArchive(Mod(), archive, base::SystemFileServices()).refused, "");
    }

    base::ShownPath Mod() const { return folder.ToolPath(); }

    art::ImportResult Import(const std::string& name, const std::vector<uint8_t>& bytes,
                             const std::string& archive = "OBJ_RING") const
    {
        folder.Write("../" + name, std::string(bytes.begin(), bytes.end()));
        art::ImportOptions options;
        options.source = folder.Path().parent_path() / name;
        options.archive = archive;
        options.modFolder = Mod();
        return art::Import(options, base::SystemFileServices());
    }

    std::string Sprites() const { return ReadFile(folder.Path() / "system" / "sprite.ini"); }
};

// The coin's first `frames` frames as a strip.
std::vector<uint8_t> StripPng(int frames = arttest::CoinFrames)
{
    const base::Image coin = arttest::CoinStrip();
    base::Image strip(coin.height * frames, coin.height);
    for (int y = 0; y < strip.height; ++y)
        for (int x = 0; x < strip.width; ++x)
            strip.At(x, y) = coin.At(x, y);
    const std::string png = base::EncodePng(strip);
    return std::vector<uint8_t>(png.begin(), png.end());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(ArtBackups, ThePackagesCommentsFollowTheCountsAndTheDrawingBringsThemBack)
{
    PackageMod mod;
    EXPECT_EQ(mod.Sprites(), mod.sprites) << "the package's own art, drawn into it, changes none of its counts";
    ASSERT_EQ(mod.Import("coin.gif", arttest::CoinGif()).refused, "");
    std::string imported = Replaced(mod.sprites, "(the mod's art has 16: half a turn)\nTextureCount=16",
                                    "(the mod's art has 12)\nTextureCount=12");
    imported = Replaced(imported, "(2: half a turn in 32 host frames, about half a second)\nFrameIncrement=2",
                        "(6: the 12 frames in 72 host frames, about 1.2 seconds)\nFrameIncrement=6");
    EXPECT_EQ(mod.Sprites(), imported);
    ASSERT_EQ(mod.Import("sparkle.png", StripPng(), "EFF_RING").refused, "");
    std::string effect = Replaced(imported, "(the mod's art has 8)\nTextureCount=8", "(the mod's art has 12)\nTextureCount=12");
    effect = Replaced(effect, "(3: the effect plays for 24 calls, 0.4 s)",
                      "(3: the effect plays for 36 calls, 0.6 s)");
    EXPECT_EQ(mod.Sprites(), effect);

    // The drawing: what stood there kept, the counts its own again.
    const art::ImportResult ring = art::DrawArchive(mod.Mod(), art::DrawnArchives[0], base::SystemFileServices());
    ASSERT_EQ(ring.refused, "");
    EXPECT_EQ(ring.backupNumber, 3);
    EXPECT_EQ(Art(mod.folder.Path() / "backup" / "OBJ_RING.3").size(), 13u) << "the GIF's 12 frames and index.txt";
    ASSERT_EQ(art::DrawArchive(mod.Mod(), art::DrawnArchives[1], base::SystemFileServices()).refused, "");
    EXPECT_EQ(Replaced(mod.sprites, "(2: half a turn in 32 host frames, about half a second)\nFrameIncrement=2",
                       "(6: half a turn in 96 host frames, about 1.6 seconds)\nFrameIncrement=6"),
              mod.Sprites())
        << "TextureCount as drawn, FrameIncrement as the modder left it";
    EXPECT_EQ(checktest::DiagnosticLines(check::CheckModFolder(mod.Mod())), std::vector<std::string>{});
}

TEST(ArtBackups, ListedInTheOrderMadeAndRestoredWithTheSettingsThatStoodWithThem)
{
    PackageMod mod;
    const std::map<std::string, std::string> own = Art(mod.folder.Path() / "textures" / "OBJ_RING");
    ASSERT_EQ(mod.Import("coin.gif", arttest::CoinGif()).backupNumber, 1);
    const std::map<std::string, std::string> gif = Art(mod.folder.Path() / "textures" / "OBJ_RING");
    const std::string gifSprites = mod.Sprites();
    // Backups 2 to 9 made elsewhere: the next is 10, listed after 2.
    for (int n = 2; n <= 9; ++n)
        fs::copy(mod.folder.Path() / "backup" / "OBJ_RING.1", mod.folder.Path() / "backup" / ("EFF_RING." + std::to_string(n)));
    const art::ImportResult strip = mod.Import("strip.png", StripPng(8));
    EXPECT_EQ(strip.backupNumber, 10);
    EXPECT_NE(mod.Sprites(), gifSprites);
    EXPECT_EQ(strip.keptIn, base::Inside(mod.Mod(), "backup/OBJ_RING.10").shown);

    const art::BackupList list = art::ListBackups(mod.Mod());
    std::vector<std::string> order;
    for (const art::Backup& backup : list.backups)
        order.push_back(backup.archive + "." + std::to_string(backup.number));
    EXPECT_EQ(order, (std::vector<std::string>{"OBJ_RING.1", "EFF_RING.2", "EFF_RING.3", "EFF_RING.4", "EFF_RING.5",
                                                "EFF_RING.6", "EFF_RING.7", "EFF_RING.8", "EFF_RING.9",
                                                "OBJ_RING.10"}));
    const art::Backup& first = list.backups.front();
    EXPECT_TRUE(first.labelled);
    EXPECT_EQ(first.label.before, "importing coin.gif");
    EXPECT_EQ(first.label.textureCount, 16);
    EXPECT_EQ(first.label.frameIncrement, 2);
    EXPECT_EQ(first.frames, 16);
    EXPECT_EQ(first.width, 64);
    const std::string printed = checktest::Printed([&](std::FILE* out) { art::PrintBackups(out, list); });
    EXPECT_NE(printed.find("   1  OBJ_RING  " + first.label.made +
                           "  16 frames of 64x64 (TextureCount=16, FrameIncrement=2), before importing coin.gif\n"),
              std::string::npos)
        << printed;

    // Backup 10, the GIF's art, comes back with its FrameIncrement.
    const art::ImportResult restored = art::Restore(mod.Mod(), "10", base::SystemFileServices());
    ASSERT_EQ(restored.refused, "");
    EXPECT_EQ(Art(mod.folder.Path() / "textures" / "OBJ_RING"), gif);
    EXPECT_EQ(mod.Sprites(), gifSprites) << "the art and its settings together";
    EXPECT_EQ(restored.backupNumber, 11);
    art::BackupList after = art::ListBackups(mod.Mod());
    ASSERT_EQ(after.backups.size(), 11u);
    EXPECT_EQ(after.backups.back().label.before, "restoring 10");
    // And the first, the package's own, with its counts; the comments on
    // them say the numbers in the words for any art.
    ASSERT_EQ(art::Restore(mod.Mod(), "1", base::SystemFileServices()).refused, "");
    EXPECT_EQ(Art(mod.folder.Path() / "textures" / "OBJ_RING"), own);
    EXPECT_EQ(mod.Sprites(),
              Replaced(Replaced(mod.sprites, "(the mod's art has 16: half a turn)", "(the mod's art has 16)"),
                       "(2: half a turn in 32 host frames, about half a second)",
                       "(2: the 16 frames in 32 host frames, about 0.5 seconds)"));
    // The same art again: no backup.
    const art::ImportResult again = art::Restore(mod.Mod(), "1", base::SystemFileServices());
    EXPECT_TRUE(again.sameArt);
    EXPECT_EQ(again.backupNumber, 0);

    // Kept by an earlier version, which numbered each archive's own: the
    // number names two, the folder's name one.
    fs::copy(mod.folder.Path() / "backup" / "OBJ_RING.1", mod.folder.Path() / "backup" / "EFF_RING.1");
    EXPECT_EQ(art::Restore(mod.Mod(), "OBJ_RING.1", base::SystemFileServices()).refused, "");
    const struct {
        const char* which;
        const char* says;
    } refused[] = {
        {"1", "backups of both archives are numbered 1: give the one meant as EFF_RING.1 or OBJ_RING.1"},
        {"99", "no backup numbered 99 (fliprings-art list shows those in "},
        {"0", "no backup numbered 0 ("},
        {"OBJ_RING.2", "no backup numbered OBJ_RING.2 ("},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.which);
        const art::ImportResult result = art::Restore(mod.Mod(), c.which, base::SystemFileServices());
        EXPECT_EQ(result.refused.rfind(c.says, 0), 0u) << result.refused;
    }
}

// A label's counts edited by hand into something that is not a whole
// number (or not one an int holds) are not known: the list shows none, and
// a restore counts the backup's frames, never another number than the
// label says.
TEST(ArtBackups, ALabelsCountThatIsNoWholeNumberIsNotReadAsAnother)
{
    PackageMod mod;
    ASSERT_EQ(mod.Import("strip.png", StripPng(8)).backupNumber, 1);
    const fs::path label = mod.folder.Path() / "backup" / "OBJ_RING.1" / "about.txt";
    const std::string kept = ReadFile(label);
    const struct {
        const char* written;
        int read;
    } counts[] = {
        {"12", 12}, {"2147483647", 2147483647}, {"1e99", 0}, {"99999999999", 0}, {"4294967312", 0},
        {"0x10", 0}, {"-5", 0},          {"12abc", 0},       {" 12", 0},          {"", 0},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.written);
        fs::remove(label);
        mod.folder.Write("backup/OBJ_RING.1/about.txt",
                         Replaced(Replaced(kept, "TextureCount=16", std::string("TextureCount=") + c.written),
                                  "FrameIncrement=2", std::string("FrameIncrement=") + c.written));
        const art::BackupList list = art::ListBackups(mod.Mod());
        ASSERT_EQ(list.backups.size(), 1u);
        EXPECT_TRUE(list.backups[0].labelled);
        EXPECT_EQ(list.backups[0].label.textureCount, c.read);
        EXPECT_EQ(list.backups[0].label.frameIncrement, c.read);
    }
    fs::remove(label);
    mod.folder.Write("backup/OBJ_RING.1/about.txt", Replaced(kept, "TextureCount=16", "TextureCount=1e99"));
    ASSERT_EQ(art::Restore(mod.Mod(), "1", base::SystemFileServices()).refused, "");
    EXPECT_NE(mod.Sprites().find("\nTextureCount=16"), std::string::npos) << mod.Sprites();
}

}  // namespace
