/*
 * Composes the report picture of one scene run. ComposePicture renders the scene on its own
 * canvas, then lays out title, summary, scene, slot labels, two strips of cells and notes from top
 * to bottom on a tall canvas, with y as the running cursor, and crops the result at the end. The
 * drawing helpers take a position, and DrawStrip returns the y where the next part begins. The
 * texture bank is shared by scene and strips, so the notes about it are drawn after both. The
 * camera and sprite rectangles are kept in the Picture, so that callers can find things in the
 * finished image.
 */
#include "preview/picture.h"

#include "preview/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace preview {

namespace {

const base::Rgba Background{28, 30, 36};
const base::Rgba Ink{226, 229, 236};
const base::Rgba Dim{150, 156, 170};
const base::Rgba Gold{246, 202, 72};
const base::Rgba Warning{255, 152, 96};

constexpr int Margin = 16;
constexpr int CellWidth = 38;
constexpr int CellImage = 34;  // the square the sprite is fitted into
// 12 pixels for the host frame's number, the image, and 14 for the texture's number: 60 in all,
// and 68 from row to row.
constexpr int CellHeight = 12 + CellImage + 14;
constexpr int RowStep = CellHeight + 8;
// At the picture's width of 960 a row holds (960 - 32) / 38 = 24 cells, so this is four full rows
// and bounds the height of a strip.
constexpr int MaxCellsShown = 96;

std::string Number(float value)
{
    // %g drops trailing zeros and keeps six significant digits, so 0.3f prints as 0.3 and 1.0f as
    // 1.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void FillRect(base::Image& image, int x, int y, int width, int height, base::Rgba colour)
{
    // Clipped to the image on all four sides, so a rectangle partly or wholly outside is fine.
    for (int py = std::max(y, 0); py < std::min(y + height, image.height); ++py)
        for (int px = std::max(x, 0); px < std::min(x + width, image.width); ++px)
            image.At(px, py) = colour;
}

void Blit(base::Image& target, const base::Image& source, int left, int top)
{
    // A plain copy, alpha included, without blending; pixels that fall outside the target are
    // skipped.
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            if (target.Contains(left + x, top + y))
                target.At(left + x, top + y) = source.At(x, y);
}

void CentredText(base::Image& image, int centreX, int y, const std::string& text, base::Rgba colour)
{
    DrawText(image, centreX - TextWidth(text) / 2, y, text, colour);
}

// What one sprite kind looks like to the host: "size 16, scale 0.3, colour a r g b 1 1 1 1".
std::string Looks(const StripCell* cell)
{
    if (cell == nullptr)
        return "not drawn";
    const sim::HostEvent& draw = cell->sprite;
    std::string text = "size " + std::to_string(draw.sprite.frame.width) + ", scale " +
                       Number(draw.sprite.record.scaleX);
    // The colour is named only when the module set a material; the four values are printed in the
    // order they are held, labelled argb.
    if (draw.state.materialSet)
        text += ", colour argb " + Number(draw.state.material[0]) + " " + Number(draw.state.material[1]) + " " +
                Number(draw.state.material[2]) + " " + Number(draw.state.material[3]);
    return text;
}

// Points into `strip`, so the result is good only while that vector is unchanged; null when no
// cell was drawn.
const StripCell* FirstDrawn(const std::vector<StripCell>& strip)
{
    for (const StripCell& cell : strip)
        if (cell.drawn)
            return &cell;
    return nullptr;
}

// One strip: a title, then rows of cells, each the host frame above the
// sprite as drawn (fitted into the cell, with its filter and colour) and
// its texture frame below. Returns the y below it.
int DrawStrip(base::Image& image, int top, const std::string& title, const std::vector<StripCell>& cells,
              TextureBank& textures, std::vector<ScreenRect>& placed)
{
    DrawText(image, Margin, top, title, Gold);
    top += 16;
    // At least one cell a row, since perRow is a divisor below.
    const int perRow = std::max(1, (image.width - 2 * Margin) / CellWidth);
    const int shown = std::min<int>(static_cast<int>(cells.size()), MaxCellsShown);
    for (int i = 0; i < shown; ++i) {
        const StripCell& cell = cells[static_cast<size_t>(i)];
        const int x = Margin + (i % perRow) * CellWidth;
        const int y = top + (i / perRow) * RowStep;
        // The image box starts 17 left of this, at x + 1, and ends at x + 34, which leaves a gap
        // before the next cell at x + 38.
        const int centre = x + CellWidth / 2 - 1;
        CentredText(image, centre, y, std::to_string(cell.hostFrame), Dim);
        const int boxX = centre - CellImage / 2, boxY = y + 12;
        // A checkerboard of 4-pixel squares, so that the see-through parts of a sprite can be told
        // from its dark ones. These writes are not clipped here: the caller's canvas must have
        // room for the whole strip.
        for (int py = 0; py < CellImage; ++py)
            for (int px = 0; px < CellImage; ++px)
                image.At(boxX + px, boxY + py) =
                    ((px / 4 + py / 4) & 1) ? base::Rgba{54, 58, 68} : base::Rgba{44, 47, 56};
        if (cell.drawn) {
            const sim::SpriteFrameView& frame = cell.sprite.sprite.frame;
            const sim::SpriteRecordView& record = cell.sprite.sprite.record;
            const float w = frame.width * record.scaleX, h = frame.height * record.scaleY;
            // A negative scale mirrors the sprite, so the size is taken without its sign, while w
            // and h keep theirs for the rectangle.
            const float largest = std::max(std::fabs(w), std::fabs(h));
            if (largest > 0 && std::isfinite(largest)) {
                // Fits the longer side into 32 pixels, one pixel clear of the box on each side,
                // and keeps the proportions. A 16 by 16 frame at scale 0.3 is 4.8 units, so k is
                // 6.67 and the sprite fills 32 by 32. Its real size on screen is thus not seen
                // here, only in the scene.
                const float k = (CellImage - 2) / largest;
                const float cx = boxX + CellImage / 2.0f, cy = boxY + CellImage / 2.0f;
                const ScreenRect rect{cx - w * k / 2, cy - h * k / 2, cx + w * k / 2, cy + h * k / 2};
                const DrawItem sprite = DrawItemOf(cell.sprite);
                const base::Image& texture =
                    textures.Texture(sprite.textureList, sprite.textureName, sprite.textureIndex);
                DrawTexturedRect(image, rect, sprite, texture);
                // Cells without a fitted sprite add no rectangle, so positions in `placed` need
                // not match positions in `cells`.
                placed.push_back(rect);
            }
            CentredText(image, centre, boxY + CellImage + 3, "#" + std::to_string(frame.textureIndex), Ink);
        } else if (cell.retired) {
            CentredText(image, centre, boxY + CellImage / 2 - 4, "end", Warning);
            CentredText(image, centre, boxY + CellImage + 3, "state 3", Dim);
        } else {
            CentredText(image, centre, boxY + CellImage / 2 - 4, "-", Dim);
        }
    }
    // Rounded up: 25 cells at 24 a row take (25 + 23) / 24 = 2 rows, and no cells take 0.
    const int rows = (shown + perRow - 1) / perRow;
    int bottom = top + rows * RowStep - 4;
    if (shown < static_cast<int>(cells.size())) {
        DrawText(image, Margin, bottom, "(the first " + std::to_string(shown) + " of " + std::to_string(cells.size()) +
                                            " are shown)",
                 Dim);
        bottom += 14;
    }
    return bottom + 8;
}

std::string SlotLabel(const RingSlot& slot)
{
    switch (slot.kind) {
    case RingSlot::Kind::Hidden: return "not visible";
    case RingSlot::Kind::Collected: return "collected";
    case RingSlot::Kind::Ring: break;
    }
    return "height " + Number(slot.position.y - FloorY);
}

std::vector<std::string> Footnotes(const SceneRun& run, TextureBank& textures)
{
    std::vector<std::string> lines;
    for (const Archive& archive : run.archives) {
        // An archive that the bank has no entry for gets no line.
        const auto use = textures.Uses().find(archive.name);
        if (use == textures.Uses().end())
            continue;
        const std::string folder = "textures/" + archive.name;
        if (use->second.placeholders == 0)
            lines.push_back(archive.name + ": " + std::to_string(use->second.fromFolder) + " textures from " + folder);
        else if (use->second.fromFolder == 0)
            lines.push_back(archive.name + ": numbered placeholders (no texture of " + folder + " could be used)");
        else
            lines.push_back(archive.name + ": " + std::to_string(use->second.fromFolder) + " textures from " + folder +
                            ", " + std::to_string(use->second.placeholders) + " placeholders for the missing ones");
    }
    return lines;
}

}  // namespace

Camera SceneCamera(int width, int height)
{
    // The eye stands 112 in front of the target and 24 above it. At width 960 the focal length is
    // 1104 pixels, so a unit near the target, about 114.5 away, covers some 9.6 pixels.
    return Camera({0, 40, 112}, {0, 16, 0}, width * 1.15f, width / 2.0f, height / 2.0f);
}

bool Picture::Locate(sim::Vec3 point, float& x, float& y) const
{
    float depth;
    // On false x and y are left as they were. True means in front of the camera, not inside the
    // scene's area: a point far to the side still gets a position.
    if (!camera.Project(point, x, y, depth))
        return false;
    x += sceneLeft;
    y += sceneTop;
    return true;
}

base::Image SceneBackdrop(const Camera& camera)
{
    base::Image scene(SceneWidth, SceneHeight);
    // The floor reaches 70 to either side and runs from z 60 near the camera to z -40 behind the
    // rings.
    DrawBackdrop(scene, camera, FloorY, 70, 60, -40);
    return scene;
}

void DrawSceneOverlay(base::Image& scene, const SceneRun& run, int hostFrame)
{
    DrawText(scene, 10, 8, "host frame " + std::to_string(hostFrame), Ink);
    if (!run.startupReport.empty()) {
        // Drawn after the scene, so the panel covers what was rendered there; it spans x 40 to 920
        // and y 150 to 220, and the three lines below are placed to fit in it.
        FillRect(scene, 40, 150, SceneWidth - 80, 70, {60, 20, 20});
        DrawText(scene, 60, 162, "The module stopped at start-up:", Warning, 2);
        DrawText(scene, 60, 192, run.startupReport, Ink);
        DrawText(scene, 60, 206, "It redirects nothing: the game would draw its own rings.", Dim);
    }
}

Picture ComposePicture(const SceneRun& run, TextureBank& textures, const std::string& folderShown)
{
    const int width = SceneWidth;
    // The image stays empty until the crop at the end; sceneLeft and sceneTop are set once the
    // header's height is known.
    Picture picture{base::Image(), 0, 0, SceneWidth, SceneHeight, SceneCamera(SceneWidth, SceneHeight), {}, {}};

    // The scene first, on its own canvas.
    base::Image scene = SceneBackdrop(picture.camera);
    // The sprites go over the backdrop and the overlay over both, so this order matters.
    Rasterise(scene, picture.camera, DrawListOf(run.pictureEvents), textures);
    DrawSceneOverlay(scene, run, run.pictureFrame);

    // The strips and notes on the full picture, laid out from the top.
    const std::string ringTitle = "Ring: the frame shown in each host frame of one cycle (" +
                                  std::to_string(run.ringCycleWanted) + " host frames = TextureCount " +
                                  std::to_string(run.ringTextureCount) + " x FrameIncrement " +
                                  std::to_string(run.ringFrameIncrement) + ")";
    const std::string effectTitle =
        run.effectRetired ? "Collect effect: the frame drawn at each call, until it retires (" +
                                std::to_string(run.effectStrip.size()) + " calls)"
                          : "Collect effect: the frame drawn at each call; it had not retired after " +
                                std::to_string(run.effectStrip.size()) + " calls";

    // Height: measured by drawing once on a tall canvas, then cropped.
    base::Image tall(width, 4000, Background);
    int y = 10;
    DrawText(tall, Margin, y, "fliprings preview", Gold, 2);
    DrawText(tall, Margin + TextWidth("fliprings preview", 2) + 14, y + 7, folderShown, Dim);
    y += 26;
    // Either may be null when nothing in its strip was drawn; the summary then shows "-" for the
    // filter and "not drawn" for the looks.
    const StripCell* ring = FirstDrawn(run.ringStrip);
    const StripCell* effect = FirstDrawn(run.effectStrip);
    std::string summary = "filter " + (ring ? FilterName(ring->sprite.state.filter[0]) : std::string("-")) +
                          "   shadows " +
                          (std::any_of(run.pictureEvents.begin(), run.pictureEvents.end(),
                                       [](const sim::HostEvent& e) { return e.call == sim::HostCall::DrawShadow; })
                               ? "on"
                               : "off") +
                          "   ring: " + Looks(ring) + "   effect: " + Looks(effect);
    DrawText(tall, Margin, y, summary, Ink);
    y += 18;

    picture.sceneLeft = 0;
    // 10 + 26 + 18 = 54 here. Locate adds this offset, so it must be the same place that Blit
    // gets.
    picture.sceneTop = y;
    Blit(tall, scene, 0, y);
    y += SceneHeight;

    // Under the scene, what each place of the row holds.
    FillRect(tall, 0, y, width, 20, {38, 41, 49});
    for (const RingSlot& slot : SceneSlots()) {
        float x, sy, depth;
        // Projects the point on the floor under the slot, so labels line up with the rings
        // whatever their height; just x is used. The scene starts at picture x 0, so no offset is
        // added.
        if (picture.camera.Project({slot.position.x, FloorY, slot.position.z}, x, sy, depth))
            CentredText(tall, static_cast<int>(x), y + 6, SlotLabel(slot),
                        slot.kind == RingSlot::Kind::Ring ? Ink : Gold);
    }
    y += 30;

    // The strips come before the footnotes, which report the textures used so far, including those
    // fetched here.
    y = DrawStrip(tall, y, ringTitle, run.ringStrip, textures, picture.ringCells);
    y = DrawStrip(tall, y, effectTitle, run.effectStrip, textures, picture.effectCells);
    DrawText(tall, Margin, y, "In each cell: the host frame above, the texture frame below.", Dim);
    y += 16;
    for (const std::string& line : Footnotes(run, textures)) {
        DrawText(tall, Margin, y, line, Dim);
        y += 13;
    }
    for (const std::string& line : textures.Problems()) {
        DrawText(tall, Margin, y, line, Warning);
        y += 13;
    }
    for (const std::string& line : run.notes) {
        DrawText(tall, Margin, y, line, Warning);
        y += 13;
    }
    y += 8;

    // The rows used, at most the tall canvas's 4000; notes that run past that are cut off.
    picture.image = base::Image(width, std::min(y, tall.height));
    // Both images have the same width, so the top rows are simply the first pixels of the tall
    // canvas.
    std::copy(tall.pixels.begin(), tall.pixels.begin() + static_cast<long>(picture.image.pixels.size()),
              picture.image.pixels.begin());
    return picture;
}

}  // namespace preview
