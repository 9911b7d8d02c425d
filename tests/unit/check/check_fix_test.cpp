// fliprings-check --fix: each plain mistake mended so that the module's own
// reader then reads what was meant, every other byte kept, a copy of the
// original beside it, and a failure at any step losing nothing.
#include "tests/unit/check/check_support.h"

#include "base/files/file_services.h"
#include "base/files/narrow_path.h"
#include "check/fix_apply.h"
#include "check/text.h"
#include "entry/options.h"
#include "ini/ini_file.h"
#include "sprites/sprite_set.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;
using check::SettingsFileId;
using checktest::Printed;

// Binary mode keeps CR LF and Ctrl-Z as they are on Windows, which the byte-for-byte comparisons
// need. A file that does not open gives an empty string, so a missing file and an empty one look
// alike here.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts the mark FF FE first and a zero byte after each character, so "[" becomes 5B 00. A byte
// above 7F is taken as the code point of the same number: A0 becomes A0 00, the no-break space.
std::string Utf16Le(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (const char c : text)
        bytes += std::string{c, '\0'};
    return bytes;
}

// The zero byte comes first and there is no mark: "[" becomes 00 5B. The checker has to tell the
// encoding from the pattern of zero bytes.
std::string Utf16BeNoMark(const std::string& text)
{
    std::string bytes;
    for (const char c : text)
        bytes += std::string{'\0', c};
    return bytes;
}

// What the module makes of a file, as one line of text.
std::string ModuleReads(SettingsFileId id, const std::string& bytes)
{
    // A folder of its own, with the file under a neutral name, so that reading the expected text
    // never touches the folder under test.
    checktest::TempModFolder folder;
    folder.Write("file.ini", bytes);
    const IniFile file(base::NarrowName(folder.Path() / "file.ini").c_str());
    if (id == SettingsFileId::Config) {
        // The settings are read from FilterMode and ShadowEnabled rather than from a return value,
        // so the text has to be built after this call and before another load.
        LoadOptions(file);
        return "filter " + std::to_string(FilterMode) + ", shadows " + (ShadowEnabled ? "on" : "off");
    }
    std::string read;
    // The list's type is deduced from the first tuple, which is why that one is spelled out; the
    // second, in braces alone, converts to it.
    for (const auto& [section, prefix, kind] :
         {std::tuple{"Object", "ring", SpriteKind::Ring}, {"Effect", "eff_ring", SpriteKind::Effect}}) {
        // A new set for each section, so nothing loaded for the ring can show up in the effect's
        // half of the text.
        SpriteSet set;
        LoadSpriteSet(set, kind, file, section, prefix);
        // The first frame's width shows what Size did, and a set without frames gives 0 instead of
        // reading an element that is not there. Five values a section are compared, so a mistake
        // in another key, ShadowScale for one, would not show; a new case has to misread one of
        // these five.
        read += std::string(section) + " " + std::to_string(set.frames.empty() ? 0 : set.frames[0].width) + " " +
                std::to_string(set.TextureCount) + " " + std::to_string(set.FrameIncrement) + " " +
                check::FloatText(set.SpriteScale) + " " + check::FloatText(set.ColorR) + "; ";
    }
    return read;
}

// Written with "/", as the folder helper's Write takes it; a caller that needs a path on the disk
// passes it through make_preferred first.
std::string RelativeName(SettingsFileId id)
{
    return id == SettingsFileId::Config ? "config.ini" : "system/sprite.ini";
}

// The two expected texts are used differently: `fixed` is compared byte for byte with the file,
// `meant` only through what the module reads. So `meant` may drop comments, use plain LF and join
// two [Effect] sections into one.
struct FixCase {
    const char* name;
    SettingsFileId file;
    std::string written;  // the file as the user left it
    std::string fixed;    // byte for byte after the fix
    std::string meant;    // the same settings, written plainly
    std::vector<std::string> changes;  // "line: old -> new"
};

// The plan is checked first, then the file it leaves, the copy, and what the module reads before
// and after. Running the planner once more on the mended file shows that a fix leaves nothing for
// a second run.
TEST(CheckerFix, EachPlainMistakeReadsAsMeant)
{
    // Two literals need care. In "=\0001\0" the octal escape ends after three digits, so it is a
    // NUL and then the digit 1. "\xA0" "b" is split because a hex escape would otherwise take in
    // the b. Also note how little is mended: "filter = 1 ; linear" loses the blanks around = but
    // keeps the one before the comment, while "rendershadow=true ; on" loses exactly that one,
    // since there it spoils the word.
    const std::vector<FixCase> cases = {
        {"Notepad's Unicode, CR LF kept", SettingsFileId::Config, Utf16Le("; options\r\n[Sprite Options]\r\nfilter=1\r\n"),
         "; options\r\n[Sprite Options]\r\nfilter=1\r\n", "[Sprite Options]\nfilter=1\n",
         {"0: UTF-16 LE with a byte-order mark (Notepad's \"Unicode\") -> plain bytes"}},
        {"UTF-16 BE without a mark", SettingsFileId::Sprite, Utf16BeNoMark("[Object]\nSize=8\n"), "[Object]\nSize=8\n",
         "[Object]\nSize=8\n", {"0: UTF-16 BE without a byte-order mark -> plain bytes"}},
        {"UTF-16 with an accented comment, as ANSI", SettingsFileId::Config,
         "\xFF\xFE;\0 \0r\0\xE9\0g\0l\0a\0g\0e\0\r\0\n\0[\0S\0p\0r\0i\0t\0e\0 \0O\0p\0t\0i\0o\0n\0s\0]\0\n\0f\0i\0l\0t\0e\0r\0=\0001\0"s,
         "; r\xE9glage\r\n[Sprite Options]\nfilter=1", "[Sprite Options]\nfilter=1\n",
         {"0: UTF-16 LE with a byte-order mark (Notepad's \"Unicode\") -> plain bytes"}},
        {"UTF-16 with a no-break space, as its ANSI byte", SettingsFileId::Config,
         Utf16Le("; a\xA0" "b\r\n[Sprite Options]\r\nfilter=1\r\n"), "; a\xA0" "b\r\n[Sprite Options]\r\nfilter=1\r\n",
         "[Sprite Options]\nfilter=1\n", {"0: UTF-16 LE with a byte-order mark (Notepad's \"Unicode\") -> plain bytes"}},
        {"UTF-8 with a mark", SettingsFileId::Config, "\xEF\xBB\xBF[Sprite Options]\nfilter=1\n",
         "[Sprite Options]\nfilter=1\n", "[Sprite Options]\nfilter=1\n",
         {"0: UTF-8 with a byte-order mark -> plain bytes"}},
        {"UTF-8 with two marks", SettingsFileId::Config, "\xEF\xBB\xBF\xEF\xBB\xBF[Sprite Options]\nfilter=1\n",
         "[Sprite Options]\nfilter=1\n", "[Sprite Options]\nfilter=1\n",
         {"0: UTF-8 with a byte-order mark -> plain bytes"}},
        {"blanks around =, the comment kept", SettingsFileId::Config, "[Sprite Options]\r\nfilter = 1 ; linear\r\n",
         "[Sprite Options]\r\nfilter=1 ; linear\r\n", "[Sprite Options]\nfilter=1\n",
         {"2: filter = 1 ; linear -> filter=1 ; linear"}},
        {"blanks at the ends of key and value", SettingsFileId::Config, "[Sprite Options]\n\trendershadow=false \n",
         "[Sprite Options]\nrendershadow=false\n", "[Sprite Options]\nrendershadow=false\n",
         {"2: \\trendershadow=false  -> rendershadow=false"}},
        {"names in the wrong case", SettingsFileId::Sprite, "[Object]\nspritescale=0.5\nSIZE=8\n[Effect]\nFrameincrement=9\n",
         "[Object]\nSpriteScale=0.5\nSize=8\n[Effect]\nFrameIncrement=9\n",
         "[Object]\nSpriteScale=0.5\nSize=8\n[Effect]\nFrameIncrement=9\n",
         {"2: spritescale=0.5 -> SpriteScale=0.5", "3: SIZE=8 -> Size=8", "5: Frameincrement=9 -> FrameIncrement=9"}},
        {"a comment after rendershadow=true", SettingsFileId::Config, "[Sprite Options]\nrendershadow=true ; on\nfilter=1\n",
         "[Sprite Options]\nrendershadow=true; on\nfilter=1\n", "[Sprite Options]\nrendershadow=true\nfilter=1\n",
         {"2: rendershadow=true ; on -> rendershadow=true; on"}},
        {"section headers in the wrong case or with blanks", SettingsFileId::Sprite,
         "[object] ; the ring\nSize=8\n [Effect]\nSize=9\n[ effect ]\nColorR=0.5\n",
         "[Object] ; the ring\nSize=8\n[Effect]\nSize=9\n[Effect]\nColorR=0.5\n",
         "[Object]\nSize=8\n[Effect]\nSize=9\nColorR=0.5\n",
         {"1: [object] ; the ring -> [Object] ; the ring", "3:  [Effect] -> [Effect]", "5: [ effect ] -> [Effect]"}},
        {"only the mended lines change", SettingsFileId::Sprite,
         "; sprites\r\n\r\n[Object]\r\nsize = 8\r\nColorR=0.5 ; half\r\nTextureCount=3 ; three\r\nfoo=bar\r\n",
         "; sprites\r\n\r\n[Object]\r\nSize=8\r\nColorR=0.5 ; half\r\nTextureCount=3 ; three\r\nfoo=bar\r\n",
         "[Object]\nSize=8\nColorR=0.5\nTextureCount=3\n", {"4: size = 8 -> Size=8"}},
    };
    for (const FixCase& c : cases) {
        SCOPED_TRACE(c.name);
        checktest::TempModFolder folder;
        const fs::path path = folder.Path() / fs::path(RelativeName(c.file)).make_preferred();
        folder.Write(RelativeName(c.file), c.written);

        const check::FixPlan plan = check::PlanFixes(folder.ToolPath());
        // The folder holds one settings file, so one plan is expected. This is an ASSERT because
        // files[0] is read just below.
        ASSERT_EQ(plan.files.size(), 1u);
        std::vector<std::string> changes;
        for (const base::LineChange& change : plan.files[0].changes)
            changes.push_back(std::to_string(change.line) + ": " + change.before + " -> " + change.after);
        EXPECT_EQ(changes, c.changes);
        // The plan was made from the bytes still on the disk, so ApplyFixes has to succeed here;
        // its output is caught as text instead of going to the console.
        const std::string printed =
            Printed([&](std::FILE* out) { EXPECT_TRUE(check::ApplyFixes(plan, base::SystemFileServices(), out)); });

        EXPECT_EQ(Read(path), c.fixed);
        // The += works on a temporary path and adds to the file name without a separator, so
        // config.ini gives config.ini.bak and `path` itself stays as it was.
        EXPECT_EQ(Read(fs::path(path) += ".bak"), c.written);
        EXPECT_NE(printed.find(" -> "), std::string::npos) << printed;
        EXPECT_EQ(ModuleReads(c.file, c.fixed), ModuleReads(c.file, c.meant));
        // Guards the case itself: if the module already read the unfixed bytes as meant, the check
        // above would prove nothing.
        EXPECT_NE(ModuleReads(c.file, c.written), ModuleReads(c.file, c.meant)) << "the mistake reads as meant";
        // Plans again from the mended file, so it has to follow ApplyFixes.
        EXPECT_FALSE(check::PlanFixes(folder.ToolPath()).HasChanges()) << "a second run would change more";
    }
}

// The settings file must come through untouched when a mend would be a guess. Several cases hold a
// line that is mended elsewhere, such as Filter=1, but place it where it no longer has one clear
// meaning.
TEST(CheckerFix, WhatHasNoPlainMeaningIsLeft)
{
    // Filter=1 is mended to filter=1 under [Sprite Options]; here it stands outside a section,
    // under an unknown one, or after a Ctrl-Z, and is left. The last case marks the other limit:
    // blanks around a number and TRUE in capitals are read well enough, so they are no mistakes to
    // mend.
    const std::vector<std::pair<const char*, std::string>> configs = {
        {"quotes", "[Sprite Options]\nrendershadow=\"true\"\n"},
        {"words for a number", "[Sprite Options]\nfilter=linear\n"},
        {"no =", "[Sprite Options]\nfilter 1\n"},
        {"a backslash", "[Sprite Options]\nfilter\\ = 1\nFilter=1\\\n"},
        {"an unknown key", "[Sprite Options]\ncolour=red\n"},
        {"a key outside any section", "Filter=1\n[Sprite Options]\n"},
        {"a key under an unknown section", "[Sprite Option]\nFilter=1\n"},
        {"a section of the other file", "[object]\nsize=8\n"},
        {"a header without its ]", "[sprite options\nFilter=1\n"},
        {"after a Ctrl-Z", "[Sprite Options]\n\x1A\nFilter=1\n"},
        {"a NUL", "[Sprite Options]\nFilter = 1\0\n"s},
        {"a CR inside a line", "[Sprite Options]\rFilter = 1\n"},
        {"clean", "[Sprite Options]\nfilter= 1 \nrendershadow=TRUE\n"},
    };
    for (const auto& [name, bytes] : configs) {
        SCOPED_TRACE(name);
        checktest::TempModFolder folder;
        folder.Write("config.ini", bytes);
        const check::FixPlan plan = check::PlanFixes(folder.ToolPath());
        // A plan without changes is still applied below, to show that this counts as success,
        // writes nothing and makes no copy.
        EXPECT_FALSE(plan.HasChanges());
        Printed([&](std::FILE* out) { EXPECT_TRUE(check::ApplyFixes(plan, base::SystemFileServices(), out)); });
        EXPECT_EQ(Read(folder.Path() / "config.ini"), bytes);
        EXPECT_FALSE(fs::exists(folder.Path() / "config.ini.bak"));
    }
}

// A spelling that --fix could mend, but whose mended line would stop
// start-up, read only part of its value, or override another line: the file
// stays as it is, and the line is named with the reason.
TEST(CheckerFix, AMendThatWouldChangeWhatIsReadIsLeft)
{
    const struct {
        const char* name;
        SettingsFileId file;
        std::string bytes;
        // Counted from 1. For a header in the wrong case it is the header's line, 3 in "[Object]
        // Size=32 [object] Size=8", because mending the header is what would set Size twice.
        int line;           // the line named as not fixed
        const char* cause;  // part of the reason given
    } cases[] = {
        {"a value the module rejects", SettingsFileId::Sprite, "[Object]\nspritescale=big\n", 2, "no plain number"},
        {"a value read only in part", SettingsFileId::Sprite, "[Object]\nSpriteScale =0,5\n", 2, "no plain number"},
        {"a whole number with words after it", SettingsFileId::Config, "[Sprite Options]\nFilter=1 or 2\n", 2,
         "no plain number"},
        {"a key already set", SettingsFileId::Config, "[Sprite Options]\nfilter=1\nFilter=0\n", 3,
         "set on another line"},
        {"a key set again under a header in the wrong case", SettingsFileId::Sprite,
         "[Object]\nSize=32\n[object]\nSize=8\n", 3, "set twice"},
        {"a key set again after a line that only looks like a header", SettingsFileId::Sprite,
         "[Object]\nspritescale=0.5\n [Rings]\nSpriteScale=0.25\n", 2, "set on another line"},
        {"a key set again after a misspelt header that is left", SettingsFileId::Sprite,
         "[Effect]\nSize=8\n[Object]\nspritescale=0.5\n [Effect]\nSize=9\nspritescale=0.25\n", 4, "set on another line"},
        {"a key set again after a header the module cuts at a NUL", SettingsFileId::Config,
         "[Sprite Options]\nFilter=0\n[Sprite Opt\0ions]\nfilter=1\n"s, 2, "set on another line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        checktest::TempModFolder folder;
        folder.Write(RelativeName(c.file), c.bytes);
        const check::FixPlan plan = check::PlanFixes(folder.ToolPath());
        EXPECT_FALSE(plan.HasChanges());
        // Leaving a line unmended is not a failure, so ApplyFixes still returns true.
        const std::string printed =
            Printed([&](std::FILE* out) { EXPECT_TRUE(check::ApplyFixes(plan, base::SystemFileServices(), out)); });
        // Built from the path as the tool shows it, so the text found is of the form "PATH:3: not
        // fixed: ".
        const std::string shown = base::Inside(folder.ToolPath(), check::SettingsFileRelative(c.file)).shown + ":" +
                                  std::to_string(c.line) + ": not fixed: ";
        // The place and the reason are looked for apart, which leaves the words between them free
        // to change.
        EXPECT_NE(printed.find(shown), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.cause), std::string::npos) << printed;
        EXPECT_EQ(Read(folder.Path() / fs::path(RelativeName(c.file)).make_preferred()), c.bytes);
    }
}

// One character that cannot be kept stops the mend of the whole file: no half-converted text and
// no copy are left behind.
TEST(CheckerFix, UTF16ThatHasNoSingleByteFormIsRefused)
{
    const std::string header = "\xFF\xFE[\0S\0p\0r\0i\0t\0e\0 \0O\0p\0t\0i\0o\0n\0s\0]\0\n\0"s;
    const struct {
        const char* name;
        std::string written;
        const char* says;  // after "the file is UTF-16 LE with a byte-order mark (Notepad's "Unicode"), and "
    } cases[] = {
        {"a character outside Windows-1252", header + ";\0-\0\x2D\x4E\n\0"s,
         "U+4E2D on line 2 has no single-byte form: save it as ANSI yourself, without that character"},
        {"half a character at the end", header + ";\0-\0x"s,
         "it ends in half a character (an odd last byte on line 2): save it as ANSI yourself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        checktest::TempModFolder folder;
        folder.Write("config.ini", c.written);
        const check::FixPlan plan = check::PlanFixes(folder.ToolPath());
        const std::string printed =
            Printed([&](std::FILE* out) { EXPECT_TRUE(check::ApplyFixes(plan, base::SystemFileServices(), out)); });
        // The whole output is compared, so the refusal has to be the one thing printed; no line of
        // the file is reported besides it.
        EXPECT_EQ(printed, base::Inside(folder.ToolPath(), check::SettingsFileRelative(SettingsFileId::Config)).shown +
                               ": not fixed: the file is UTF-16 LE with a byte-order mark (Notepad's \"Unicode\"), "
                               "and " + c.says + "\n");
        EXPECT_EQ(Read(folder.Path() / "config.ini"), c.written);
        EXPECT_FALSE(fs::exists(folder.Path() / "config.ini.bak"));
    }
}

// The original goes to the first free name, and the copies already there keep their own contents.
TEST(CheckerFix, AnEarlierCopyIsNeverOverwritten)
{
    const std::vector<std::string> taken = {".bak", ".bak1", ".bak2", ".bak3"};
    // With count 2, .bak and .bak1 are taken and the original has to go to .bak2. The loop stops
    // before the list's size because taken[count], the name expected next, is read at the end.
    for (std::size_t count = 1; count < taken.size(); ++count) {
        SCOPED_TRACE(taken[count - 1]);
        checktest::TempModFolder folder;
        folder.Write("config.ini", "[Sprite Options]\nFilter=1\n");
        // Each copy gets a text of its own, so a swap would show. The texts are neither empty nor
        // equal to the original, since a copy of either kind may be used again.
        for (std::size_t i = 0; i < count; ++i)
            folder.Write("config.ini" + taken[i], "copy " + std::to_string(i));
        Printed([&](std::FILE* out) {
            EXPECT_TRUE(check::ApplyFixes(check::PlanFixes(folder.ToolPath()), base::SystemFileServices(), out));
        });
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(Read(folder.Path() / ("config.ini" + taken[i])), "copy " + std::to_string(i));
        EXPECT_EQ(Read(folder.Path() / ("config.ini" + taken[count])), "[Sprite Options]\nFilter=1\n");
        EXPECT_EQ(Read(folder.Path() / "config.ini"), "[Sprite Options]\nfilter=1\n");
    }
}

// A copy is whole or not there: one that a run cut short left of the same
// bytes is the copy, and an empty one left by a writer that wrote copies in
// place is written over; a copy of other bytes is someone's, and kept.
TEST(CheckerFix, ACopyLeftByARunCutShortIsTakenOrWrittenOver)
{
    // Ends in plain LF and holds one mistake, Filter, so a fix and therefore a copy are certain to
    // be needed.
    const std::string original = "[Sprite Options]\nFilter=1\n";
    const struct {
        const char* name;
        std::string left;      // config.ini.bak before --fix
        const char* copy;      // where the original is kept
    } cases[] = {
        {"empty", "", "config.ini.bak"},
        {"the same bytes", original, "config.ini.bak"},
        {"other bytes", "[Sprite Options]\nfilter=0\n", "config.ini.bak1"},
        {"part of the original", original.substr(0, 10), "config.ini.bak1"},
    };
    // The case with part of the original leaves the ten bytes "[Sprite Op". They may well come
    // from a run cut short, but they are neither empty nor the same bytes, so they are kept and
    // the original goes to .bak1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        checktest::TempModFolder folder;
        folder.Write("config.ini", original);
        folder.Write("config.ini.bak", c.left);
        const std::string printed = Printed([&](std::FILE* out) {
            EXPECT_TRUE(check::ApplyFixes(check::PlanFixes(folder.ToolPath()), base::SystemFileServices(), out));
        });
        EXPECT_EQ(Read(folder.Path() / c.copy), original);
        // When .bak is the copy, no second one may appear; otherwise the file found under .bak has
        // to keep its bytes.
        if (std::string(c.copy) == "config.ini.bak")
            EXPECT_FALSE(fs::exists(folder.Path() / "config.ini.bak1")) << printed;
        else
            EXPECT_EQ(Read(folder.Path() / "config.ini.bak"), c.left) << "never written over";
        // The words must name the copy really used, since that is where a user will look for the
        // old file.
        EXPECT_NE(printed.find(std::string("the original is kept as ") +
                               base::Inside(folder.ToolPath(), c.copy).shown),
                  std::string::npos)
            << printed;
    }
}

// A plan is only good for the bytes it was made from. If the file was saved in between, writing
// the planned text would lose that save.
TEST(CheckerFix, AFileSavedSinceItWasReadIsLeft)
{
    checktest::TempModFolder folder;
    folder.Write("config.ini", "[Sprite Options]\nFilter=1\n");
    const check::FixPlan plan = check::PlanFixes(folder.ToolPath());
    // The new text is as long as the old one, so a comparison of sizes alone would not notice the
    // change.
    folder.Write("config.ini", "[Sprite Options]\nFilter=0\n");
    // Unlike a line left unmended, this counts as a failure, and it is noticed before a copy is
    // made.
    const std::string printed =
        Printed([&](std::FILE* out) { EXPECT_FALSE(check::ApplyFixes(plan, base::SystemFileServices(), out)); });
    EXPECT_NE(printed.find("not fixed: it changed since it was read"), std::string::npos) << printed;
    EXPECT_EQ(Read(folder.Path() / "config.ini"), "[Sprite Options]\nFilter=0\n");
    EXPECT_FALSE(fs::exists(folder.Path() / "config.ini.bak"));
}

// The step that fails, for the services below.
enum class Step {
    // Nothing fails: the state between tests.
    None,
    CopyNotCreated,
    // The copy's temporary file is written, but its rename to .bak is refused.
    CopyNotPutInPlace,
    TemporaryNotCreated,
    // The write comes back short, with part of the bytes in the file.
    DiskFullOnWrite,
    // The writes succeed and the close reports the error, as happens when buffered bytes are
    // flushed last.
    DiskFullOnClose,
    RenameRefused,
    // Fails each sync, so a run stops at the first one, after the copy and before the file is
    // touched.
    FolderNotSynced,
    // Lets the copy's sync pass and fails the one that follows the rename of the settings file.
    FolderNotSyncedAfterReplace,
};
bool replacedTheFile = false;  // the last rename was of the file itself, not its copy
// The functions below read this to know when to fail. A test sets it just before ApplyFixes and
// puts it back to None afterwards, or the failure would carry over into the next test.
Step failing = Step::None;
std::FILE* temporaryFile = nullptr;  // the one the disk fills up on

// The length is compared first: for a shorter text the subtraction would wrap round and compare
// would throw.
bool EndsWith(const fs::path& path, const char* end)
{
    const std::string text = base::NarrowName(path);
    return text.size() >= std::strlen(end) && text.compare(text.size() - std::strlen(end), std::string::npos, end) == 0;
}

// The copy is written to a temporary file of its own, then renamed.
std::FILE* FailingCreate(const fs::path& path)
{
    // The two endings do not overlap: the copy's temporary file is
    // config.ini.bak.fliprings-check.tmp, the file's own is config.ini.fliprings-check.tmp.
    // Matching .fliprings-check.tmp alone would catch both.
    if ((failing == Step::CopyNotCreated && EndsWith(path, ".bak.fliprings-check.tmp")) ||
        (failing == Step::TemporaryNotCreated && EndsWith(path, ".ini.fliprings-check.tmp"))) {
        // Set as a real failure would set it, since the printed reason comes from errno.
        errno = EACCES;
        return nullptr;
    }
    std::FILE* file = base::SystemFileServices().create(path);
    // Write and close get no path, so the file's own temporary is remembered by its pointer.
    if (EndsWith(path, ".ini.fliprings-check.tmp"))
        temporaryFile = file;
    return file;
}

std::size_t FailingWrite(const void* bytes, std::size_t size, std::FILE* file)
{
    if (failing == Step::DiskFullOnWrite && file == temporaryFile) {
        // Half the bytes really are written, so a partial temporary file exists and has to be
        // cleaned up. A write of 36 bytes puts 18 in the file and says so.
        base::SystemFileServices().write(bytes, size / 2, file);
        errno = ENOSPC;
        return size / 2;
    }
    return base::SystemFileServices().write(bytes, size, file);
}

int FailingClose(std::FILE* file)
{
    // Compared before the close, because the pointer may not be used once the file is closed.
    const bool temporary = file == temporaryFile;
    if (temporary)
        temporaryFile = nullptr;  // its address may come back for another file
    // The file is closed for real before the failure is reported; left open, it would leak, and
    // Windows would not let it be deleted. A close that fails by itself keeps its own result and
    // errno.
    const int closed = base::SystemFileServices().close(file);
    if (failing == Step::DiskFullOnClose && temporary && closed == 0) {
        errno = ENOSPC;
        return EOF;
    }
    return closed;
}

bool FailingReplace(const fs::path& from, const fs::path& to)
{
    // Set before the refusal below, so it tells which rename was tried last, whether or not it
    // went through. The copy's rename comes first and sets it to false, which also clears what an
    // earlier test left.
    replacedTheFile = !EndsWith(to, ".bak");
    if ((failing == Step::RenameRefused && !EndsWith(to, ".bak")) ||
        (failing == Step::CopyNotPutInPlace && EndsWith(to, ".bak"))) {
        errno = EACCES;
        return false;
    }
    return base::SystemFileServices().replace(from, to);
}

bool FailingSyncFolder(const fs::path& folder)
{
    // For FolderNotSyncedAfterReplace the copy's rename leaves the flag false and its sync passes;
    // the file's rename sets it and the next sync fails.
    if (failing == Step::FolderNotSynced || (failing == Step::FolderNotSyncedAfterReplace && replacedTheFile)) {
        errno = EIO;
        return false;
    }
    return base::SystemFileServices().syncFolder(folder);
}

// Goes through the steps of a fix and breaks one at a time. Whatever breaks, the result is the
// same: false is returned, the words name the step, and the folder again holds config.ini alone
// with its old bytes.
TEST(CheckerFix, AFailureAtAnyStepLeavesTheOriginal)
{
    // The functions are given by position, so they have to stay in the order of the members of
    // FileServices. The folder move is the real one, as no step here is about it.
    const base::FileServices services{FailingCreate,  FailingWrite,     FailingClose,
                                      FailingReplace, base::MoveFolder, FailingSyncFolder};
    const struct {
        Step step;
        // CONFIG stands for the path as the tool shows it, which is not known until the case has
        // its temporary folder.
        const char* says;
    } cases[] = {
        {Step::CopyNotCreated, "the copy CONFIG.bak could not be created"},
        {Step::CopyNotPutInPlace, "the copy CONFIG.bak could not be put in place (Permission denied)"},
        {Step::FolderNotSynced, "the copy CONFIG.bak is written, but its folder could not be synced to the disk"},
        {Step::TemporaryNotCreated, "the temporary file CONFIG.fliprings-check.tmp could not be created"},
        {Step::DiskFullOnWrite, "the temporary file CONFIG.fliprings-check.tmp could not be written in full"},
        {Step::DiskFullOnClose, "the temporary file CONFIG.fliprings-check.tmp could not be written in full"},
        {Step::RenameRefused, "the temporary file CONFIG.fliprings-check.tmp could not replace it"},
    };
    // A comment, CR LF and blanks around = make a lost or changed byte visible, and the blanks and
    // the capital F give the fix something to do, so that the failing step is reached.
    const std::string written = "; mine\r\n[Sprite Options]\r\nFilter = 1\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        checktest::TempModFolder folder;
        folder.Write("config.ini", written);
        const std::string config =
            base::Inside(folder.ToolPath(), check::SettingsFileRelative(SettingsFileId::Config)).shown;
        failing = c.step;
        const std::string printed = Printed([&](std::FILE* out) {
            EXPECT_FALSE(check::ApplyFixes(check::PlanFixes(folder.ToolPath()), services, out));
        });
        failing = Step::None;

        std::string says = c.says;
        // Each text holds CONFIG once, and 6 is its length.
        says.replace(says.find("CONFIG"), 6, config);
        // rfind from position 0 finds the text only at the very start, so the failure has to be
        // the first thing printed.
        EXPECT_EQ(printed.rfind(config + ": not fixed: " + says, 0), 0u) << printed;
        EXPECT_NE(printed.find("; " + config + " is left as it was\n"), std::string::npos) << printed;
        EXPECT_EQ(Read(folder.Path() / "config.ini"), written);
        std::vector<std::string> left;
        // The whole folder is listed instead of a few known names, so a leftover under an
        // unexpected name is caught too. This includes the copy: when a later step fails, a copy
        // already in place is taken away again.
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"config.ini"}) << "a copy or a temporary file stayed";
    }
}

// Replaced, but its folder not synced: the words say it is written, and
// that a power cut may take it back.
TEST(CheckerFix, AReplaceWhoseFolderCannotBeSyncedIsSaidAsItIs)
{
    // Create, write and close are the real ones. FailingReplace is still needed, although it
    // refuses nothing here, because it sets the flag that FailingSyncFolder waits for.
    const base::FileServices services{base::SystemFileServices().create,  base::SystemFileServices().write,
                                      base::SystemFileServices().close,   FailingReplace,
                                      base::MoveFolder,                   FailingSyncFolder};
    checktest::TempModFolder folder;
    folder.Write("config.ini", "[Sprite Options]\r\nFilter=1\r\n");
    const std::string config = base::Inside(folder.ToolPath(), "config.ini").shown;
    failing = Step::FolderNotSyncedAfterReplace;
    // The file is written, yet the result is false: a change that may not last is not reported as
    // success.
    const std::string printed = Printed([&](std::FILE* out) {
        EXPECT_FALSE(check::ApplyFixes(check::PlanFixes(folder.ToolPath()), services, out));
    });
    failing = Step::None;
    // The whole output in order: the line mended, the doubt about the disk, and where the original
    // is. Input/output error is the text for the EIO set by FailingSyncFolder.
    EXPECT_EQ(printed, config + ":2: fixed: Filter=1 -> filter=1\n" + config +
                           ": written, but its folder could not be synced to the disk (Input/output error), so a "
                           "power cut may yet take the change back\n" +
                           config + ": the original is kept as " + config + ".bak\n");
    EXPECT_EQ(Read(folder.Path() / "config.ini"), "[Sprite Options]\r\nfilter=1\r\n");
}

}  // namespace

namespace {

// --fix on index.txt: the encoding and the blanks that the loader takes as
// part of an id or a name, and a name in UTF-8 that the folder holds in
// ANSI; afterwards the checker finds nothing wrong with the archive.
TEST(CheckerFix, IndexTxtIsMendedAsTheSettingsFilesAre)
{
    // The four ring textures in frame order, which is what the cases have to come back to, apart
    // from the accent in the last one.
    const std::string plain = "2622600,ring0.png\r\n2622601,ring1.png\r\n2622602,ring2.png\r\n2622603,ring3.png\r\n";
    const struct {
        const char* name;
        std::string written;
        std::string fixed;
        std::vector<std::string> changes;  // "line: old -> new"
        bool accentedFile;  // ring0.png renamed with an accent, in ANSI
    } cases[] = {
        {"UTF-16", Utf16Le(plain), plain, {"0: UTF-16 LE with a byte-order mark (Notepad's \"Unicode\") -> plain bytes"}, false},
        {"blanks around the comma and at the end",
         "2622600 , ring0.png\r\n2622601, ring1.png \r\n2622602,ring2.png\r\n2622603,ring3.png\r\n", plain,
         {"1: 2622600 , ring0.png -> 2622600,ring0.png", "2: 2622601, ring1.png  -> 2622601,ring1.png"}, false},
        {"a name in UTF-8",
         "2622600,r\xC3\xA9ng0.png\r\n2622601,ring1.png\r\n2622602,ring2.png\r\n2622603,ring3.png\r\n",
         "2622600,r\xE9ng0.png\r\n2622601,ring1.png\r\n2622602,ring2.png\r\n2622603,ring3.png\r\n",
         {"1: 2622600,r\\xC3\\xA9ng0.png -> 2622600,r\\xE9ng0.png"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        checktest::TempModFolder folder;
        checktest::WriteSampleMod(folder.Path());
        // Both settings files are emptied, so index.txt is the one file with something to report
        // or mend.
        folder.Write("config.ini", "");
        folder.Write("system/sprite.ini", "");
        const fs::path archive = folder.Path() / "textures" / "OBJ_RING";
        // The folder then holds the name with the single byte E9 while index.txt spells it C3 A9.
        // The mend turns the line into the name that exists; without this file there would be
        // nothing to match it with.
        if (c.accentedFile)
            fs::rename(archive / "ring0.png", archive / base::PathFromNarrow("r\xE9ng0.png"));
        folder.Write("textures/OBJ_RING/index.txt", c.written);
        // Shows that the checker objects to the unmended file, so the empty list at the end means
        // something.
        EXPECT_NE(check::ExitCode(check::CheckModFolder(folder.ToolPath())), 0) << "wrong before";

        const check::FixPlan plan = check::PlanFixes(folder.ToolPath());
        std::vector<std::string> changes;
        // Changes are gathered over all planned files, so an unwanted mend in another file would
        // show up as an extra entry.
        for (const check::FilePlan& file : plan.files)
            for (const base::LineChange& change : file.changes)
                changes.push_back(std::to_string(change.line) + ": " + change.before + " -> " + change.after);
        EXPECT_EQ(changes, c.changes);
        Printed([&](std::FILE* out) { EXPECT_TRUE(check::ApplyFixes(plan, base::SystemFileServices(), out)); });
        EXPECT_EQ(Read(archive / "index.txt"), c.fixed);
        EXPECT_EQ(Read(archive / "index.txt.bak"), c.written);
        EXPECT_EQ(checktest::DiagnosticLines(check::CheckModFolder(folder.ToolPath())), std::vector<std::string>{});
    }
}

}  // namespace
