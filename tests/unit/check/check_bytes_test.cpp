// The checker on a settings file's bytes before they are written: the
// report is the one the checker gives once they are written, and nothing
// of the folder changes meanwhile.
#include "tests/unit/check/check_support.h"

#include "base/files/read.h"
#include "base/image/png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// The iterator gives entries in no fixed order, so the names are sorted and two listings of an
// unchanged folder compare equal. Names alone are listed: changed contents do not show here, which
// is why the test also reads the settings file itself.
std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// The source is part of the line, so a value that is right but credited to the wrong place still
// differs. The report's own order is kept and compared too.
std::vector<std::string> SettingLines(const check::Report& report)
{
    std::vector<std::string> lines;
    for (const check::EffectiveSetting& setting : report.settings)
        lines.push_back(check::SettingsFileName(setting.file) + " [" + setting.section + "] " + setting.key + " " +
                        setting.value + " (" + setting.source + ")");
    return lines;
}

TEST(CheckerBytes, TheReportOfBytesBeforeTheyAreWrittenIsTheReportOnceWritten)
{
    const struct {
        const char* name;
        check::SettingsFileId file;
        // A std::string, because two cases hold NUL bytes: the s suffix on their literals keeps
        // what follows the first NUL.
        std::string bytes;
    } cases[] = {
        {"a value that stops start-up", check::SettingsFileId::Sprite, "[Object]\r\nSpriteScale=big\r\nSize=8\r\n"},
        {"a value read as something else", check::SettingsFileId::Sprite, "[Object]\nSpriteScale=0,5\n"},
        {"more frames than the art", check::SettingsFileId::Sprite, "[Effect]\nTextureCount=9\n"},
        {"the filter that shows the art's fringe", check::SettingsFileId::Config, "[Sprite Options]\nfilter=1\n"},
        {"UTF-16", check::SettingsFileId::Config, "\xFF\xFE[\0S\0]\0\r\0\n\0"s},
        {"a CR alone, a NUL and a Ctrl-Z", check::SettingsFileId::Sprite,
         "[Object]\rSize=3\nColorR=0\0x\nColorG=2\n\x1A[Effect]\nSize=1\n"s},
        {"nothing at all", check::SettingsFileId::Config, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        checktest::TempModFolder folder;
        checktest::WriteSampleMod(folder.Path());
        // Both files start with bytes that differ from each case's, so the bytes passed in and the
        // bytes on the disk are never the same.
        folder.Write("config.ini", "[Sprite Options]\nfilter=0\n");
        folder.Write("system/sprite.ini", "[Object]\nSize=16\n");
        // Black clear pixels around the ring's art: a fringe once filtered.
        base::Image fringed(16, 16, {0, 0, 0, 0});
        // An opaque square over pixels 4 to 11 both ways, which leaves a clear black border 4
        // pixels wide.
        for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x)
                fringed.At(x, y) = {250, 210, 60, 255};
        std::string error;
        ASSERT_TRUE(base::SavePng(folder.Path() / "textures" / "OBJ_RING" / "ring0.png", fringed, error)) << error;
        const fs::path file = folder.Path() / fs::path(check::SettingsFileRelative(c.file)).make_preferred();
        std::string before;
        ASSERT_TRUE(base::ReadBytes(file, base::FileKind::Text, before));
        // Taken after the last set-up write and before the first check, so a difference can come
        // from the checks alone.
        const std::vector<std::string> listing = Listing(folder.Path());

        // Made from the old bytes. In the filter case it judged the art under filter=0 while the
        // new bytes say filter=1, so its words on the fringe cannot simply be reused.
        const check::Report asItIs = check::CheckModFolder(folder.ToolPath());
        const check::Report ahead = check::CheckModFolderWith(folder.ToolPath(), c.file, c.bytes);
        // The art's words taken from a report of the folder as it is, unless
        // the filter changes how its edges are judged.
        const check::Report aheadWithArt = check::CheckModFolderWith(folder.ToolPath(), c.file, c.bytes, &asItIs);
        std::string now;
        ASSERT_TRUE(base::ReadBytes(file, base::FileKind::Text, now));
        EXPECT_EQ(now, before) << "the file is not written";
        EXPECT_EQ(Listing(folder.Path()), listing) << "nothing is left in the folder";

        // The bytes reach the disk here, so both reports made ahead have to come before this line.
        folder.Write(check::SettingsFileRelative(c.file), c.bytes);
        const check::Report written = check::CheckModFolder(folder.ToolPath());
        EXPECT_EQ(checktest::DiagnosticLines(ahead), checktest::DiagnosticLines(written));
        EXPECT_EQ(checktest::DiagnosticLines(aheadWithArt), checktest::DiagnosticLines(written));
        EXPECT_EQ(SettingLines(ahead), SettingLines(written));
        // Whether start-up stops is compared, not what the stop holds.
        EXPECT_EQ(ahead.stop.has_value(), written.stop.has_value());
    }
}

}  // namespace
