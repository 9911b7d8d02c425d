// The live window's words: the problems over the scene, cut to the
// window's width, the status line, and its command line.
#include "base/image/image.h"
#include "live/options.h"
#include "live/overlay.h"
#include "preview/picture.h"
#include "preview/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Three sources feed one list, in a fixed order: the checker's diagnostics, then the start-up
// report, then the module's failure. Only the diagnostics of Error severity get through, so two
// diagnostics and two other reports make three lines.
TEST(LiveText, ProblemsAreTheCheckersErrorsAndTheModulesReport)
{
    check::Report report;
    report.diagnostics.push_back({"system\\sprite.ini", 12, base::Severity::Error, "SpriteScale=big is no number"});
    report.diagnostics.push_back({"config.ini", 3, base::Severity::Warning, "a warning is not a problem here"});
    live::StartProblems problems;
    // Held by pointer, so the report has to outlive the call to ProblemLines.
    problems.report = &report;
    problems.folderShown = "mods\\rings";
    problems.startupReport = "fliprings: start-up stopped: invalid stof argument";
    problems.moduleName = "fliprings.dll";
    // Written as the middle of a sentence: the line puts "The module" and the name before it and
    // the advice after it.
    problems.moduleFailure = "faulted in Init (exception 0xC0000005 at 0x00000000)";
    const std::vector<std::string> lines = live::ProblemLines(problems);
    // An ASSERT, because the checks below index the list and must not run past its end.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], base::FormatProblem("mods\\rings", report.diagnostics[0]));
    EXPECT_EQ(lines[1], problems.startupReport);
    EXPECT_EQ(lines[2], "The module fliprings.dll faulted in Init (exception 0xC0000005 at 0x00000000): fix the"
                        " module's build and save it again.");
    // With nothing filled in there is no line at all, not an empty one.
    EXPECT_TRUE(live::ProblemLines({}).empty());
}

TEST(LiveText, LongLinesAreCutAtBlanksWithinTheWidth)
{
    const std::string line = "system\\sprite.ini:12: error: SpriteScale=big is not a number the module reads, "
                             "so start-up stops here and the game keeps its own rings; write a number such as 0.3";
    const int width = 200;
    // The second entry shows that a line already narrow enough comes through unchanged, after the
    // pieces of the first.
    const std::vector<std::string> wrapped = live::WrapToWidth({line, "short"}, width);
    ASSERT_GT(wrapped.size(), 3u);
    std::string joined;
    // Stops one short of the end, since the last entry is "short" and not a piece of the long
    // line.
    for (size_t i = 0; i + 1 < wrapped.size(); ++i) {
        // The measured text includes the indent, so the four blanks count towards the width.
        EXPECT_LE(preview::TextWidth(wrapped[i]), width) << wrapped[i];
        if (i > 0) {
            EXPECT_EQ(wrapped[i].rfind("    ", 0), 0u) << "a cut line goes on indented: " << wrapped[i];
        }
        // Undoes the wrapping: each later piece loses its four blanks and gets back the one blank
        // dropped at the cut, so "ab cd" and "    ef" give "ab cd ef". A cut inside a word would
        // leave an extra blank here and fail the comparison below.
        joined += (i ? " " : "") + wrapped[i].substr(i ? 4 : 0);
    }
    EXPECT_EQ(joined, line);
    EXPECT_EQ(wrapped.back(), "short");
    // A word longer than the width is cut where it must be.
    const std::vector<std::string> cut = live::WrapToWidth({std::string(300, 'w')}, width);
    ASSERT_GT(cut.size(), 1u);
    for (const std::string& piece : cut)
        EXPECT_LE(preview::TextWidth(piece), width);
}

TEST(LiveText, TheProblemBoxHoldsEveryLine)
{
    const base::Image one = live::ProblemPicture({"one"}, 400, true);
    const base::Image three = live::ProblemPicture({"one", "two", "three"}, 400, true);
    EXPECT_EQ(one.width, 400);
    // More lines make the box taller, while its width stays as asked.
    EXPECT_GT(three.height, one.height);
}

// Before any start has worked there is no last good scene to keep: the box
// must not promise one.
TEST(LiveText, TheProblemBoxSaysWhetherALastGoodSceneStays)
{
    EXPECT_NE(live::ProblemTitle(true).find("the last good scene stays"), std::string::npos);
    EXPECT_EQ(live::ProblemTitle(false).find("last good"), std::string::npos) << live::ProblemTitle(false);
    EXPECT_NE(live::ProblemTitle(false).find("the scene as it starts is shown"), std::string::npos);
    // The title has to fit the scene's width less 16 pixels in both wordings.
    for (bool kept : {true, false})
        EXPECT_LE(preview::TextWidth(live::ProblemTitle(kept)), preview::SceneWidth - 16) << kept;
    // Same line and same width, so only the flag can make the pixels differ: it must reach the
    // drawn box and not just the title's text.
    EXPECT_NE(live::ProblemPicture({"one"}, preview::SceneWidth, true).pixels,
              live::ProblemPicture({"one"}, preview::SceneWidth, false).pixels);
}

// The first status fills every optional part; the later ones show what is left out or replaced by
// a dash when a field is empty.
TEST(LiveText, StatusLineNamesFrameTexturesEffectFilterAndReload)
{
    live::StatusInfo status;
    status.hostFrame = 123;
    status.paused = true;
    status.ringTexture = "ring3";
    status.effectTexture = "eff_ring2";
    // Playing shows the clock (3.5) and leaves the last number out; retired, as further down,
    // shows that number (12) and leaves the clock out.
    status.effect = {true, 3.5f, 0};
    status.filter = 2;
    status.windowFilter = true;
    status.zoom = 4;
    status.reloaded = {"system\\sprite.ini", "config.ini"};
    status.broken = true;
    EXPECT_EQ(live::StatusText(status),
              "frame 123 (paused)   ring ring3   effect eff_ring2 (playing, clock 3.5)   filter linear (the window's "
              "choice, F)   zoom 4x   reloaded system\\sprite.ini, config.ini   LAST GOOD SCENE");
    // Starting again from the defaults drops the pause, the zoom and the last good scene from the
    // line, and the empty names turn into dashes.
    status = {};
    status.effect = {false, 0, 12};
    status.filter = 1;
    EXPECT_EQ(live::StatusText(status),
              "frame 0   ring -   effect - (retired, again in 12)   filter point (the file's)   reloaded -");
    // No sprite drawn yet (the first start stopped): no filter to name.
    status.filter = 0;
    // Only the filter has changed since the check above, so the rest of the line must stay the
    // same.
    EXPECT_EQ(live::StatusText(status),
              "frame 0   ring -   effect - (retired, again in 12)   filter - (the file's)   reloaded -");
}

TEST(LiveText, CommandLine)
{
    // One row is one command line with its expected result. Status -1 means the options were read
    // and the run goes on, 0 that the request is already answered (help, version), and 2 that the
    // arguments were refused.
    struct Case {
        std::vector<const char*> arguments;
        int status;
        // These and the numbers below are compared only for rows with status -1.
        std::string folder, capture;
        int frames, every, rings;
        const char* said;  // a part of what it says
    };
    const Case cases[] = {
        {{}, -1, ".", "", 0, 1, 0, ""},
        {{"mods\\rings"}, -1, "mods\\rings", "", 0, 1, 0, ""},
        {{"--capture", "out", "--frames", "30", "--every", "0", "m"}, -1, "m", "out", 30, 0, 0, ""},
        {{"--rings", "500"}, -1, ".", "", 0, 1, 500, ""},
        {{"--help"}, 0, ".", "", 0, 1, 0, "usage: fliprings-live"},
        {{"--version"}, 0, ".", "", 0, 1, 0, "fliprings-live " FLIPRINGS_VERSION "\n"},
        {{"--frames", "3"}, 2, ".", "", 3, 1, 0, "go with --capture"},
        {{"--capture"}, 2, ".", "", 0, 1, 0, "fliprings-live: --capture needs DIR"},
        {{"--capture", "o", "--frames", "many"}, 2, ".", "o", 0, 1, 0, "takes a whole number, not many"},
        // A count below 0 means nothing to any of them.
        {{"--capture", "o", "--frames", "-3"}, 2, ".", "o", 0, 1, 0, "--frames takes a whole number, not -3"},
        {{"--capture", "o", "--every", "-1"}, 2, ".", "o", 0, 1, 0, "--every takes a whole number, not -1"},
        {{"--rings", "-5"}, 2, ".", "", 0, 1, 0, "--rings takes a whole number, not -5"},
        {{"--fast"}, 2, ".", "", 0, 1, 0, "unknown option --fast"},
        {{"a", "b"}, 2, "a", "", 0, 1, 0, "one mod folder only"},
    };
    for (const Case& c : cases) {
        std::vector<std::filesystem::path> arguments(c.arguments.begin(), c.arguments.end());
        // New for each row, so an option not given shows its default: folder ".", every 1, frames
        // and rings 0.
        live::Options options;
        // Both captures have to begin before the call and be collected after it, because
        // googletest allows one capture of a stream at a time and the next row starts new ones.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = live::ReadCommandLine(arguments, options);
        // The two streams are joined, so a row gives the words expected without saying which
        // stream carries them.
        const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        SCOPED_TRACE(said);
        EXPECT_EQ(status, c.status);
        // An empty expected text is found in any output, so rows with "" put no condition on what
        // is printed.
        EXPECT_NE(said.find(c.said), std::string::npos);
        if (status == -1) {
            EXPECT_EQ(options.folder, c.folder);
            EXPECT_EQ(options.captureFolder, c.capture);
            EXPECT_EQ(options.frames, c.frames);
            EXPECT_EQ(options.every, c.every);
            EXPECT_EQ(options.rings, c.rings);
        }
    }
}

}  // namespace
