// Every worked example in the player's README.txt, held against the real
// thing: setting lines through a whole start-up of the loaded module,
// animations through the host's own (redirected) calls, and the checker's
// messages and exit status from the built checker run as a program on a copy
// of the package's folder. The shapes of the examples are described in
// readme_examples.h; a new example needs a line in the README and no code.
#include "sim/loader/startup_reports.h"
#include "tests/e2e/readme_examples.h"
#include "tests/e2e/ring_world.h"
#include "tests/e2e/run_program.h"
#include "tests/unit/art/coin_art.h"
#include "tests/unit/base/picture_files.h"

#include "base/files/narrow_path.h"
#include "ini/ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>

namespace {

using namespace ring_world;

// The README is read from this folder, without a built package. Both paths are macros that the
// build has to define.
const std::filesystem::path PackageFolder = FLIPRINGS_PACKAGE_DIR;
// The checker's examples start from the mod folder as a player gets it, art
// and manifest included, which only the package command makes.
const std::filesystem::path BuiltPackageFolder = FLIPRINGS_PACKAGE_FOLDER;

// A file that cannot be opened throws, so it is never taken for an empty one. Binary mode keeps
// the bytes as they are, without turning CR LF into LF on Windows.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    // The empty braces make a default iterator, which marks the end of the stream.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The README is parsed on the first call, and the tests then share that one result. If reading it
// throws, nothing is stored and the next call tries again.
const readme::Examples& Examples()
{
    static const readme::Examples found = readme::FindExamples(ReadFile(PackageFolder / "README.txt"));
    return found;
}

std::string Where(int line)
{
    return "README.txt:" + std::to_string(line);
}

// The file and section a setting line belongs in, from its key, whatever
// blanks or letter case the example gives it.
struct Home {
    // The spelling matters here: HomeOf ignores letter case when it looks a key up, but
    // ExpectReading and FloatSetting compare this text exactly.
    const char* key;
    const char* file;
    const char* section;
};

// A key added here needs its own branch in ExpectReading or FloatSetting as well, or its value is
// checked against ShadowScale. FrameIncrement stands for the ring's setting, as no key here leads
// to the [Effect] section.
const Home Homes[] = {
    {"filter", "config.ini", "Sprite Options"},   {"rendershadow", "config.ini", "Sprite Options"},
    {"Size", "system/sprite.ini", "Object"},      {"TextureCount", "system/sprite.ini", "Object"},
    {"FrameIncrement", "system/sprite.ini", "Object"}, {"SpriteScale", "system/sprite.ini", "Object"},
    {"ColorA", "system/sprite.ini", "Object"},    {"ColorR", "system/sprite.ini", "Object"},
    {"ColorG", "system/sprite.ini", "Object"},    {"ColorB", "system/sprite.ini", "Object"},
    {"ShadowScale", "system/sprite.ini", "Object"},
};

std::string Lower(std::string text)
{
    // The cast is needed because tolower is undefined for negative values, which a byte above 127
    // is where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The key is the text before the first "=", so "  FILTER = 1" gives "filter". A line without "="
// is looked up whole, and an unknown key gives null, which the caller has to test.
const Home* HomeOf(const std::string& setting)
{
    const std::string key = Lower(readme::Squeezed(setting.substr(0, setting.find('='))));
    for (const Home& home : Homes)
        if (key == Lower(home.key))
            return &home;
    return nullptr;
}

// "16 (the default)" -> "16"
std::string FirstWord(const std::string& text)
{
    std::string word = text.substr(0, text.find(' '));
    // Only marks at the end are dropped, so "0.5," becomes "0.5" and keeps its point.
    while (!word.empty() && (word.back() == ',' || word.back() == ';' || word.back() == '.'))
        word.pop_back();
    return word;
}

// The key must be spelled as in Homes. Whatever is not named here falls through to ShadowScale.
float FloatSetting(const SpriteSet& set, const std::string& key)
{
    if (key == "SpriteScale")
        return set.SpriteScale;
    if (key == "ColorA")
        return set.ColorA;
    if (key == "ColorR")
        return set.ColorR;
    if (key == "ColorG")
        return set.ColorG;
    if (key == "ColorB")
        return set.ColorB;
    return set.ShadowScale;
}

// Registering an archive is taken as the sign that start-up went through; a start-up that stopped
// must not have got that far.
bool Registered(const sim::Loader& loader)
{
    for (const sim::LoaderCall& call : loader.calls)
        if (call.kind == sim::LoaderCall::Kind::RegisterArchive)
            return true;
    return false;
}

// Each helper checks one example. ExpectReading starts the module itself, while ExpectRing and
// ExpectEffect need Start to have been called with the example's settings.
class ReadmeExamples : public RingWorldTest {
protected:
    // The line alone in its section of its file, then a whole start-up.
    void ExpectReading(const readme::ValueExample& example)
    {
        const Home* home = HomeOf(example.setting);
        // A failed ASSERT leaves only this helper, so the loop in the test goes on to the next
        // example.
        ASSERT_NE(home, nullptr) << "no setting of the mod has this key";
        // For the setting "filter= 1" this makes "[Sprite Options]", then "filter= 1", each ended
        // by CR LF. The setting goes in untouched, so its odd blanks reach the module's reader.
        const std::string file = "[" + std::string(home->section) + "]\r\n" + example.setting + "\r\n";
        const bool config = std::string(home->file) == "config.ini";
        // Created before Start and read after it, so that the text holds what this start-up
        // reported.
        sim::StartupReports reports;
        Start({.spriteIni = config ? nullptr : file.c_str(), .config = config ? file.c_str() : nullptr});
        const std::string report = reports.Text();

        // The result has to come straight after a colon and a blank, as the reason at the end of a
        // message does. The return keeps the checks below from reading values of a start-up that
        // stopped.
        if (example.verb == "stops start-up") {
            EXPECT_FALSE(Registered(world->loader)) << "start-up went on";
            EXPECT_NE(report.find("fliprings: start-up stopped: "), std::string::npos) << report;
            EXPECT_NE(report.find(": " + example.result), std::string::npos) << report;
            return;
        }
        ASSERT_TRUE(Registered(world->loader)) << "start-up stopped: " << report;
        const std::string key = home->key;
        const std::string shown = FirstWord(example.result);
        const SpriteSet& ring = *probe().ringSprites;
        if (key == "filter") {
            // The next check takes any word but "linear" as point, so this one catches a misspelt
            // word in the README.
            EXPECT_TRUE(shown == "linear" || shown == "point") << "say linear or point";
            EXPECT_EQ(*probe().filterMode, shown == "linear" ? 2u : 1u);
        } else if (key == "rendershadow") {
            // Here too, a word other than "on" would count as off in the comparison below.
            EXPECT_TRUE(shown == "on" || shown == "off") << "say on or off";
            EXPECT_EQ(*probe().shadowEnabled, shown == "on");
        } else if (key == "Size") {
            // The size is read from the first frame, so there has to be one.
            ASSERT_FALSE(ring.frames.empty());
            EXPECT_EQ(ring.frames[0].width, std::stoi(shown));
        } else if (key == "TextureCount") {
            EXPECT_EQ(ring.TextureCount, std::stoi(shown));
        } else if (key == "FrameIncrement") {
            EXPECT_EQ(ring.FrameIncrement, std::stoi(shown));
        } else {
            const float value = FloatSetting(ring, key);
            // NaN is not equal to itself and has many bit patterns, so it gets a test of its own.
            // Other values are compared bit by bit, without tolerance, which also tells -0 from 0.
            if (Lower(shown) == "nan")
                EXPECT_TRUE(std::isnan(value)) << value;
            else
                EXPECT_EQ(FloatBits(value), FloatBits(std::strtof(shown.c_str(), nullptr))) << value;
        }
    }

    // One game frame per entry, counted from 0, with one ring in sight.
    void ExpectRing(const readme::AnimationExample& example)
    {
        // One ring is kept for all the entries, so the frames play as one animation.
        sim::Task& ring = host().PlaceRing(1.0f, 2.0f, 3.0f);
        for (std::size_t frame = 0; frame < example.shown.size(); ++frame) {
            SCOPED_TRACE("game frame " + std::to_string(frame));
            // The trace is emptied for each frame, so the counts below are of this frame's calls
            // alone.
            host().trace.clear();
            // The counter is set by hand, so that the first name in the README belongs to game
            // frame 0 whatever happened before.
            host().frameCounter = static_cast<int32_t>(frame);
            ShowRing(ring);
            host().EndFrame();
            // With or without a picture, the shadow stays.
            EXPECT_EQ(host().EventsOf(HostCall::DrawShadow).size(), 1u);
            const auto draws = host().EventsOf(HostCall::DrawSprite3D);
            if (example.shown[frame] == "nothing") {
                EXPECT_TRUE(draws.empty());
            } else {
                ASSERT_EQ(draws.size(), 1u);
                EXPECT_EQ(draws[0].sprite.textureName, example.shown[frame]);
            }
        }
    }

    // One call of the host's effect routine per game frame, from a fresh effect.
    void ExpectEffect(const readme::AnimationExample& example)
    {
        // The same effect is passed to each call, since its progress is kept from one call to the
        // next; a new one each time would start over.
        sim::Entity& effect = host().NewEntity({1.0f, 2.0f, 3.0f});
        for (std::size_t call = 0; call < example.shown.size(); ++call) {
            SCOPED_TRACE("call " + std::to_string(call + 1));
            const std::string& shown = example.shown[call];
            host().trace.clear();
            ShowEffect(effect);
            host().EndFrame();
            const auto draws = host().EventsOf(HostCall::DrawSprite3D);
            if (shown == "nothing" || shown == "gone") {
                EXPECT_TRUE(draws.empty());
            } else {
                ASSERT_EQ(draws.size(), 1u);
                EXPECT_EQ(draws[0].sprite.textureName, shown);
            }
            // State 3 is the retired effect, and it must stay 0 until then. This is what tells
            // "gone" from "nothing", as neither draws.
            EXPECT_EQ(effect.state, shown == "gone" ? 3 : 0) << "gone means retired";
            if (shown == "gone") {
                // For "eff_ring1, eff_ring2, nothing, gone" the last index is 3, and 3 + 1 equals
                // the 4 entries. A "gone" any earlier fails.
                EXPECT_EQ(call + 1, example.shown.size()) << "nothing follows \"gone\"";
            }
        }
    }
};

TEST(ReadmeText, PlainTextThatNotepadShowsWhole)
{
    const std::string text = ReadFile(PackageFolder / "README.txt");
    int line = 1;
    std::size_t column = 0;
    for (const char c : text) {
        if (c == '\n') {
            ++line;
            column = 0;
            continue;
        }
        ++column;
        // Tabs and CR fail here too, as they lie below the blank; LF was dealt with above.
        EXPECT_TRUE(c >= ' ' && c <= '~') << Where(line) << ": byte " << int(static_cast<unsigned char>(c))
                                          << " (plain ASCII only; line ends are LF here, CR LF in the package)";
        // Testing for exactly 81 reports a long line once, not once for each character beyond the
        // limit.
        if (column == 81)
            ADD_FAILURE() << Where(line) << ": longer than 80 columns";
    }
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find(" \n"), std::string::npos) << "a line ends in a blank";
}

// The other tests loop over these lists and would pass with nothing to check if a list were empty,
// so each kind must have at least one example. Comparing malformed with an empty list prints its
// entries on failure.
TEST(ReadmeText, ExamplesAreFound)
{
    const readme::Examples& found = Examples();
    EXPECT_EQ(found.malformed, std::vector<std::string>{});
    EXPECT_FALSE(found.values.empty());
    EXPECT_FALSE(found.animations.empty());
    EXPECT_FALSE(found.checks.empty());
    EXPECT_FALSE(found.reports.empty());
    int stored = 0;
    // Stored lines share a list with the other setting lines, so they are counted apart to make
    // sure that there are some.
    for (const readme::ValueExample& example : found.values)
        stored += example.verb == "stores";
    EXPECT_GT(stored, 0);
    std::printf("README.txt: %zu setting lines (%d of them stored lines), %zu animations, %zu checker runs, "
                "%zu start-up reports\n",
                found.values.size(), stored, found.animations.size(), found.checks.size(), found.reports.size());
}

TEST_F(ReadmeExamples, SettingLinesReadAsShown)
{
    for (const readme::ValueExample& example : Examples().values) {
        // Stored lines are about the reader alone and need no start-up; TheReaderStoresWhatIsShown
        // takes them.
        if (example.verb == "stores")
            continue;
        SCOPED_TRACE(Where(example.line) + ": " + example.setting);
        ExpectReading(example);
    }
}

// What the module's reader keeps of one line, the line alone in a file.
TEST(ReadmeStoredLines, TheReaderStoresWhatIsShown)
{
    // The pattern holds a bracket followed by a quote, which would end a plain raw string, hence
    // the "re" delimiter. From key "path", value "C:dir" the groups are path and C:dir; the third
    // matches only where a line break is shown.
    const std::regex Entry(R"re(^key "(.*)", value "(.*?)"( \+ line break)?$)re");
    const std::regex Section(R"re(^section "(.*)"$)re");
    for (const readme::ValueExample& example : Examples().values) {
        if (example.verb != "stores")
            continue;
        SCOPED_TRACE(Where(example.line) + ": " + example.setting);
        testbed::ModFolder folder;
        folder.Write("lines.ini", example.setting + "\r\n");
        const IniFile file(base::NarrowName(folder.Path() / "lines.ini").c_str());
        // The section with the empty name holds what comes before any section header. It must
        // exist in all three cases below, even when the line stores nothing.
        const IniSection* initial = file.GetSection("");
        ASSERT_NE(initial, nullptr);
        std::smatch match;
        if (std::regex_match(example.result, match, Entry)) {
            const std::string* value = initial->Find(match[1]);
            ASSERT_NE(value, nullptr) << "no key \"" << match[1] << "\"";
            // A line break shown in the README is a real LF at the end of the stored value, added
            // here because the example only spells it out.
            EXPECT_EQ(*value, match[2].str() + (match[3].matched ? "\n" : ""));
            // Exactly one entry, so a line that also stored something under a second key would
            // fail.
            EXPECT_EQ(initial->EntryCount(), 1u);
        } else if (std::regex_match(example.result, match, Section)) {
            EXPECT_NE(file.GetSection(match[1]), nullptr) << "no section \"" << match[1] << "\"";
            EXPECT_EQ(initial->EntryCount(), 0u);
        } else {
            // Text that fits neither pattern must be the word "nothing", so a misspelt example
            // fails here instead of being passed over.
            EXPECT_EQ(example.result, "nothing") << "say key \"K\", value \"V\" or section \"S\" or nothing";
            // The one section left is the unnamed one, so the line opened none of its own.
            EXPECT_EQ(file.SectionCount(), 1u);
            EXPECT_EQ(initial->EntryCount(), 0u);
        }
    }
}

TEST_F(ReadmeExamples, AnimationsPlayAsShown)
{
    for (const readme::AnimationExample& example : Examples().animations) {
        SCOPED_TRACE(Where(example.line));
        // Builds the whole file from the example, such as "[Effect]" and "FrameIncrement=1", with
        // the settings in the README's order. What the example does not set is left to the
        // module's defaults.
        std::string file = "[" + example.section + "]\r\n";
        for (const auto& [key, value] : example.settings)
            file += key + "=" + value + "\r\n";
        Start({.spriteIni = file.c_str()});
        if (example.section == "Object")
            ExpectRing(example);
        else
            ExpectEffect(example);
    }
}

// The package's folder as a player unpacks it, with the files the example
// changes.
void MakeChangedPackage(const readme::BlockExample& example, const testbed::ModFolder& folder)
{
    ASSERT_TRUE(std::filesystem::is_directory(BuiltPackageFolder))
        << BuiltPackageFolder.string() << " is missing: run bash scripts/package.sh to make the package";
    // The changes are made to a copy, after copying, so they win over the package's own files and
    // the built package stays as it was for the next example.
    std::filesystem::copy(BuiltPackageFolder, folder.Path(), std::filesystem::copy_options::recursive);
    for (const readme::FileChange& change : example.files) {
        std::string path = change.name;
        // The README writes "system\sprite.ini"; the forward slash works as a separator on every
        // platform, while a backslash is an ordinary character outside Windows.
        std::replace(path.begin(), path.end(), '\\', '/');
        if (change.removed)
            std::filesystem::remove(folder.Path() / path);
        else
            folder.Write(path, change.text);
    }
}

// Keeps a file that is not there apart from an empty one, so that an example which removes an ini
// file can be played.
std::optional<std::string> ReadIfPresent(const std::filesystem::path& path)
{
    if (!std::filesystem::exists(path))
        return std::nullopt;
    return ReadFile(path);
}

TEST_F(ReadmeExamples, DebugViewShowsTheReportShown)
{
    for (const readme::BlockExample& example : Examples().reports) {
        SCOPED_TRACE(Where(example.line));
        testbed::ModFolder changed;
        MakeChangedPackage(example, changed);
        const auto config = ReadIfPresent(changed.Path() / "config.ini");
        const auto sprite = ReadIfPresent(changed.Path() / "system" / "sprite.ini");
        sim::StartupReports reports;
        // Only the text of the two ini files is handed to Start, with null for one that the
        // example removed.
        Start({.spriteIni = sprite ? sprite->c_str() : nullptr, .config = config ? config->c_str() : nullptr});
        std::vector<std::string> shown;
        std::istringstream lines(reports.Text());
        for (std::string line; std::getline(lines, line);)
            shown.push_back(readme::Squeezed(line));
        // The lists are compared whole, so an extra line or a changed order fails, unlike in the
        // checker's test, where some lines may be left out.
        EXPECT_EQ(shown, example.printed);
    }
}

// The checker's output as the README shows it: Windows paths, no CR, each
// line's blanks squeezed. The checker writes the platform's own separator,
// and a "/" in its output is never anything else.
std::vector<std::string> PrintedLines(std::string output)
{
    // A printed line "system/sprite.ini:2:  error: x" with a CR at its end becomes
    // "system\sprite.ini:2: error: x". Lines with nothing but blanks are dropped.
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        std::erase(line, '\r');
        std::replace(line.begin(), line.end(), '/', '\\');
        if (const std::string squeezed = readme::Squeezed(line); !squeezed.empty())
            lines.push_back(squeezed);
    }
    return lines;
}

// The built program a block runs: "fliprings-check.exe" is the checker.
std::filesystem::path BlockProgram(const std::string& program)
{
    // Cuts the last four characters, so the name must end in ".exe": the 19 characters of
    // "fliprings-check.exe" become the 15 of "fliprings-check".
    return run_program::BuiltProgram(program.substr(0, program.size() - 4));
}

// The coin of the art tests, where the README's import examples find it.
void WriteCoins(const testbed::ModFolder& folder)
{
    std::string error;
    ASSERT_TRUE(base::SavePng(folder.Path() / "coin.png", arttest::CoinStrip(), error)) << error;
    const std::vector<uint8_t> gif = arttest::CoinGif();
    // The string is built from both ends of the data, so zero bytes within the picture do not cut
    // it short.
    folder.Write("coin.gif", std::string(gif.begin(), gif.end()));
    arttest::WriteCoinFolder(folder.Path() / "coin");
    // The same frames as a camera or a paint program saves them: JPEGs on
    // white, numbered without leading zeros.
    std::filesystem::create_directories(folder.Path() / "photos");
    // The file names count from 1 and the frames from 0, so frame 0 is saved as frame1.jpg.
    for (int frame = 0; frame < arttest::CoinFrames; ++frame)
        folder.Write("photos/frame" + std::to_string(frame + 1) + ".jpg",
                     picturetest::EncodeJpeg(arttest::CoinFrame(frame, 100, {255, 255, 255, 255})));
}

TEST(ReadmeChecker, PrintsWhatIsShownWithTheExitStatusShown)
{
    // Matches a line such as "config.ini:2: warning: ..." or "config.ini: error: ...", that is a
    // name without blanks, perhaps a line number, then the kind of problem.
    const std::regex Problem(R"(^\S+: (warning|error): .*|^\S+:\d+: (warning|error): .*)");
    for (const readme::BlockExample& example : Examples().checks) {
        SCOPED_TRACE(Where(example.line));
        testbed::ModFolder folder;
        MakeChangedPackage(example, folder);
        // The coins are added only for the art program, so the checker runs on the package's
        // folder with nothing but the example's changes.
        if (example.program == "fliprings-art.exe")
            WriteCoins(folder);
        // The output goes to a file beside the mod folder and not into it, so it does not become
        // one of the files the program finds there.
        const run_program::Result run = run_program::Run(BlockProgram(example.program), example.arguments,
                                                         folder.Path(), folder.Path().parent_path() / "output.txt");
        const std::vector<std::string> printed = PrintedLines(run.output);

        // The lines shown come in this order; lines between them (the
        // settings in effect) may be left out, but no problem line may.
        std::size_t next = 0;
        // With A and B shown, and A, a settings line and B printed, next goes 0, 1, 1, 2 and the
        // block passes. A problem line printed out of its turn counts as not shown.
        for (const std::string& line : printed) {
            if (next < example.printed.size() && line == example.printed[next])
                ++next;
            else if (std::regex_match(line, Problem))
                ADD_FAILURE() << "printed but not shown: " << line;
        }
        // Reports the first shown line that was not reached; those after it were not looked for.
        if (next < example.printed.size())
            ADD_FAILURE() << "shown but not printed (in this order): " << example.printed[next] << "\n\nprinted:\n"
                          << run.output;
        EXPECT_EQ(run.exitStatus, example.exitStatus) << run.output;
    }
}

}  // namespace
