// The preview's renderer on hand-made host events: where a sprite lands,
// how the filter, the colour and the frame's texture coordinates show, and
// the shadow's size.
#include "base/image/png.h"
#include "preview/render.h"
#include "preview/textures.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

namespace {

using base::Image;
using base::Rgba;

uint32_t Address(const void* pointer)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

constexpr Rgba Black{0, 0, 0, 255};
constexpr Rgba White{255, 255, 255, 255};

// A camera straight in front of the origin: at this distance one world unit
// is one pixel, and the origin is the centre of a 100 x 100 canvas.
preview::Camera FrontCamera()
{
    return preview::Camera({0, 0, 100}, {0, 0, 0}, 100, 50, 50);
}

// One texture list of one texture, "ring0" of "OBJ_RING", whose picture is
// written into a mod folder; and the records a sprite set would hand over.
struct OneTexture {
    testbed::ModFolder folder;
    sim::TextureNameView name{"ring0", 0, 0};
    sim::TextureListView list{&name, 1};
    sim::SpriteFrameView frame{16, 16, 8, 8, 0, 0, 255, 255, 0, 0};

    explicit OneTexture(const Image& texture)
    {
        const auto directory = folder.Path() / "textures" / "OBJ_RING";
        std::filesystem::create_directories(directory);
        std::string error;
        if (!base::SavePng(directory / "ring0.png", texture, error))
            throw std::runtime_error(error);
    }
    preview::TextureBank Bank() const
    {
        return preview::TextureBank(folder.ToolPath(), {{Address(&list), "OBJ_RING"}});
    }

    // HostDrawSprite3D of frame 0 at `at`, scale 2 (32 units wide), with
    // both filters `filter` and the host's own colour.
    sim::HostEvent Draw(sim::Vec3 at, uint32_t filter = 1) const
    {
        sim::HostEvent draw;
        draw.call = sim::HostCall::DrawSprite3D;
        draw.state.transform = sim::Matrix::Translation(at.x, at.y, at.z);
        draw.state.filter[0] = draw.state.filter[1] = draw.state.filter[2] = filter;
        draw.state.textureList = Address(&list);
        draw.sprite.record = {0, 0, 0, 2, 2, 0, &list, &frame};
        draw.sprite.frameInTable = true;
        draw.sprite.frame = frame;
        draw.sprite.textureName = "ring0";
        return draw;
    }
};

Image Solid(Rgba colour, int size = 16)
{
    return Image(size, size, colour);
}

// Black and white texels in turn.
Image Checker()
{
    Image image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.At(x, y) = ((x + y) & 1) ? White : Black;
    return image;
}

Image Render(const OneTexture& world, const sim::HostEvent& draw, Rgba background = Black)
{
    Image canvas(100, 100, background);
    preview::TextureBank bank = world.Bank();
    preview::Rasterise(canvas, FrontCamera(), preview::DrawListOf({draw}), bank);
    return canvas;
}

// The box of pixels that differ from `background`: {left, top, right, bottom}, exclusive.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool operator==(const Box&) const = default;
};
Box Covered(const Image& image, Rgba background)
{
    Box box;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!(image.At(x, y) == background)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

std::set<uint32_t> Colours(const Image& image, Box box)
{
    std::set<uint32_t> colours;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const Rgba p = image.At(x, y);
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    return colours;
}

TEST(PreviewSprite, LandsWhereItsTransformPutsItAtTheSizeOfItsFrameAndScales)
{
    const OneTexture world(Solid(White));
    struct Case {
        const char* name;
        sim::Matrix transform;
        float recordScale;
        int16_t size;
        Box expected;
    } cases[] = {
        {"at the origin", sim::Matrix::Translation(0, 0, 0), 2, 16, {34, 34, 66, 66}},
        {"moved right and up", sim::Matrix::Translation(20, 10, 0), 2, 16, {54, 24, 86, 56}},
        {"half the record's scale", sim::Matrix::Translation(0, 0, 0), 1, 16, {42, 42, 58, 58}},
        {"a bigger frame", sim::Matrix::Translation(0, 0, 0), 2, 24, {26, 26, 74, 74}},
        {"the transform's own scale", sim::Matrix::Translation(0, 0, 0) * sim::Matrix::Scaling(0.5f, 0.5f, 0.5f), 2, 16,
         {42, 42, 58, 58}},
        {"twice as far away", sim::Matrix::Translation(0, 0, -100), 2, 16, {42, 42, 58, 58}},
        // Far beyond any int in pixels, yet finite: it covers the picture.
        {"scaled by 1e30", sim::Matrix::Translation(0, 0, 0), 1e30f, 16, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::HostEvent draw = world.Draw({});
        draw.state.transform = c.transform;
        draw.sprite.record.scaleX = draw.sprite.record.scaleY = c.recordScale;
        draw.sprite.frame.width = draw.sprite.frame.height = c.size;
        draw.sprite.frame.centerX = draw.sprite.frame.centerY = static_cast<int16_t>(c.size / 2);
        const Image picture = Render(world, draw);
        EXPECT_EQ(Covered(picture, Black), c.expected);
        EXPECT_EQ(Colours(picture, c.expected), (std::set<uint32_t>{0xFFFFFF}));
    }
}

TEST(PreviewSprite, AFrameOutsideItsTableDrawsNothing)
{
    const OneTexture world(Solid(White));
    sim::HostEvent draw = world.Draw({});
    draw.sprite.frameInTable = false;
    EXPECT_EQ(Covered(Render(world, draw), Black), Box{});
}

// Point sampling shows texels as they are; linear sampling mixes
// neighbours. Which of the two filter states applies depends on whether
// the texture is magnified or shrunk.
TEST(PreviewSprite, PointAndLinearFilteringLookDifferent)
{
    const OneTexture world(Checker());
    struct Case {
        const char* name;
        float scale;  // 2: magnified twice, 0.5: shrunk to half
        uint32_t mag, min;
        bool mixed;  // grey pixels between the black and white texels
    } cases[] = {
        {"magnified, point", 2, 1, 2, false},
        {"magnified, linear", 2, 2, 1, true},
        {"shrunk, point", 0.5f, 2, 1, false},
        {"shrunk, linear", 0.5f, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::HostEvent draw = world.Draw({});
        draw.sprite.record.scaleX = draw.sprite.record.scaleY = c.scale;
        draw.state.filter[0] = c.mag;
        draw.state.filter[1] = c.min;
        const Image picture = Render(world, draw, {255, 0, 0, 255});
        const float half = 8 * c.scale;
        const Box inside{static_cast<int>(50 - half) + 1, static_cast<int>(50 - half) + 1,
                         static_cast<int>(50 + half) - 1, static_cast<int>(50 + half) - 1};
        const std::set<uint32_t> colours = Colours(picture, inside);
        EXPECT_FALSE(colours.count(0xFF0000));  // covered
        const bool mixed = colours.size() > colours.count(0x000000) + colours.count(0xFFFFFF);
        EXPECT_EQ(mixed, c.mixed);
    }
    sim::HostEvent point = world.Draw({}, 1), linear = world.Draw({}, 2);
    EXPECT_NE(Render(world, point).pixels, Render(world, linear).pixels);
}

// The card filters straight texels: half way between an opaque gold texel
// and a clear one, it shows half the gold's alpha of the mean of both
// colours. A clear black texel darkens the edge (a fringe); a clear texel of
// the gold's own colour leaves it gold. Point filtering shows neither.
TEST(PreviewSprite, LinearFilteringMixesTheColourOfClearTexelsInAsTheCardDoes)
{
    constexpr Rgba Gold{172, 172, 98, 255};
    const struct {
        const char* name;
        Rgba clear;
        uint32_t filter;
        Rgba edge;  // over black, next to the seam of the two halves
    } cases[] = {
        {"black clear texels, linear", {0, 0, 0, 0}, 2, {97, 97, 55, 255}},
        {"gold clear texels, linear", {172, 172, 98, 0}, 2, {129, 129, 74, 255}},
        {"black clear texels, point", {0, 0, 0, 0}, 1, Gold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image texture(16, 16, c.clear);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                texture.At(x, y) = Gold;
        const OneTexture world(texture);
        sim::HostEvent draw = world.Draw({}, c.filter);
        // Scale 2: the seam between texels 7 and 8 lies at pixel 50; pixel 49's
        // centre is a quarter texel left of it: 3/4 of texel 7, 1/4 of texel 8.
        const Image picture = Render(world, draw);
        const Rgba seam = picture.At(49, 50);
        EXPECT_NEAR(seam.r, c.edge.r, 3);
        EXPECT_NEAR(seam.g, c.edge.g, 3);
        EXPECT_NEAR(seam.b, c.edge.b, 3);
    }
}

TEST(PreviewSprite, TheMaterialColourTintsTheTexture)
{
    const OneTexture world(Solid(White));
    struct Case {
        const char* name;
        bool set;
        float argb[4];
        Rgba expected;  // over black
    } cases[] = {
        {"the host's own colour", false, {0, 0, 0, 0}, White},
        {"white", true, {1, 1, 1, 1}, White},
        {"orange", true, {1, 1, 0.5f, 0}, {255, 128, 0, 255}},
        {"half transparent", true, {0.5f, 1, 1, 1}, {128, 128, 128, 255}},
        {"beyond the range, held to it", true, {2, -1, 3, 0.25f}, {0, 255, 64, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::HostEvent draw = world.Draw({});
        draw.state.materialSet = c.set;
        std::copy(std::begin(c.argb), std::end(c.argb), draw.state.material);
        EXPECT_EQ(Render(world, draw).At(50, 50), c.expected);
    }
}

TEST(PreviewSprite, TheFramesTextureCoordinatesChooseThePartShown)
{
    Image halves(16, 16, {255, 0, 0, 255});
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            halves.At(x, y) = {0, 0, 255, 255};
    const OneTexture world(halves);
    struct Case {
        const char* name;
        int16_t u0, u1;
        Rgba left, right;  // at the quad's left and right quarter
    } cases[] = {
        {"the whole texture", 0, 255, {255, 0, 0, 255}, {0, 0, 255, 255}},
        {"the left half", 0, 127, {255, 0, 0, 255}, {255, 0, 0, 255}},
        {"mirrored", 255, 0, {0, 0, 255, 255}, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::HostEvent draw = world.Draw({});
        draw.sprite.frame.u0 = c.u0;
        draw.sprite.frame.u1 = c.u1;
        const Image picture = Render(world, draw);
        EXPECT_EQ(picture.At(42, 50), c.left);
        EXPECT_EQ(picture.At(58, 50), c.right);
    }
}

// The shadow from above: darkest in the middle, as wide as its scale says,
// nothing outside it.
TEST(PreviewShadow, IsASoftEllipseAsLargeAsItsScale)
{
    const preview::Camera above({0, 100, 1}, {0, 0, 0}, 500, 100, 100);
    auto shadowWidth = [&](float scale, Image* out = nullptr) {
        sim::HostEvent shadow;
        shadow.call = sim::HostCall::DrawShadow;
        shadow.state.transform = sim::Matrix::Translation(0, 0.2f, 0) * sim::Matrix::Scaling(scale, scale, scale);
        Image canvas(200, 200, White);
        preview::DrawShadow(canvas, above, preview::DrawItemOf(shadow));
        int width = 0;
        for (int x = 0; x < 200; ++x)
            width += canvas.At(x, 100).r < 255;
        if (out)
            *out = canvas;
        return width;
    };
    Image full;
    const int widthAtOne = shadowWidth(1, &full);
    // A disc of radius 6 seen from 100 units with a focal length of 500;
    // its faintest rim rounds away.
    EXPECT_NEAR(widthAtOne, 2 * 6 * 500 / 99.8, 3);
    EXPECT_NEAR(shadowWidth(0.5f), widthAtOne / 2.0, 2);
    EXPECT_NEAR(shadowWidth(0.25f), widthAtOne / 4.0, 2);
    EXPECT_EQ(shadowWidth(0), 0);
    EXPECT_EQ(shadowWidth(-0.5f), shadowWidth(0.5f));
    EXPECT_NEAR(full.At(100, 100).r, 255 * (1 - preview::ShadowOpacity), 2);
    EXPECT_GT(full.At(100 + widthAtOne * 4 / 10, 100).r, full.At(100 + widthAtOne / 10, 100).r);
    EXPECT_EQ(full.At(100, 100 + widthAtOne), White);
}

// From the front and above, the disc lying on the floor is wider than tall.
TEST(PreviewShadow, LiesFlatOnTheFloor)
{
    const preview::Camera front({0, 30, 100}, {0, 0, 0}, 500, 100, 100);
    sim::HostEvent shadow;
    shadow.call = sim::HostCall::DrawShadow;
    shadow.state.transform = sim::Matrix::Translation(0, 0.2f, 0);
    Image canvas(200, 200, White);
    preview::DrawShadow(canvas, front, preview::DrawItemOf(shadow));
    const Box box = Covered(canvas, White);
    EXPECT_GT(box.right - box.left, 2 * (box.bottom - box.top));
}

}  // namespace
