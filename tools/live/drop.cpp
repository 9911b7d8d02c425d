/*
 * Carries a dropped source from its arrival until it is ready to import, asking for what it cannot
 * work out. BeginDrop waits in Archive or goes straight to ChooseArchive, which leads to FrameSize
 * or Ready. DropKey and DropCharacter move the state on from there, while DropQuestion and
 * SheetPicture only read it. Everything is kept in the caller's DropState, whose step says what is
 * being asked.
 */
#include "live/drop.h"

#include "art/frame_sources.h"
#include "base/files/narrow_path.h"
#include "base/image/sniff.h"
#include "base/mod/mod_folder.h"
#include "base/text/fold.h"
#include "live/live_seam.h"
#include "preview/text.h"

#include <algorithm>
#include <system_error>

namespace live {

namespace {

namespace fs = std::filesystem;

const base::Rgba Cut{255, 80, 200, 255};
const base::Rgba Words{255, 208, 140, 255};

// A picture file whose default cut (square frames of its shorter side)
// does not fit, decoded; false for a folder, a GIF and what does not read
// (the import says why).
bool SheetToAsk(const fs::path& source, base::Image& sheet)
{
    // With an error_code, a path that cannot be examined gives false instead of throwing.
    std::error_code error;
    if (!fs::is_regular_file(source, error))
        return false;
    std::string why;
    if (!art::ReadPicture(source, sheet, why))
        return false;
    // Only whether the cut succeeds counts here; the frames and the reason are discarded.
    std::vector<base::Image> frames;
    return !art::CutFrames(sheet, {}, frames, why);
}

}  // namespace

DropState BeginDrop(const std::vector<fs::path>& paths, std::string& refused)
{
    DropState drop;
    if (paths.size() != 1) {
        refused = std::to_string(paths.size()) + " files dropped at once: drop one picture, GIF or folder (the"
                                                 " frames of one animation go into one folder, dropped whole)";
        return drop;
    }
    drop.source = paths.front();
    // A path that ends in a separator has an empty filename, so "art/coins/" takes its name,
    // coins, from the parent path.
    drop.shown = base::NarrowName(drop.source.filename().empty() ? drop.source.parent_path().filename()
                                                                   : drop.source.filename());
    const std::string named = ArchiveNamed(drop.source);
    if (named.empty())
        drop.step = DropState::Step::Archive;
    else
        ChooseArchive(drop, named);
    return drop;
}

std::string ArchiveNamed(const fs::path& source)
{
    const fs::path name = source.filename().empty() ? source.parent_path().filename() : source.filename();
    // Both sides are folded and the extension dropped, so "eff_ring.gif" matches EFF_RING, and the
    // archive's own spelling is returned.
    const std::string stem = base::FoldCase(base::NarrowName(name.stem()));
    for (const base::ArchiveInfo& archive : base::Archives())
        if (stem == base::FoldCase(archive.name))
            return archive.name;
    return {};
}

void ChooseArchive(DropState& drop, const std::string& archive)
{
    drop.archive = archive;
    // The picture is decoded during this call. The sheet can be filled even when the step becomes
    // Ready, so go by step, not by the sheet.
    drop.step = SheetToAsk(drop.source, drop.sheet) ? DropState::Step::FrameSize : DropState::Step::Ready;
}

void DropKey(DropState& drop, int code)
{
    if (code == key::Escape) {
        // Clears the source, sheet and typed text along with the step, so nothing carries over to
        // the next drop.
        drop = {};
        return;
    }
    if (drop.step == DropState::Step::Archive && (code == 'R' || code == 'E')) {
        // Index 0 is the ring and 1 the effect, as in DropQuestion; both rely on the order of
        // base::Archives().
        ChooseArchive(drop, base::Archives()[code == 'R' ? 0 : 1].name);
    } else if (drop.step == DropState::Step::FrameSize) {
        art::FrameSize size;
        // Enter is ignored until the text reads as a size. Whether that size divides the sheet is
        // not checked here; SheetPicture's caption tells the user.
        if (code == key::Backspace && !drop.typed.empty())
            drop.typed.pop_back();
        else if (code == key::Enter && art::ParseFrameSize(drop.typed, size))
            drop.step = DropState::Step::Ready;
    }
}

void DropCharacter(DropState& drop, char c)
{
    // A size is digits and an x; the R or E that answered the archive's
    // question comes as a character too, after its key.
    if (drop.step == DropState::Step::FrameSize && ((c >= '0' && c <= '9') || c == 'x' || c == 'X'))
        drop.typed += c;
}

std::string DropQuestion(const DropState& drop)
{
    switch (drop.step) {
    case DropState::Step::Archive:
        return drop.shown + " dropped: R brings it in as the ring's art (" + base::Archives()[0].name +
               "), E as the effect's (" + base::Archives()[1].name + "), Esc leaves it";
    case DropState::Step::FrameSize:
        return drop.shown + " (" + std::to_string(drop.sheet.width) + "x" + std::to_string(drop.sheet.height) +
               ") is no row of square frames: type one frame's size as WxH (now: " +
               (drop.typed.empty() ? "-" : drop.typed) + "), Enter takes the cut shown, Esc leaves it";
    case DropState::Step::None:
    case DropState::Step::Ready: break;
    }
    return {};
}

base::Image SheetPicture(const DropState& drop, int width, int height)
{
    base::Image picture(width, height, {14, 16, 24, 200});
    const base::Image& sheet = drop.sheet;
    // The scale below divides by both dimensions.
    if (sheet.width <= 0 || sheet.height <= 0)
        return picture;
    // The sheet as large as it fits, each of its pixels a block or a dot.
    const int left = 8, top = 20;
    // The smaller ratio keeps the whole sheet inside the margins. In a 400x200 picture, a 768x192
    // sheet gets min(384/768, 176/192) = 0.5 and is shown as 384x96.
    const double fit = std::min(static_cast<double>(width - 2 * left) / sheet.width,
                                static_cast<double>(height - top - 4) / sheet.height);
    art::FrameSize size;
    // Both sizes must be above zero, since the remainders and the frame count divide by them.
    const bool cut = art::ParseFrameSize(drop.typed, size) && size.width > 0 && size.height > 0;
    const int shownWidth = static_cast<int>(sheet.width * fit), shownHeight = static_cast<int>(sheet.height * fit);
    for (int y = 0; y < shownHeight; ++y)
        for (int x = 0; x < shownWidth; ++x) {
            // The min keeps a rounded quotient from reaching past the sheet's last column.
            const int sx = std::min(static_cast<int>(x / fit), sheet.width - 1);
            const int sy = std::min(static_cast<int>(y / fit), sheet.height - 1);
            // A line of the cut on the first shown pixel of each frame's edge.
            const bool edge = cut && ((sx % size.width == 0 && (x == 0 || static_cast<int>((x - 1) / fit) != sx)) ||
                                      (sy % size.height == 0 && (y == 0 || static_cast<int>((y - 1) / fit) != sy)));
            // Blended by alpha below: 0 gives the ground 40, 44, 56 and 255 the pixel's own
            // colour. A red of 200 at alpha 128 becomes (25600 + 5080) / 255 = 120.
            const base::Rgba p = sheet.At(sx, sy);
            // Over a dark ground, as the scene's sky is behind the art.
            picture.At(left + x, top + y) =
                edge ? Cut
                     : base::Rgba{static_cast<uint8_t>((p.r * p.a + 40 * (255 - p.a)) / 255),
                                  static_cast<uint8_t>((p.g * p.a + 44 * (255 - p.a)) / 255),
                                  static_cast<uint8_t>((p.b * p.a + 56 * (255 - p.a)) / 255), 255};
        }
    std::string caption = "the cut: " + (cut ? drop.typed : std::string("type WxH"));
    // A remainder in either direction means the size does not fit. For 768x192 cut as 96x96 both
    // are 0, and the caption counts 8 * 2 = 16 frames.
    if (cut && (sheet.width % size.width || sheet.height % size.height))
        caption += " does not fit " + std::to_string(sheet.width) + "x" + std::to_string(sheet.height);
    else if (cut)
        caption += ", " + std::to_string(sheet.width / size.width * (sheet.height / size.height)) + " frames";
    preview::DrawText(picture, left, 6, caption, Words);
    return picture;
}

}  // namespace live
