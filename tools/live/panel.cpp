/*
 * Turns the checker's report into rows of settings, draws them, and turns keys into new values for
 * them. PanelRows builds the rows; PanelKey changes only the PanelState and hands back a value,
 * stepped by SteppedValue or typed through PanelCharacter, for the caller to give the setting.
 * RowTop holds the vertical layout for both PanelPicture and PanelRowAt, so a point is matched to
 * the row drawn there. `selected` is an index into rows that may be rebuilt between keys, so
 * PanelKey clamps it before use.
 */
#include "live/panel.h"

#include "check/text.h"
#include "live/setting_meanings.h"
#include "preview/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace live {

namespace {

const base::Rgba Ink{236, 238, 244};
const base::Rgba Dim{170, 176, 190};
const base::Rgba Head{255, 208, 140};
const base::Rgba Back{14, 16, 24, 165};
const base::Rgba Chosen{58, 72, 120, 220};

constexpr int Padding = 8;
constexpr int LineStep = 12;
// The columns: key, value, source, meaning.
constexpr int KeyX = 18, ValueX = 118, SourceX = 200, MeaningX = 330;

const check::KnownSection* SectionOf(const check::EffectiveSetting& setting)
{
    for (const check::KnownSection& section : check::KnownSections())
        if (section.file == setting.file && section.name == setting.section)
            return &section;
    return nullptr;
}

// Compares with the row before only, so the rows of one section must stand together in the report,
// or its heading is drawn again.
bool StartsGroup(const std::vector<PanelRow>& rows, size_t i)
{
    return i == 0 || rows[i].file != rows[i - 1].file || rows[i].section != rows[i - 1].section;
}

// The top of each row, and of its group's heading when it starts one.
int RowTop(const std::vector<PanelRow>& rows, size_t index)
{
    // Each row adds a line, each group a heading line, and groups after the first a further 4.
    // With two rows in one group and one in the next, the rows lie at 36, 48 and 76, and the
    // second heading at 64.
    int y = Padding + LineStep + 4;  // under the title
    for (size_t i = 0; i <= index && i < rows.size(); ++i) {
        if (StartsGroup(rows, i))
            y += LineStep + (i ? 4 : 0);
        if (i < index)
            y += LineStep;
    }
    return y;
}

// The number the checker's words of a value hold: "0.3", "16", "point (0)".
double NumberIn(const std::string& value, double fallback)
{
    // For "point (0)" the reading starts after the bracket and strtod stops at the closing one,
    // giving 0. Text without a number leaves `end` at the start and gives the fallback.
    const size_t open = value.find('(');
    const std::string number = open == std::string::npos ? value : value.substr(open + 1);
    char* end = nullptr;
    const double read = std::strtod(number.c_str(), &end);
    return end == number.c_str() ? fallback : read;
}

std::string Hundredths(double value)
{
    return check::FloatText(static_cast<float>(std::round(value * 100) / 100));
}

// Cut to `width` pixels, "..." at the end when cut.
std::string Fitted(const std::string& text, int width)
{
    if (preview::TextWidth(text) <= width)
        return text;
    std::string cut = text;
    while (!cut.empty() && preview::TextWidth(cut + "...") > width)
        cut.pop_back();
    return cut + "...";
}

void Fill(base::Image& image, int top, int height, base::Rgba colour)
{
    // The colour replaces what is there, alpha included, so a row must be filled before its text
    // is drawn.
    for (int y = std::max(top, 0); y < std::min(top + height, image.height); ++y)
        for (int x = 0; x < image.width; ++x)
            image.At(x, y) = colour;
}

}  // namespace

std::vector<PanelRow> PanelRows(const check::Report& report)
{
    std::vector<PanelRow> rows;
    for (const check::EffectiveSetting& setting : report.settings) {
        PanelRow row{setting.file, setting.section, setting.key, setting.value, setting.source,
                     MeaningOf(setting.file, setting.section, setting.key)};
        // A section or key that the checker's table does not list keeps the row's defaults: an Int
        // with no known number of frames.
        if (const check::KnownSection* section = SectionOf(setting)) {
            for (const check::KnownSetting& known : section->settings)
                if (known.key == setting.key)
                    row.kind = known.kind;
            if (section->archive && setting.key == "TextureCount")
                if (const auto found = report.art.archives.find(section->archive); found != report.art.archives.end())
                    row.framesPresent = found->second.textures;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<std::string> SteppedValue(const PanelRow& row, int direction)
{
    // "-": not read, as start-up stopped before it; the file's line may say
    // anything, so there is no value to step from (one can be typed).
    if (row.value == "-")
        return std::nullopt;
    switch (row.kind) {
    // The row holds words such as "point (0)", but the step gives a bare number. Both directions
    // toggle alike, here and for Bool.
    case check::SettingKind::Filter: return row.value.rfind("linear", 0) == 0 ? "0" : "1";
    case check::SettingKind::Bool: return row.value == "on" ? "false" : "true";
    case check::SettingKind::Int: {
        const long now = std::lround(NumberIn(row.value, 1));
        // With 16 frames present, a step up from 16 gives 17, is held to 16 and counts as no
        // change. A count of 20 comes down to 16 in either direction.
        long next = std::max(1L, now + direction);
        if (row.key == "TextureCount" && row.framesPresent > 0)
            next = std::min<long>(next, row.framesPresent);
        if (next == now)
            return std::nullopt;
        return std::to_string(next);
    }
    case check::SettingKind::Float: {
        const double now = NumberIn(row.value, 1);
        double next = std::max(0.0, now + 0.05 * direction);
        if (row.key.rfind("Color", 0) == 0)
            next = std::min(next, 1.0);
        // Compared as the rounded text that is handed back: a Color at 1 steps to 1.05, is held to
        // 1 and gives nothing.
        if (Hundredths(next) == Hundredths(now))
            return std::nullopt;
        return Hundredths(next);
    }
    }
    return std::nullopt;
}

base::Image PanelPicture(const std::vector<PanelRow>& rows, const PanelState& state, int width, int height)
{
    const int bottom = rows.empty() ? RowTop(rows, 0) : RowTop(rows, rows.size() - 1) + LineStep;
    base::Image picture(width, std::min(height, bottom + Padding), Back);
    preview::DrawText(picture, Padding, Padding,
                      "Settings (Tab hides): Up/Down choose, Left/Right or the wheel change, Enter types a value,"
                      " Ctrl+Z undo, Ctrl+Y redo, B before",
                      Head);
    for (size_t i = 0; i < rows.size(); ++i) {
        const PanelRow& row = rows[i];
        const int y = RowTop(rows, i);
        if (StartsGroup(rows, i))
            preview::DrawText(picture, Padding, y - LineStep,
                              check::SettingsFileName(row.file) + " [" + row.section + "]", Head);
        const bool chosen = static_cast<int>(i) == state.selected;
        if (chosen)
            Fill(picture, y - 2, LineStep, Chosen);
        preview::DrawText(picture, KeyX, y, row.key, Ink);
        const std::string value = chosen && state.typing ? "> " + state.typed + "_" : row.value;
        preview::DrawText(picture, ValueX, y, Fitted(value, SourceX - ValueX - 6), chosen && state.typing ? Head : Ink);
        preview::DrawText(picture, SourceX, y, Fitted(row.source, MeaningX - SourceX - 6), Dim);
        preview::DrawText(picture, MeaningX, y, Fitted(row.meaning, width - MeaningX - Padding), Dim);
    }
    return picture;
}

PanelKeyResult PanelKey(PanelState& state, const std::vector<PanelRow>& rows, int code)
{
    PanelKeyResult result;
    if (code == key::Tab) {
        // Tab is tested before typing, so it also works while a value is typed, and drops that
        // value.
        state.shown = !state.shown;
        state.typing = false;
        result.taken = true;
        return result;
    }
    if (state.typing) {
        // Every key is the typing's until Enter or Esc.
        result.taken = true;
        if (code == key::Enter) {
            state.typing = false;
            result.set = state.typed;
        } else if (code == key::Escape) {
            state.typing = false;
        } else if (code == key::Backspace && !state.typed.empty()) {
            state.typed.pop_back();
        }
        return result;
    }
    if (!state.shown || rows.empty())
        return result;
    // The rows are known not to be empty here, which clamp needs: its upper bound must not lie
    // below 0.
    state.selected = std::clamp(state.selected, 0, static_cast<int>(rows.size()) - 1);
    switch (code) {
    case key::Up: state.selected = std::max(0, state.selected - 1); break;
    case key::Down: state.selected = std::min(static_cast<int>(rows.size()) - 1, state.selected + 1); break;
    case key::Left:
    // The key is taken even when the step gives nothing, so the window does not act on an arrow at
    // the end of a range.
    case key::Right: result.set = SteppedValue(rows[static_cast<size_t>(state.selected)], code == key::Right ? 1 : -1); break;
    case key::Enter:
        state.typing = true;
        state.typed.clear();
        break;
    default: return result;
    }
    result.taken = true;
    return result;
}

void PanelCharacter(PanelState& state, char c)
{
    // Control characters are dropped; PanelKey handles Enter, Esc and Backspace by key code.
    if (state.typing && c >= ' ' && c <= '~')
        state.typed += c;
}

int PanelRowAt(const std::vector<PanelRow>& rows, int x, int y)
{
    if (x < 0)
        return -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The band starts 2 pixels above the text, as PanelPicture fills it, so the two must
        // change together. A point on a heading gives -1.
        const int top = RowTop(rows, i) - 2;
        if (y >= top && y < top + LineStep)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace live
