/*
 * Puts the window's messages into words and draws them as separate pictures. A failed start goes
 * through ProblemLines and then ProblemPicture, a frame's state through StatusText and then
 * StatusPicture, and notes straight to NotesPicture. All three pictures break their text with
 * WrapToWidth, so a width in pixels decides where a line ends. No state is kept here between
 * calls.
 */
#include "live/overlay.h"

#include "preview/render.h"
#include "preview/text.h"

#include <algorithm>
#include <cstdio>

namespace live {

namespace {

const base::Rgba Ink{236, 238, 244};
const base::Rgba Warm{255, 176, 120};
const base::Rgba Dim{170, 176, 190};
const base::Rgba Good{150, 220, 150};

constexpr int Padding = 8;
constexpr int LineStep = 12;

}  // namespace

// Session::BreakOff fills in only the module's name and failure and may take the first line of the
// result, so a null report must stay allowed and a failure must add a line.
std::vector<std::string> ProblemLines(const StartProblems& problems)
{
    std::vector<std::string> lines;
    if (problems.report) {
        for (const base::Problem& diagnostic : problems.report->diagnostics)
            if (diagnostic.severity == base::Severity::Error)
                lines.push_back(base::FormatProblem(problems.folderShown, diagnostic));
    }
    if (!problems.startupReport.empty())
        lines.push_back(problems.startupReport);
    if (!problems.moduleFailure.empty())
        lines.push_back("The module " + problems.moduleName + " " + problems.moduleFailure +
                        ": fix the module's build and save it again.");
    return lines;
}

// Each pass takes at least one character off `rest`, so the loop ends even at a width narrower
// than one letter. An empty line gives no output line at all.
std::vector<std::string> WrapToWidth(const std::vector<std::string>& lines, int width)
{
    std::vector<std::string> wrapped;
    for (const std::string& line : lines) {
        std::string rest = line;
        std::string indent;
        while (!rest.empty()) {
            const std::string candidate = indent + rest;
            if (preview::TextWidth(candidate) <= width) {
                wrapped.push_back(candidate);
                break;
            }
            // The longest start that fits, cut at a blank when there is one.
            size_t fit = 1;
            while (fit < rest.size() && preview::TextWidth(indent + rest.substr(0, fit + 1)) <= width)
                ++fit;
            // The search includes the character just after those that fit, so a word ending
            // exactly at the edge stays whole: with "ab cd" and fit 2, the blank at 2 gives "ab"
            // and then "cd". Without a usable blank the word itself is cut at `fit`.
            size_t cut = rest.rfind(' ', fit);
            if (cut == std::string::npos || cut == 0)
                cut = fit;
            wrapped.push_back(indent + rest.substr(0, cut));
            rest = rest.substr(cut);
            while (!rest.empty() && rest.front() == ' ')
                rest.erase(rest.begin());
            indent = "    ";
        }
    }
    return wrapped;
}

std::string ProblemTitle(bool lastGoodKept)
{
    return lastGoodKept ? "The files as saved do not start: the last good scene stays."
                        : "The files as saved do not start, and none have yet: the scene as it starts is shown.";
}

base::Image ProblemPicture(const std::vector<std::string>& problems, int width, bool lastGoodKept)
{
    const std::vector<std::string> lines = WrapToWidth(problems, width - 2 * Padding);
    // The extra line is the title's and the 4 is the gap under it. Three lines give 16 + 48 + 4 =
    // 68: their text starts at 24, ends at 60, and 8 pixels of padding remain.
    const int height = 2 * Padding + LineStep * (static_cast<int>(lines.size()) + 1) + 4;
    base::Image picture(width, height, {40, 14, 14, 220});
    preview::DrawText(picture, Padding, Padding, ProblemTitle(lastGoodKept), Warm);
    int y = Padding + LineStep + 4;
    for (const std::string& line : lines) {
        preview::DrawText(picture, Padding, y, line, Ink);
        y += LineStep;
    }
    return picture;
}

std::string StatusText(const StatusInfo& status)
{
    std::string text = "frame " + std::to_string(status.hostFrame);
    if (status.paused)
        text += " (paused)";
    text += "   ring " + (status.ringTexture.empty() ? std::string("-") : status.ringTexture);
    text += "   effect " + (status.effectTexture.empty() ? std::string("-") : status.effectTexture);
    if (status.effect.playing) {
        char clock[32];
        std::snprintf(clock, sizeof clock, " (playing, clock %.1f)", status.effect.clock);
        text += clock;
    } else {
        text += " (retired, again in " + std::to_string(status.effect.restartsIn) + ")";
    }
    text += "   filter " + (status.filter ? preview::FilterName(status.filter) : std::string("-")) +
            (status.windowFilter ? " (the window's choice, F)" : " (the file's)");
    if (status.zoom > 1)
        text += "   zoom " + std::to_string(status.zoom) + "x";
    text += "   reloaded ";
    if (status.reloaded.empty()) {
        text += "-";
    } else {
        for (size_t i = 0; i < status.reloaded.size(); ++i)
            text += (i ? ", " : "") + status.reloaded[i];
    }
    if (status.broken)
        text += "   LAST GOOD SCENE";
    if (status.kept)
        text += "   BEFORE THE LAST CHANGE (B)";
    return text;
}

base::Image StatusPicture(const std::string& text, int width, int height)
{
    base::Image picture(width, height, {22, 24, 30, 255});
    // Only the first wrapped line is drawn, so a longer status loses its end. Empty text wraps to
    // no lines, hence the check before front().
    const std::vector<std::string> lines = WrapToWidth({text}, width - 2 * 6);
    preview::DrawText(picture, 6, (height - preview::TextHeight()) / 2, lines.empty() ? "" : lines.front(), Dim);
    return picture;
}

base::Image NotesPicture(const std::vector<std::string>& lines, int width, int height)
{
    base::Image picture(width, height, {16, 18, 24, 255});
    std::vector<std::pair<std::string, base::Rgba>> shown;
    size_t notShown = 0;  // of `lines`, those without a line of their own
    const size_t room = static_cast<size_t>((height - 4) / LineStep);
    for (size_t i = 0; i < lines.size(); ++i) {
        // rfind at position 0 tests only the start of the note. The colour is chosen before
        // wrapping, so a note's continuation lines keep it.
        const base::Rgba colour = lines[i].rfind("ok", 0) == 0 ? Good : lines[i].rfind("refused:", 0) == 0 ? Warm : Ink;
        const std::vector<std::string> wrapped = WrapToWidth({lines[i]}, width - 12);
        // While more notes follow, one line is held back for the count, and a note that does not
        // fit whole is not begun. With room 3 and five one-line notes, two are shown and the third
        // line says 3 more.
        if (shown.size() + wrapped.size() > room - (i + 1 < lines.size() ? 1 : 0)) {
            notShown = lines.size() - i;
            break;
        }
        for (const std::string& line : wrapped)
            shown.push_back({line, colour});
    }
    if (notShown)
        shown.push_back({"... and " + std::to_string(notShown) + " more (fliprings-check says them all)", Dim});
    int y = 3;
    for (const auto& [line, colour] : shown) {
        preview::DrawText(picture, 6, y, line, colour);
        y += LineStep;
    }
    return picture;
}

}  // namespace live
