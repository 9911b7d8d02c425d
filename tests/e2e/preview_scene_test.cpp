// The preview's scene with the loaded module: the picture's key pixels (a
// sprite where each ring is, none where the host said a ring is out of
// sight, shadows shrinking with height, the colour and filter settings
// showing) and the strips, for a mod folder's settings and textures.
#include "base/image/png.h"
#include "preview/picture.h"
#include "preview/scene.h"
#include "sim/loader/module.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using base::Image;
using preview::Picture;
using preview::RingSlot;
using base::Rgba;

// An optional left unset means the file is not written at all, which is a different case from an
// empty file, so Preview({}) plays a folder with neither ini file in it.
struct Settings {
    std::optional<std::string> config;  // config.ini
    std::optional<std::string> sprite;  // system/sprite.ini
};

// A mod folder, the scene played with it, and its picture.
struct Preview {
    // The order of the members is the order of the work: the folder is filled, the run is played
    // from it, and the picture is composed from both.
    testbed::ModFolder folder;
    preview::SceneRun run;
    // Optional because Compose reads folder and run, so the picture can only be made once the
    // constructor's body has filled those two.
    std::optional<Picture> picture;

    // Whatever is to be in the folder has to be there before PlayScene runs. The extra step comes
    // after the ini files, so it may add to them or replace them; left out, it is an empty
    // function, which tests false and is skipped.
    explicit Preview(const Settings& settings, const std::function<void(const testbed::ModFolder&)>& extra = {})
    {
        if (settings.config)
            folder.Write("config.ini", *settings.config);
        if (settings.sprite)
            folder.Write("system/sprite.ini", *settings.sprite);
        if (extra)
            extra(folder);
        run = preview::PlayScene(folder.ToolPath(), sim::Module::ShippedName());
        picture = Compose(run.pictureEvents);
    }

    // The picture of the same run with only `events` in the scene.
    Picture Compose(const std::vector<sim::HostEvent>& events) const
    {
        // ComposePicture takes a whole run, so a copy is made and only its scene events are
        // replaced. The strips, report and notes stay the same, and two pictures composed from one
        // run differ by their events alone.
        preview::SceneRun copy = run;
        copy.pictureEvents = events;
        preview::TextureBank textures(folder.ToolPath(), run.archives);
        return preview::ComposePicture(copy, textures, "test");
    }
    // With no events the scene holds no rings, effects or shadows, so a pixel that differs from
    // this picture was put there by an event.
    Picture Backdrop() const { return Compose({}); }
    Picture OnlyShadows() const
    {
        std::vector<sim::HostEvent> shadows;
        for (const sim::HostEvent& event : run.pictureEvents)
            if (event.call == sim::HostCall::DrawShadow)
                shadows.push_back(event);
        return Compose(shadows);
    }
};

// The square around where `point` lands, reaching `reach` times a default
// sprite's half width (8 x 0.3 units) to each side.
struct Square {
    // The right and bottom edges are exclusive, as the loops over a square stop before them.
    int left, top, right, bottom;
};
// The camera gives a place within the scene, and the scene's own corner is added to get a place in
// the whole picture. The point must project in front of the camera, as the half width is divided
// by its depth.
Square Around(const Picture& picture, sim::Vec3 point, float reach)
{
    float x, y, depth;
    EXPECT_TRUE(picture.camera.Project(point, x, y, depth));
    // A length shrinks with its distance: at reach 1 the half width is 2.4 units, so a focal
    // length of 600 and a depth of 60 would give 24 pixels.
    const float half = reach * 8 * 0.3f * picture.camera.Focal() / depth;
    x += picture.sceneLeft;
    y += picture.sceneTop;
    return {static_cast<int>(x - half), static_cast<int>(y - half), static_cast<int>(std::ceil(x + half)),
            static_cast<int>(std::ceil(y + half))};
}

// The pixels of `square` that differ from the backdrop.
std::vector<Rgba> Changed(const Picture& picture, const Picture& backdrop, Square square)
{
    // Both pictures are read at the same coordinates, so they must share one layout, as pictures
    // from the same run do. The colours kept are those of the picture, not of the backdrop.
    std::vector<Rgba> changed;
    for (int y = square.top; y < square.bottom; ++y)
        for (int x = square.left; x < square.right; ++x)
            if (!(picture.image.At(x, y) == backdrop.image.At(x, y)))
                changed.push_back(picture.image.At(x, y));
    return changed;
}

TEST(PreviewScene, ASpriteWhereEachRingIsAndNoneWhereTheHostSaidNo)
{
    const Preview preview({});
    const Picture backdrop = preview.Backdrop();
    EXPECT_TRUE(preview.run.startupReport.empty()) << preview.run.startupReport;
    // The message after << is evaluated only when the expectation fails, so front() is called only
    // when there is a note to show.
    EXPECT_TRUE(preview.run.notes.empty()) << preview.run.notes.front();
    for (const RingSlot& slot : preview::SceneSlots()) {
        SCOPED_TRACE(slot.position.x);
        // A reach of 0.8 stays inside a default sprite, so the count is of the sprite's own middle
        // and not of its surroundings.
        const size_t changed = Changed(*preview.picture, backdrop, Around(*preview.picture, slot.position, 0.8f)).size();
        switch (slot.kind) {
        case RingSlot::Kind::Ring: EXPECT_GT(changed, 100u); break;
        case RingSlot::Kind::Collected: EXPECT_GT(changed, 20u); break;
        case RingSlot::Kind::Hidden:
            // The hidden ring is searched for in a wider square, so that a sprite drawn a little
            // out of place would be caught too.
            EXPECT_EQ(Changed(*preview.picture, backdrop, Around(*preview.picture, slot.position, 1.5f)).size(), 0u);
            break;
        }
    }
}

// The darkened run of the picture row through the shadow's centre, on a
// picture of the shadows alone.
int ShadowWidth(const Picture& shadows, const Picture& backdrop, sim::Vec3 ring)
{
    // The shadow is looked for straight below the ring: same x and z, with the height replaced by
    // one just above the floor.
    float x, y, depth;
    EXPECT_TRUE(shadows.camera.Project({ring.x, preview::FloorY + 0.2f, ring.z}, x, y, depth));
    const int row = static_cast<int>(y) + shadows.sceneTop, centre = static_cast<int>(x) + shadows.sceneLeft;
    // Only green is compared, and it must be strictly lower, so a pixel equal to the backdrop ends
    // the run.
    auto darker = [&](int at) { return shadows.image.At(at, row).g < backdrop.image.At(at, row).g; };
    if (!darker(centre))
        return 0;
    // Both ends start on the dark centre and move outwards while the next pixel is dark. They are
    // inclusive: ends at 97 and 103 make a width of 7, and a lone dark centre makes 1. Zero is
    // left to mean no shadow.
    int left = centre, right = centre;
    while (darker(left - 1))
        --left;
    while (darker(right + 1))
        ++right;
    return right - left + 1;
}

// The widths are compared with each other and not with fixed numbers, so the same check holds for
// both shadow scales.
TEST(PreviewScene, ShadowsShrinkWithHeightAndNoneUnderTheHiddenRing)
{
    for (const char* shadowScale : {"0.5", "1"}) {
        SCOPED_TRACE(shadowScale);
        const Preview preview({std::nullopt, std::string("[Object]\nShadowScale=") + shadowScale + "\n"});
        const Picture backdrop = preview.Backdrop(), shadows = preview.OnlyShadows();
        std::vector<int> widths;
        for (const RingSlot& slot : preview::SceneSlots()) {
            if (slot.kind == RingSlot::Kind::Hidden) {
                EXPECT_EQ(ShadowWidth(shadows, backdrop, slot.position), 0);
            } else if (slot.kind == RingSlot::Kind::Ring)
                widths.push_back(ShadowWidth(shadows, backdrop, slot.position));
        }
        // The slots rise from left to right.
        ASSERT_EQ(widths.size(), 6u);
        // As each width must be smaller than the one before, a last width above zero means that
        // all six rings have a shadow.
        EXPECT_GT(widths.back(), 0);
        for (size_t i = 1; i < widths.size(); ++i)
            EXPECT_LT(widths[i], widths[i - 1]) << "ring " << i;
    }
    // With shadows switched off, the picture of the shadows alone must equal the empty scene in
    // every pixel, not just under the rings.
    const Preview off({std::string("[Sprite Options]\nrendershadow=false\n"), std::nullopt});
    EXPECT_EQ(off.OnlyShadows().image.pixels, off.Backdrop().image.pixels);
}

TEST(PreviewScene, AColourSettingTintsTheRings)
{
    // With red and green at zero only blue is left of a sprite's colour, so a single changed pixel
    // with some red or green in it fails the blue run.
    const Preview plain({}), blue({std::nullopt, std::string("[Object]\nColorR=0\nColorG=0\n")});
    for (const Preview* preview : {&plain, &blue}) {
        // Against the shadows alone, so that only the sprites count.
        const Picture backdrop = preview->OnlyShadows();
        int red = 0, any = 0;
        for (const RingSlot& slot : preview::SceneSlots())
            if (slot.kind == RingSlot::Kind::Ring)
                for (const Rgba& p : Changed(*preview->picture, backdrop, Around(*preview->picture, slot.position, 0.8f))) {
                    ++any;
                    red += p.r > 0 || p.g > 0;
                }
        // Over 600 pixels for six rings is about 100 each. Without this floor the blue run would
        // pass with no sprites drawn, since its count of red would be zero as well.
        EXPECT_GT(any, 600);
        if (preview == &plain)
            EXPECT_GT(red, any * 9 / 10);
        else
            EXPECT_EQ(red, 0);
    }
}

TEST(PreviewScene, PointAndLinearFilteringLookDifferent)
{
    const Preview point({std::string("[Sprite Options]\nfilter=0\n"), std::nullopt});
    const Preview linear({std::string("[Sprite Options]\nfilter=1\n"), std::nullopt});
    const RingSlot& ring = preview::SceneSlots().front();
    // One square serves both pictures, because the filter setting does not move the ring.
    const Square square = Around(*point.picture, ring.position, 1);
    int differ = 0;
    for (int y = square.top; y < square.bottom; ++y)
        for (int x = square.left; x < square.right; ++x)
            differ += !(point.picture->image.At(x, y) == linear.picture->image.At(x, y));
    EXPECT_GT(differ, 100);
}

// The colour must match exactly, so a texel blended with its neighbours does not count. The
// rectangle's edges are cut to whole pixels, and an empty one gives false.
bool HasColour(const Image& image, const preview::ScreenRect& rect, Rgba colour)
{
    for (int y = static_cast<int>(rect.top); y < static_cast<int>(rect.bottom); ++y)
        for (int x = static_cast<int>(rect.left); x < static_cast<int>(rect.right); ++x)
            if (image.At(x, y) == colour)
                return true;
    return false;
}

TEST(PreviewScene, AFoldersRingTextureIsUsedInsteadOfThePlaceholder)
{
    const Rgba magenta{255, 0, 255, 255};
    // This runs inside the constructor, after the settings and before the scene is played, so the
    // module finds the texture in place.
    const Preview preview({}, [&](const testbed::ModFolder& folder) {
        const auto directory = folder.Path() / "textures" / "OBJ_RING";
        std::filesystem::create_directories(directory);
        std::string error;
        ASSERT_TRUE(base::SavePng(directory / "ring0.png", Image(16, 16, magenta), error)) << error;
    });
    const Picture& picture = *preview.picture;
    // Cell i of the picture is paired with cell i of the strip below, so the two lists must be
    // equally long.
    ASSERT_EQ(picture.ringCells.size(), preview.run.ringStrip.size());
    for (size_t i = 0; i < picture.ringCells.size(); ++i) {
        SCOPED_TRACE(i);
        // Two truths are compared, so the check works both ways: cells of texture 0 must show
        // magenta, and cells of the other textures must not.
        EXPECT_EQ(HasColour(picture.image, picture.ringCells[i], magenta),
                  preview.run.ringStrip[i].sprite.sprite.frame.textureIndex == 0);
    }
}

// The strips show what the module drew: with the defaults, each ring frame
// for six host frames, and the effect's frames as the worked run has them.
TEST(PreviewScene, TheStripsHoldTheFramesTheModuleDrew)
{
    // Each list holds one texture index per host frame. By default 4 textures of 6 frames each
    // make a ring cycle of 24; with TextureCount=3 and FrameIncrement=2 it is 3 x 2 = 6.
    struct Case {
        const char* name;
        std::optional<std::string> sprite;
        std::vector<int> ring, effect;  // -1: not drawn
    } cases[] = {
        {"defaults", std::nullopt,
         {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3},
         {0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, -1}},
        {"fast and short", "[Object]\nTextureCount=3\nFrameIncrement=2\n[Effect]\nFrameIncrement=1\n",
         {0, 0, 1, 1, 2, 2},
         {1, 2, 3, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Preview preview({std::nullopt, c.sprite});
        // The texture index is read only from a cell that was drawn; the others become -1, so a
        // blank frame cannot be taken for texture 0.
        auto frames = [](const std::vector<preview::StripCell>& strip) {
            std::vector<int> shown;
            for (const preview::StripCell& cell : strip)
                shown.push_back(cell.drawn ? cell.sprite.sprite.frame.textureIndex : -1);
            return shown;
        };
        EXPECT_EQ(frames(preview.run.ringStrip), c.ring);
        EXPECT_EQ(frames(preview.run.effectStrip), c.effect);
        EXPECT_TRUE(preview.run.effectRetired);
        // The strip has to end on the frame in which the effect retires, with no cells after it.
        EXPECT_TRUE(preview.run.effectStrip.back().retired);
        EXPECT_EQ(preview.run.ringCycle, static_cast<int>(c.ring.size()));
    }
}

// The value "big" is no number, so start-up stops. A picture is composed all the same, and it is
// taller than the scene.
TEST(PreviewScene, AStartUpErrorIsShownAndNothingIsDrawn)
{
    const Preview preview({std::nullopt, std::string("[Object]\nSpriteScale=big\n")});
    EXPECT_NE(preview.run.startupReport.find("invalid stof argument"), std::string::npos) << preview.run.startupReport;
    EXPECT_TRUE(preview.run.pictureEvents.empty());
    EXPECT_TRUE(preview.run.notes.empty());
    EXPECT_GT(preview.picture->image.height, preview::SceneHeight);
}

}  // namespace
