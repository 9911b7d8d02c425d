// The settings panel of the live window: every setting the module reads,
// its value in effect and where it comes from, as the checker's report of
// the latest start says them ("Settings in effect"), with its meaning in the
// package's own words; which row is selected, a value being typed, the step
// a key or the wheel makes, and the panel's picture over the scene.
#pragma once

#include "base/image/image.h"
#include "check/checker.h"
#include "live/live_seam.h"

#include <optional>
#include <string>
#include <vector>

namespace live {

struct PanelRow {
    check::SettingsFileId file;
    std::string section, key;
    std::string value;    // as it takes effect, in the checker's words ("0.3", "point (0)", "on")
    std::string source;   // "line 12", "default", "default (line 4 ignored)", ...
    std::string meaning;  // the package's comment for it
    check::SettingKind kind = check::SettingKind::Int;
    int framesPresent = 0;  // TextureCount: the frames the archive lists; 0: unknown
};

// A row for each setting of the report, in its order.
std::vector<PanelRow> PanelRows(const check::Report& report);

// The value one step of `direction` (+1 or -1) gives the row: scales and
// colours by 0.05 (colours within 0 to 1, scales not below 0), whole numbers
// by 1 (at least 1; TextureCount at most the frames present), the filter
// and the shadows toggled. Nothing when the step would change nothing, or
// when the value is not read ("-").
std::optional<std::string> SteppedValue(const PanelRow& row, int direction);

struct PanelState {
    bool shown = false;
    int selected = 0;
    bool typing = false;  // a value being typed on the selected row
    std::string typed;
};

// What a key does to the panel: Tab shows or hides it; while a value is
// typed, every key is the typing's (Enter gives the value, Esc cancels,
// Backspace takes a letter back); while it is shown, Up and Down choose a
// row, Left and Right step its value, Enter begins typing. `taken` false:
// the key is not the panel's (the window's own meaning then).
struct PanelKeyResult {
    bool taken = false;
    std::optional<std::string> set;  // the value to give the selected row
};
PanelKeyResult PanelKey(PanelState& state, const std::vector<PanelRow>& rows, int code);
// A character typed (printable ASCII), while a value is typed.
void PanelCharacter(PanelState& state, char c);

// The panel's picture, `width` wide, transparent outside its box, and the
// row at a point of it (-1: none).
base::Image PanelPicture(const std::vector<PanelRow>& rows, const PanelState& state, int width, int height);
int PanelRowAt(const std::vector<PanelRow>& rows, int x, int y);

}  // namespace live
