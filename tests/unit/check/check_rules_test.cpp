// The checker's warnings: small settings files and the exact lines the user
// is shown for them.
#include "tests/unit/check/check_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Hands small settings texts to the checker and compares the complete list of diagnostic lines and
// the exit code with what a table row expects. Each test passes a braced table to RunCases, which
// runs the rows one after another: the two texts go to CheckFiles, and the report that comes back
// goes to DiagnosticLines and to ExitCode. Both results are checked for each row, so a change of
// wording, order or severity in the checker shows up here. Rows do not depend on each other; the
// one thing they share is the constant empty file text.
struct RuleCase {
    // A plain pointer, so give it a string literal or other text that outlives the row.
    const char* name;
    // A std::string rather than a char pointer, because a text may hold a NUL byte and the length
    // must survive it.
    std::optional<std::string> config;  // absent: no such file
    std::optional<std::string> sprite;
    // Order counts: lines for config.ini come before those for sprite.ini, and within a file they
    // rise by line number. Where one line draws two warnings, the one on how the text is read
    // comes before the one on what the result means, as with a wrapped TextureCount that is then
    // too low.
    std::vector<std::string> expected;  // "system/sprite.ini" stands for the platform's spelling
    // In these tables 0 goes with no lines at all, 1 with warnings alone and 2 with errors.
    int exitCode;
};

// Checks use EXPECT, not ASSERT, so a row that fails does not keep the later rows from running.
void RunCases(const std::vector<RuleCase>& cases)
{
    for (const RuleCase& c : cases) {
        // Every row fails at the same two source lines, so without the row's name in the trace a
        // failure would not tell which one it was. The trace ends with each pass of the loop.
        SCOPED_TRACE(c.name);
        const check::Report report = checktest::CheckFiles(c.config, c.sprite);
        std::vector<std::string> expected;
        // The row is const, so the platform's spelling is built in a copy. The tables can then use
        // one spelling of the path everywhere.
        for (const std::string& line : c.expected)
            expected.push_back(checktest::Native(line));
        // The whole vectors are compared, so an extra, missing or reordered line fails as much as
        // a wrong word does.
        EXPECT_EQ(checktest::DiagnosticLines(report), expected);
        EXPECT_EQ(check::ExitCode(report), c.exitCode);
    }
}

// An optional made from it holds a value, so the checker sees a file without content. With
// std::nullopt in its place a row would also have to expect a "not found" line.
const std::string Empty;  // an existing, empty file: every default, nothing to say

// Accepted spellings that must not raise false alarms: true in capitals, CR LF line ends, blanks
// around a number, a comment after a value, text after a header's closing bracket, and 0 as a way
// to turn shadows off.
TEST(CheckerRules, CleanFilesSayNothing)
{
    // The row on escapes is the one that does expect a line. Its third line is read as the key
    // x;y, with the backslash gone, and is reported just for being unknown. No second warning
    // about the escape may appear, since a backslash before ; or = has a meaning.
    RunCases({
        {"both options", "[Sprite Options]\nfilter=1\nrendershadow=TRUE\n", Empty, {}, 0},
        {"comments, blank lines, CR LF", "; note\r\n\r\n[Sprite Options]\r\nfilter=0 ; point\r\nrendershadow=false\r\n",
         Empty, {}, 0},
        {"numbers with blanks read whole", "[Sprite Options]\nfilter= 1\n", "[Object]\nSize= 17 \nSpriteScale=0.25 \n",
         {}, 0},
        {"a backslash in a comment is no escape", "[Sprite Options]\nfilter=1 ; C:\\dir\n", Empty, {}, 0},
        {"escapes with a meaning", "[Sprite Options]\n; a\\=b\nx\\;y\n", Empty,
         {R"(config.ini:3: warning: unknown key "x;y" in [Sprite Options] has no effect)"}, 1},
        {"a header with text after it", "[Sprite Options] the module's\nfilter=1\n", Empty, {}, 0},
        {"shadows meant off", "[Sprite Options]\nrendershadow=0\n", Empty, {}, 0},
    });
}

// Names have to match byte for byte, blanks and case included. A near miss is told why it fails, a
// name that belongs elsewhere is told where, a likely typo gets a suggestion, and the rest are
// called unknown. A section that is not recognised or is in the wrong file gets one line for its
// header and none for the keys below it.
TEST(CheckerRules, KeysAndSectionsTheModuleDoesNotFind)
{
    RunCases({
        {"blanks around =", "[Sprite Options]\nfilter = 1\n", Empty,
         {R"(config.ini:2: warning: "filter " is not the key filter (it ends in a blank), so this line has no effect; write filter=1)"},
         1},
        {"a blank before the key", "[Sprite Options]\n filter=1\n", Empty,
         {R"(config.ini:2: warning: " filter" is not the key filter (it starts with a blank), so this line has no effect; write filter=1)"},
         1},
        {"key in the wrong case", "[Sprite Options]\nFilter=1\n", Empty,
         {R"(config.ini:2: warning: "Filter" is not the key filter (case matters), so this line has no effect; write filter=1)"},
         1},
        {"section in the wrong case", "[sprite options]\nfilter=1\n", Empty,
         {"config.ini:1: warning: [sprite options] is not [Sprite Options] (case matters), so its keys have no effect"}, 1},
        {"blanks in a section name", Empty, "[ Object]\nSize=8\n",
         {"system/sprite.ini:1: warning: [ Object] is not [Object] (it starts with a blank), so its keys have no effect"}, 1},
        {"unknown section, near a known one", "[Sprite Option]\nfilter=1\n", Empty,
         {"config.ini:1: warning: unknown section [Sprite Option]: its keys have no effect; did you mean [Sprite Options]?"},
         1},
        {"unknown section, near none", Empty, "[Rings]\n",
         {"system/sprite.ini:1: warning: unknown section [Rings]: its keys have no effect"}, 1},
        {"section of the other file", "[Object]\nSize=8\n", Empty,
         {"config.ini:1: warning: [Object] belongs in system/sprite.ini: here its keys have no effect"}, 1},
        {"unknown key, near a known one", Empty, "[Effect]\nTextureCont=8\n",
         {R"(system/sprite.ini:2: warning: unknown key "TextureCont" in [Effect] has no effect; did you mean TextureCount?)"},
         1},
        {"unknown key, near none", "[Sprite Options]\ncolour=red\n", Empty,
         {R"(config.ini:2: warning: unknown key "colour" in [Sprite Options] has no effect)"}, 1},
        {"key of the other file", Empty, "[Object]\nrendershadow=true\n",
         {R"(system/sprite.ini:2: warning: "rendershadow" has no effect here: it belongs in config.ini under [Sprite Options])"},
         1},
        {"key outside any section", "filter=1\n[Sprite Options]\n", "Size=8\n",
         {R"(config.ini:1: warning: "filter" is outside any section, so it has no effect; put it under [Sprite Options])",
          R"(system/sprite.ini:1: warning: "Size" is outside any section, so it has no effect; put it under [Object] or [Effect])"},
         1},
        {"no = between key and value", Empty, "[Object]\nSize 8\n",
         {R"(system/sprite.ini:2: warning: "Size 8" has no "=", so this line has no effect; write Size=8)"}, 1},
        {"empty key", "[Sprite Options]\n=1\n", Empty,
         {"config.ini:2: warning: the key is empty, so this line has no effect"}, 1},
        {"header after a blank", Empty, "[Object]\nSize=8\n [Effect]\nSize=9\n",
         {"system/sprite.ini:2: warning: Size is set again on line 4, which wins: this line has no effect",
          R"(system/sprite.ini:3: warning: "[Effect]" is not a section header ("[" must be the line's first byte), so the keys after it stay in [Object])"},
         1},
        {"header without its ]", Empty, "[Object\nSize=8\n",
         {R"(system/sprite.ini:1: warning: "[Object" is not a section header (it has no closing "]"), so the keys after it stay outside any section)",
          R"(system/sprite.ini:2: warning: "Size" is outside any section, so it has no effect; put it under [Object] or [Effect])"},
         1},
    });
}

// Duplicates are counted per section name, not per header, so two [Object] parts form one section,
// while the same key under [Effect] is separate.
TEST(CheckerRules, DuplicatesLastOneWins)
{
    RunCases({
        {"in one section", "[Sprite Options]\nfilter=1\nrendershadow=true\nfilter=0\n", Empty,
         {"config.ini:2: warning: filter is set again on line 4, which wins: this line has no effect"}, 1},
        {"across the parts of a section named twice", Empty, "[Object]\nSize=8\n[Effect]\nSize=8\n[Object]\nSize=9\nSize=10\n",
         {"system/sprite.ini:2: warning: Size is set again on line 7, which wins: this line has no effect",
          "system/sprite.ini:6: warning: Size is set again on line 7, which wins: this line has no effect"},
         1},
    });
}

// Text without a number, or beyond 64 bits, falls back to the default of its own section:
// FrameIncrement gives 6 in [Object] but 3 in [Effect]. A number that fits 64 bits is cut to its
// low 32 bits, and Size to 16 signed bits. Range checks then look at the cut value, so one line
// can draw two warnings.
TEST(CheckerRules, IntegersThatFallBackOrWrap)
{
    // 4294967297 is 2^32 + 1 and leaves 1; 65552 is 65536 + 16 and leaves 16; 40000 - 65536 gives
    // -25536. Reading stops at the first byte that does not fit, so 0x10 is 0 and then fails the
    // check for at least 1. 32768 frames are numbered 0 to 32767, which just fits a signed 16-bit
    // number; one more does not. The messages for the ring count on an index of 4 textures: fewer
    // frames are a warning, more are an error.
    RunCases({
        {"no number", Empty, "[Object]\nFrameIncrement=abc\n[Effect]\nFrameIncrement=\n",
         {R"(system/sprite.ini:2: warning: FrameIncrement: "abc" holds no number, so the default 6 is used)",
          R"(system/sprite.ini:4: warning: FrameIncrement: "" holds no number, so the default 3 is used)"},
         1},
        {"beyond 64 bits", Empty, "[Object]\nTextureCount=99999999999999999999\n",
         {R"(system/sprite.ini:2: warning: TextureCount: "99999999999999999999" is out of range, so the default 4 is used)"}, 1},
        {"beyond 32 bits", Empty, "[Object]\nTextureCount=4294967297\n",
         {"system/sprite.ini:2: warning: TextureCount: 4294967297 wraps to 1 (only its low 32 bits count)",
          "system/sprite.ini:2: warning: TextureCount: 1 is below the 4 textures that textures/OBJ_RING/index.txt "
          "lists, so its frames 1 to 3 are never shown in the ring animation; set TextureCount=4 to show them all"},
         1},
        {"Size beyond 16 bits", Empty, "[Object]\nSize=65552\n[Effect]\nSize=40000\n",
         {"system/sprite.ini:2: warning: Size: 65552 is used as 16 (only its low 16 bits count)",
          "system/sprite.ini:4: warning: Size: 40000 is used as -25536 (only its low 16 bits count)",
          "system/sprite.ini:4: warning: Size: -25536 is 0 or below: the collect-effect's frames have no area, or a "
          "negative one, and players see no collect-effect or a mirrored one; use a size above 0 (the default is 16)"},
         1},
        {"the rest of the value ignored", Empty, "[Object]\nSize=16.9\nTextureCount=0x10\n",
         {R"(system/sprite.ini:2: warning: Size: "16.9" is read as 16 (".9" is ignored))",
          R"(system/sprite.ini:3: warning: TextureCount: "0x10" is read as 0 ("x10" is ignored))",
          "system/sprite.ini:3: warning: TextureCount: 0 is below 1, so there are no frames and no ring sprite is drawn"},
         1},
        {"in quotes", Empty, "[Object]\nSize=\"16\"\n",
         {R"(system/sprite.ini:2: warning: Size: "16" holds no number (quotes are part of the value), so the default 16 is used)"},
         1},
        {"more frames than texture numbers", Empty, "[Object]\nTextureCount=32768\n[Effect]\nTextureCount=32769\n",
         {"system/sprite.ini:2: error: TextureCount: 32768 is above the 4 textures that textures/OBJ_RING/index.txt "
          "lists, so frames 4 to 32767 of the ring animation have no texture; add textures or lower TextureCount to 4",
          "system/sprite.ini:4: error: TextureCount: 32769 is above 32768, so start-up stops: a frame names its "
          "texture by a 16-bit number, and frame 32768 and later would hand the game negative texture numbers; use "
          "32768 or fewer"},
         2},
        {"counts below 1", Empty, "[Object]\nFrameIncrement=0\n[Effect]\nTextureCount=-3\nFrameIncrement=-1\n",
         {"system/sprite.ini:2: warning: FrameIncrement: 0 is below 1; use 1 or more",
          "system/sprite.ini:4: warning: TextureCount: -3 is below 1, so there are no frames and no collect-effect sprite is drawn",
          "system/sprite.ini:5: warning: FrameIncrement: -1 is below 1; use 1 or more"},
         1},
    });
}

// The number for filter is judged after wrapping, and 1 alone means linear. The text of
// rendershadow is compared as a whole with true, ignoring case, so quotes or a blank left before a
// comment turn shadows off.
TEST(CheckerRules, OptionsThatDoNotMeanWhatTheySay)
{
    // 4294967297 wraps to 1, which does give linear filtering, so that row expects the wrap
    // warning and nothing about point filtering. In the quoted row the marks around the first true
    // are the value's own; the message adds no second pair.
    RunCases({
        {"filter other than 0 or 1", "[Sprite Options]\nfilter=2\n", Empty,
         {"config.ini:2: warning: filter: 2 gives point filtering; only 1 gives linear"}, 1},
        {"filter in words", "[Sprite Options]\nfilter=linear\n", Empty,
         {R"(config.ini:2: warning: filter: "linear" holds no number, so the default 0 is used, which gives point filtering)"}, 1},
        {"filter that wraps to 1", "[Sprite Options]\nfilter=4294967297\n", Empty,
         {"config.ini:2: warning: filter: 4294967297 wraps to 1 (only its low 32 bits count)"}, 1},
        {"shadows: yes", "[Sprite Options]\nrendershadow=yes\n", Empty,
         {R"(config.ini:2: warning: rendershadow: "yes" turns shadows off; only "true" turns them on)"}, 1},
        {"shadows: true and a comment", "[Sprite Options]\nrendershadow=true ; on\n", Empty,
         {R"(config.ini:2: warning: rendershadow: "true " is not "true" (it ends in a blank), so shadows are off)"}, 1},
        {"shadows: quoted", "[Sprite Options]\nrendershadow=\"true\"\n", Empty,
         {R"(config.ini:2: warning: rendershadow: "true" is not "true" (quotes are part of the value), so shadows are off)"},
         1},
    });
}

// Unlike integers, a float that cannot be read has no fallback: it is an error with exit code 2. A
// value read in part is a warning, and a bad value that a later line replaces is not parsed at
// all, so just the duplicate is reported.
TEST(CheckerRules, FloatsThatStopStartup)
{
    // 1e99 is above the largest float, about 3.4e38, and 1e-40 is below the smallest normal one,
    // about 1.2e-38, so both ends count as out of range. ShadowScale without = is a known key with
    // an empty value and fails like ColorA=. Two bad values give two errors: checking goes on
    // after the first.
    RunCases({
        {"no number", Empty, "[Object]\nSpriteScale=big\n",
         {R"(system/sprite.ini:2: error: SpriteScale: "big": invalid stof argument; start-up stops, and the game keeps its own rings)"},
         2},
        {"empty, and no = at all", Empty, "[Effect]\nColorA=\nShadowScale\n",
         {R"(system/sprite.ini:2: error: ColorA: "": invalid stof argument; start-up stops, and the game keeps its own rings)",
          R"(system/sprite.ini:3: error: ShadowScale: "": invalid stof argument; start-up stops, and the game keeps its own rings)"},
         2},
        {"out of range, both ways", Empty, "[Object]\nColorR=1e99\nColorG=1e-40\n",
         {R"(system/sprite.ini:2: error: ColorR: "1e99": stof argument out of range; start-up stops, and the game keeps its own rings)",
          R"(system/sprite.ini:3: error: ColorG: "1e-40": stof argument out of range; start-up stops, and the game keeps its own rings)"},
         2},
        {"in quotes", Empty, "[Object]\nSpriteScale='0.5'\n",
         {R"(system/sprite.ini:2: error: SpriteScale: '0.5': invalid stof argument (quotes are part of the value); start-up stops, and the game keeps its own rings)"},
         2},
        {"read in part", Empty, "[Object]\nSpriteScale=2.5x\nColorA=0,5\n",
         {R"(system/sprite.ini:2: warning: SpriteScale: "2.5x" is read as 2.5 ("x" is ignored))",
          R"(system/sprite.ini:3: warning: ColorA: "0,5" is read as 0 (",5" is ignored))"},
         1},
        {"a bad value that a later line replaces", Empty, "[Object]\nSpriteScale=big\nSpriteScale=0.5\n",
         {"system/sprite.ini:2: warning: SpriteScale is set again on line 3, which wins: this line has no effect"}, 1},
    });
}

// Special bytes and long lines change what the later rules get to see, so several rows expect a
// warning about the byte and another about its result: a backslash at the line's end puts a line
// break into the value, which then no longer equals true.
TEST(CheckerRules, BytesTheDialectTreatsItsOwnWay)
{
    const std::string longComment = "; " + std::string(1100, 'x') + "\n";
    // The longest line that stays silent. It guards the boundary: the LF left after 1023 bytes
    // must not count as an overlong rest.
    const std::string fullComment = "; " + std::string(1021, 'x') + "\n";  // 1023 bytes, then the LF
    // Two literals need their odd form. "\xBF" is closed before "filter" because f is a hex digit
    // and would be taken into the escape. The NUL row needs the s suffix, as a string made from a
    // plain char pointer would end at the NUL. After Ctrl-Z, filter=oops must draw no warning,
    // which shows that reading has stopped. tru\e and fil\ter are read as true and filter, so the
    // escape is the sole complaint about them.
    RunCases({
        {"byte-order mark before a header", "\xEF\xBB\xBF[Sprite Options]\nfilter=1\n", Empty,
         {"config.ini:1: warning: the file starts with a UTF-8 byte-order mark, so [Sprite Options] is not read as a "
          "section header and the keys under it have no effect; save the file without one (ANSI, or UTF-8 without "
          "BOM), or run fliprings-check --fix"},
         1},
        {"byte-order mark before a comment", Empty, "\xEF\xBB\xBF; sprites\n[Object]\n",
         {"system/sprite.ini:1: warning: the file starts with a UTF-8 byte-order mark, which becomes part of line 1; "
          "save the file without one (ANSI, or UTF-8 without BOM), or run fliprings-check --fix"},
         1},
        {"a byte-order mark on a later line is part of its key", "[Sprite Options]\n\xEF\xBB\xBF" "filter=1\n", Empty,
         {R"(config.ini:2: warning: unknown key "\xEF\xBB\xBFfilter" in [Sprite Options] has no effect)"},
         1},
        {"a lone backslash", "[Sprite Options]\nrendershadow=tru\\e\npath=C:\\dir\nfil\\ter=1\n", Empty,
         {R"(config.ini:2: warning: the value is read as "true": "\e" is "e" (a backslash escapes the next byte); write \\ for a backslash)",
          R"(config.ini:3: warning: the value is read as "C:dir": "\d" is "d" (a backslash escapes the next byte); write \\ for a backslash)",
          R"(config.ini:3: warning: unknown key "path" in [Sprite Options] has no effect)",
          R"(config.ini:4: warning: the key is read as "filter": "\t" is "t" (a backslash escapes the next byte); write \\ for a backslash)"},
         1},
        {"a backslash at the end of the line", "[Sprite Options]\nrendershadow=true\\\n", Empty,
         {"config.ini:2: warning: the backslash at the end of the line puts a line break into the text",
          R"(config.ini:2: warning: rendershadow: "true\n" is not "true" (it ends in a line break), so shadows are off)"},
         1},
        {"a line longer than 1023 bytes", "[Sprite Options]\n" + longComment + "filter=1\n", Empty,
         {"config.ini:2: warning: line longer than 1023 bytes: the game reads the rest as a line of its own",
          R"(config.ini:2: warning: unknown key "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..." in [Sprite Options] has no effect)"},
         1},
        {"a line of exactly 1023 bytes", "[Sprite Options]\n" + fullComment + "filter=1\n", Empty, {}, 0},
        {"a CR in the middle of a line", "[Sprite Options]\rfilter=1\n", Empty,
         {R"(config.ini:1: warning: a CR byte ends the line here: "filter=1" after it is ignored)"}, 1},
        {"a NUL byte", "[Sprite Options]\nfilter=1\0 ; x\n"s, Empty,
         {"config.ini:2: warning: a NUL byte: the rest of the line is ignored"}, 1},
        {"a Ctrl-Z byte", "[Sprite Options]\n\x1A\nfilter=oops\n", Empty,
         {"config.ini:2: warning: a Ctrl-Z byte: the game stops reading the file here"}, 1},
    });
}

// A missing file is a warning, not an error, so the exit code is 1.
TEST(CheckerRules, MissingFilesTakeDefaults)
{
    // Both files are absent in one row, so it also shows that the first missing file does not end
    // the check and that the defaults themselves raise no further lines.
    RunCases({
        {"neither file", std::nullopt, std::nullopt,
         {"config.ini: warning: not found, so all its settings take their defaults",
          "system/sprite.ini: warning: not found, so all its settings take their defaults"},
         1},
    });
}

}  // namespace
