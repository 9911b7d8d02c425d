// The settings in effect as the checker reports them, and where each came
// from; the options agree with what the module itself sets.
#include "tests/unit/check/check_support.h"

#include "base/files/scratch_stream.h"
#include "check/text.h"
#include "entry/options.h"
#include "ini/ini_file.h"
#include "sprites/sprite_set.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

// "Section key value | source" for every setting, in the module's order.
std::vector<std::string> SettingLines(const check::Report& report)
{
    // The lines keep the order of report.settings, so comparing the whole vector also catches a
    // setting that is missing, doubled or out of place.
    std::vector<std::string> lines;
    for (const check::EffectiveSetting& s : report.settings)
        lines.push_back(s.section + " " + s.key + " " + s.value + " | " + s.source);
    return lines;
}

// Returns a reference into `report`, so the report must outlive it. The first match wins. A
// setting the report lacks throws, which fails the test with the name of what was looked for.
const check::EffectiveSetting& Find(const check::Report& report, const std::string& section, const std::string& key)
{
    for (const check::EffectiveSetting& s : report.settings)
        if (s.section == section && s.key == key)
            return s;
    throw std::runtime_error("no setting " + section + " " + key);
}

TEST(CheckerSettings, EverySettingAtItsDefaultWithoutFiles)
{
    // std::nullopt leaves a file out of the folder altogether, whereas "" would put an empty one
    // there.
    const check::Report report = checktest::CheckFiles(std::nullopt, std::nullopt);
    // Two options, then nine keys for each sprite section. The sections' defaults differ only in
    // FrameIncrement: 6 for Object, 3 for Effect.
    const std::vector<std::string> expected = {
        "Sprite Options filter point (0) | default",
        "Sprite Options rendershadow on | default",
        "Object Size 16 | default",
        "Object TextureCount 4 | default",
        "Object FrameIncrement 6 | default",
        "Object SpriteScale 0.3 | default",
        "Object ColorA 1 | default",
        "Object ColorR 1 | default",
        "Object ColorG 1 | default",
        "Object ColorB 1 | default",
        "Object ShadowScale 0.5 | default",
        "Effect Size 16 | default",
        "Effect TextureCount 4 | default",
        "Effect FrameIncrement 3 | default",
        "Effect SpriteScale 0.3 | default",
        "Effect ColorA 1 | default",
        "Effect ColorR 1 | default",
        "Effect ColorG 1 | default",
        "Effect ColorB 1 | default",
        "Effect ShadowScale 0.5 | default",
    };
    EXPECT_EQ(SettingLines(report), expected);
}

TEST(CheckerSettings, ValuesAndTheLinesTheyCameFrom)
{
    const check::Report report = checktest::CheckFiles(
        "[Sprite Options]\nfilter=1\n\n[Sprite Options]\nrendershadow=nope\n",
        "[Effect]\nSize=65552\nTextureCount=4294967297\nFrameIncrement=abc\nColorA=0.25\n[Object]\nColorB=1e-3\n"
        "[Effect]\nColorA=0.75\n");
    // A rendershadow value that is not a yes still counts as read: it gives "off" with its line as
    // the source, not the default "on".
    const std::vector<std::pair<const char*, const char*>> settings = {
        {"filter", "linear (1) | line 2"},
        {"rendershadow", "off | line 5"},
    };
    for (const auto& [key, shown] : settings) {
        const check::EffectiveSetting& s = Find(report, "Sprite Options", key);
        EXPECT_EQ(s.value + " | " + s.source, shown) << key;
    }
    // Whole numbers wrap to the width they are kept in: 65552 is 65536 + 16, so Size shows 16, and
    // 4294967297 is 2^32 + 1, so TextureCount shows 1. Text with no number in it leaves
    // FrameIncrement at 3, and the source names the ignored line. Of the two ColorA lines the
    // later one holds, and 1e-3 is shown as 0.001.
    const std::vector<std::tuple<const char*, const char*, const char*>> sprites = {
        {"Effect", "Size", "16 | line 2"},
        {"Effect", "TextureCount", "1 | line 3"},
        {"Effect", "FrameIncrement", "3 | default (line 4 ignored)"},
        {"Effect", "ColorA", "0.75 | line 9"},
        {"Effect", "ColorB", "1 | default"},
        {"Object", "ColorB", "0.001 | line 7"},
        {"Object", "Size", "16 | default"},
    };
    for (const auto& [section, key, shown] : sprites) {
        const check::EffectiveSetting& s = Find(report, section, key);
        EXPECT_EQ(s.value + " | " + s.source, shown) << section << " " << key;
    }
}

TEST(CheckerSettings, NothingIsReadAfterTheValueThatStopsStartup)
{
    const check::Report report =
        checktest::CheckFiles("", "[Object]\nSize=8\nColorA=0.5\nColorR=red\nColorG=0.5\n[Effect]\nSize=9\n");
    // ASSERT, not EXPECT: the lines below dereference the optional.
    ASSERT_TRUE(report.stop.has_value());
    EXPECT_EQ(report.stop->file, check::SettingsFileId::Sprite);
    EXPECT_EQ(report.stop->line, 4);
    // A colour without a number ends start-up, unlike FrameIncrement=abc in the test above, which
    // only falls back to its default.
    EXPECT_EQ(report.stop->reason, "invalid stof argument");
    EXPECT_EQ(Find(report, "Object", "Size").value, "8");
    EXPECT_EQ(Find(report, "Object", "ColorA").value, "0.5");
    EXPECT_EQ(Find(report, "Object", "ColorR").source, "line 4: invalid stof argument, start-up stops here");
    // Three ways to come after the stop: a key with a good line of its own, a key the file lacks,
    // and a key of the next section. None may show its value or its default. Only the first
    // element names std::pair; the braced ones take their type from it.
    for (const auto& [section, key] : {std::pair{"Object", "ColorG"}, {"Object", "ShadowScale"}, {"Effect", "Size"}}) {
        const check::EffectiveSetting& s = Find(report, section, key);
        EXPECT_EQ(s.value + " | " + s.source, "- | not read: start-up stopped") << section << " " << key;
    }
}

// The checker's reading of the two options against the module's own.
TEST(CheckerSettings, OptionsAgreeWithTheModule)
{
    // Spellings at the edge of what counts as a number or a yes: leading zeros, trailing text,
    // signs, blanks, other letter case, and a number past 32 bits. No expected results are listed,
    // since the module's own reading decides them.
    const std::vector<std::string> values = {"0", "1", "2", "01", "1x", "-1", "yes", "", " 1", "4294967297", "1.9"};
    const std::vector<std::string> shadows = {"true", "TRUE", "True", "1", "", "true ", "yes", "false"};
    // Row i pairs the i-th filter with the i-th shadow value, and the loop runs to the end of the
    // longer list. With 11 filters and 8 shadows, the last three rows have no rendershadow line
    // and so compare its default too.
    for (std::size_t i = 0; i < values.size() || i < shadows.size(); ++i) {
        std::string text = "[Sprite Options]\n";
        if (i < values.size())
            text += "filter=" + values[i] + "\n";
        if (i < shadows.size())
            text += "rendershadow=" + shadows[i] + "\n";
        SCOPED_TRACE(text);

        checktest::TempModFolder folder;
        folder.Write("config.ini", text);
        const check::Report report = check::CheckModFolder(folder.ToolPath());
        // The module reads the same file from disk as the checker did, by the folder's InitPath
        // instead of its ToolPath.
        const IniFile settings((folder.InitPath() + "/config.ini").c_str());
        // Leaves its results in FilterMode and ShadowEnabled, so it has to run in each round
        // before they are compared.
        LoadOptions(settings);
        const std::string filter = Find(report, "Sprite Options", "filter").value;
        // rfind from position 0 can match only at the start, so this is a prefix test. The
        // checker's value also carries the number, as in "linear (1)", and only the word is
        // compared.
        EXPECT_EQ(filter.rfind(FilterMode == FilterLinear ? "linear" : "point", 0), 0u) << filter;
        EXPECT_EQ(Find(report, "Sprite Options", "rendershadow").value, ShadowEnabled ? "on" : "off");
    }
}

// The module checks the count right after reading it, so what follows it is
// never read.
TEST(CheckerSettings, TextureCountAbove32768StopsStartup)
{
    const check::Report report =
        checktest::CheckFiles(std::nullopt, "[Object]\nTextureCount=32768\n[Effect]\nSize=8\nTextureCount=32769\n");
    ASSERT_TRUE(report.stop);
    EXPECT_EQ(report.stop->line, 5);
    EXPECT_EQ(report.stop->reason, "more than 32768 textures, the most a sprite's frames can number");
    const std::vector<std::string> lines = SettingLines(report);
    // Effect comes last in the report and has nine settings, so the last nine lines are its own.
    const std::vector<std::string> effect(lines.end() - 9, lines.end());
    // The refused count is still shown as 32769, because it was read as a number before the check
    // turned it down. A value that could not be read at all shows "-" instead, as SpriteScale does
    // in the printed report below.
    EXPECT_EQ(effect, (std::vector<std::string>{
                          "Effect Size 8 | line 4",
                          "Effect TextureCount 32769 | line 5: more than 32768 textures, the most a sprite's frames "
                          "can number, start-up stops here",
                          "Effect FrameIncrement - | not read: start-up stopped",
                          "Effect SpriteScale - | not read: start-up stopped",
                          "Effect ColorA - | not read: start-up stopped",
                          "Effect ColorR - | not read: start-up stopped",
                          "Effect ColorG - | not read: start-up stopped",
                          "Effect ColorB - | not read: start-up stopped",
                          "Effect ShadowScale - | not read: start-up stopped",
                      }));
}

TEST(CheckerSettings, PrintedReport)
{
    checktest::TempModFolder folder;
    // Twelve ring textures to go with TextureCount=12 below, four effect textures, and pictures of
    // side 16. The two settings files then hold the only problems the expected text lists.
    checktest::WriteSampleMod(folder.Path(), {12, 4, 16});
    // The blank before "=" becomes part of the key, so filter is expected at its default, point
    // (0), although the line says 1.
    folder.Write("config.ini", "[Sprite Options]\nfilter = 1\n");
    folder.Write("system/sprite.ini", "[Object]\nTextureCount=12\nSpriteScale=big\n");
    const check::Report report = check::CheckModFolder(folder.ToolPath());

    std::FILE* out = base::OpenScratchStream();
    ASSERT_NE(out, nullptr);
    // Printed under a made-up folder name, not the temporary one the report was made from, so the
    // expected text is the same on every run.
    check::PrintReport(out, base::ModFolderPath("mods/fliprings"), report);
    // A stream just written to must be repositioned before it is read, and reading has to begin at
    // its start.
    std::rewind(out);
    std::string printed;
    // `c` is an int so that EOF stays distinct from a byte of value 0xFF.
    for (int c; (c = std::fgetc(out)) != EOF;)
        printed += static_cast<char>(c);
    std::fclose(out);

#if defined(_WIN32)
    // Only the separators after the folder follow the platform. "mods/fliprings" keeps its "/" as
    // it was given, so on Windows both kinds stand in one path.
    const std::string sep = "\\";
#else
    const std::string sep = "/";
#endif
    const std::string sprite = checktest::Native("system/sprite.ini");
    // The text is compared whole, so wording, column widths, blank lines and the order of the
    // messages all count: problems first, then the settings, then the totals and the stop.
    const std::string expected =
        "mods/fliprings" + sep + "config.ini:2: warning: \"filter \" is not the key filter (it ends in a blank), "
        "so this line has no effect; write filter=1\n"
        "mods/fliprings" + sep + sprite + ":3: error: SpriteScale: \"big\": invalid stof argument; start-up stops, "
        "and the game keeps its own rings\n"
        "\n"
        "Settings in effect:\n"
        "  mods/fliprings" + sep + "config.ini [Sprite Options]\n"
        "    filter          point (0)   default\n"
        "    rendershadow    on          default\n"
        "  mods/fliprings" + sep + sprite + " [Object]\n"
        "    Size            16          default\n"
        "    TextureCount    12          line 2\n"
        "    FrameIncrement  6           default\n"
        "    SpriteScale     -           line 3: invalid stof argument, start-up stops here\n"
        "    ColorA          -           not read: start-up stopped\n"
        "    ColorR          -           not read: start-up stopped\n"
        "    ColorG          -           not read: start-up stopped\n"
        "    ColorB          -           not read: start-up stopped\n"
        "    ShadowScale     -           not read: start-up stopped\n"
        "  mods/fliprings" + sep + sprite + " [Effect]\n"
        "    Size            -           not read: start-up stopped\n"
        "    TextureCount    -           not read: start-up stopped\n"
        "    FrameIncrement  -           not read: start-up stopped\n"
        "    SpriteScale     -           not read: start-up stopped\n"
        "    ColorA          -           not read: start-up stopped\n"
        "    ColorR          -           not read: start-up stopped\n"
        "    ColorG          -           not read: start-up stopped\n"
        "    ColorB          -           not read: start-up stopped\n"
        "    ShadowScale     -           not read: start-up stopped\n"
        "\n"
        "1 error, 1 warning.\n"
        "Start-up stops at mods/fliprings" + sep + sprite + ":3 (invalid stof argument), and the game keeps its own rings.\n";
    EXPECT_EQ(printed, expected);
}

}  // namespace

namespace {

// The checker's sprite settings against the sets the module itself builds
// from the same file.
TEST(CheckerSettings, SpriteSettingsAgreeWithTheModule)
{
    // The texts cover no settings at all, numbers that wrap or are negative, trailing text, a
    // decimal comma, blanks around a value and a whole number too long for any integer type. In
    // the last two, "green" holds no number and 1e99 is beyond a float's range. No results are
    // written here: both sides read each text and must agree.
    const std::vector<std::string> files = {
        "",
        "[Object]\nSize=65552\nTextureCount=12\nFrameIncrement=abc\nSpriteScale=2.5x\nColorA=0.5\n",
        "[Effect]\nSize=-17\nTextureCount=4294967297\nFrameIncrement=-1\nShadowScale=1e-3\n[Object]\nSize=40000\n",
        "[Object]\nTextureCount=0\nColorB=0,75\n[Effect]\nSize=99999999999999999999\nColorR= 0.25 \n",
        "[Object]\nSize=9\nColorG=green\n",
        "[Effect]\nSize=9\nShadowScale=1e99\n",
    };
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        checktest::TempModFolder folder;
        folder.Write("system/sprite.ini", text);
        const check::Report report = check::CheckModFolder(folder.ToolPath());
        const IniFile file((folder.InitPath() + "/system/sprite.ini").c_str());

        // Stays empty as long as both sections load.
        std::string failure;
        // Object is loaded before Effect, the order in which the checker reports them.
        for (const auto& [section, prefix, kind] :
             {std::tuple{"Object", "ring", SpriteKind::Ring}, {"Effect", "eff_ring", SpriteKind::Effect}}) {
            SpriteSet set;
            try {
                LoadSpriteSet(set, kind, file, section, prefix);
            } catch (const std::exception& error) {
                failure = error.what();
                // A failure ends the loading as it ends start-up, so Effect is not tried after
                // Object fails. The half-loaded set is not compared, but a section that loaded
                // before it has been.
                break;
            }
            // The set holds the number after any wrapping, so a count of 4294967297 has to come
            // out the same on both sides.
            EXPECT_EQ(Find(report, section, "TextureCount").value, std::to_string(set.TextureCount)) << section;
            EXPECT_EQ(Find(report, section, "FrameIncrement").value, std::to_string(set.FrameIncrement)) << section;
            // Size is seen only through the width of a loaded frame, so a set without frames
            // offers nothing to compare.
            if (!set.frames.empty()) {
                EXPECT_EQ(Find(report, section, "Size").value, std::to_string(set.frames[0].width)) << section;
            }
            // The module's floats go through the checker's own FloatText, so the comparison is of
            // equal spellings and needs no tolerance.
            const std::vector<std::pair<const char*, float>> floats = {
                {"SpriteScale", set.SpriteScale}, {"ColorA", set.ColorA}, {"ColorR", set.ColorR},
                {"ColorG", set.ColorG},           {"ColorB", set.ColorB}, {"ShadowScale", set.ShadowScale},
            };
            for (const auto& [key, value] : floats)
                EXPECT_EQ(Find(report, section, key).value, check::FloatText(value)) << section << " " << key;
        }
        // Holds both ways: the checker must report a stop when the module threw, and none when it
        // did not.
        EXPECT_EQ(report.stop.has_value(), !failure.empty());
        if (report.stop) {
            EXPECT_EQ(report.stop->reason, failure);
        }
    }
}

}  // namespace
