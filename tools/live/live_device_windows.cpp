/*
 * Draws each frame in two passes through a Direct3D 8 device, calling its interfaces by slot
 * number. Quads drawn between BeginScene and EndScene go into one of three render targets; Show
 * then copies the chosen one to the back buffer and lays the text pictures over and under it. The
 * passes share the device's one set of states, so both set them anew through SetDrawingStates, and
 * neither pass may begin inside the other. ReadBack belongs after Show and before Present, since
 * what the back buffer holds after a present depends on the swap effect.
 */
#include "live/live_device.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace live {

namespace {

using namespace sim::d3d8;

// Positions already in screen pixels, so no transform or lighting applies, then a colour and one
// pair of texture coordinates. It has to agree with the layout of ScreenVertex, whose size is the
// stride in DrawQuad.
constexpr uint32_t ScreenVertexFormat = VertexXyzRhw | VertexDiffuse | VertexTex1;

// Gives up one reference and clears the caller's pointer, so a second call on it, or one on a
// pointer that was never filled, does nothing.
void Release(void*& object)
{
    if (object)
        Method<ReleaseFn>(object, unknown_slot::Release)(object);
    object = nullptr;
}

// Doubles from 1 until the value fits: 640 gives 1024, 512 stays 512, and 0 or less gives 1.
int PowerOfTwoAtLeast(int value)
{
    int size = 1;
    while (size < value)
        size *= 2;
    return size;
}

// The caller owns the one reference returned. The size is passed on as given; rounding to a power
// of two is left to the caller.
void* MakeTexture(void* device, int width, int height, uint32_t usage, uint32_t format, uint32_t pool)
{
    void* texture = nullptr;
    Check(Method<CreateTextureFn>(device, device_slot::CreateTexture)(device, static_cast<uint32_t>(width),
                                                                      static_cast<uint32_t>(height), 1, usage, format,
                                                                      pool, &texture),
          "CreateTexture");
    return texture;
}

// The picture's pixels into level 0 of `texture`, from its top left corner.
void Fill(void* texture, const base::Image& image)
{
    LockedRect locked{};
    Check(Method<TextureLockRectFn>(texture, texture_slot::LockRect)(texture, 0, &locked, nullptr, 0), "LockRect");
    for (int y = 0; y < image.height; ++y) {
        // Rows are found by the pitch the lock reports, which may be more than 4 bytes times the
        // width. The texture must be 32 bits a texel and at least as large as the image; texels
        // outside the image keep what they held.
        auto* row =
            reinterpret_cast<uint8_t*>(static_cast<char*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch);
        for (int x = 0; x < image.width; ++x) {
            const base::Rgba& p = image.At(x, y);
            // A8R8G8B8 names the bits from the top of a little-endian 32-bit value, so in memory
            // blue comes first and alpha last.
            row[4 * x + 0] = p.b;
            row[4 * x + 1] = p.g;
            row[4 * x + 2] = p.r;
            row[4 * x + 3] = p.a;
        }
    }
    Method<TextureUnlockRectFn>(texture, texture_slot::UnlockRect)(texture, 0);
}

}  // namespace

LiveDevice::LiveDevice(void* window, int w, int h, int sceneRows)
    : device(window, w, h), width(w), height(h), sceneHeight(sceneRows)
{
    void* d = device.Device();
    try {
        // The scene fills only the top left of its textures: one of 640 x 480 lies in 1024 x 512.
        // Show divides by these sizes to leave the rest out.
        sceneTextureWidth = PowerOfTwoAtLeast(width);
        sceneTextureHeight = PowerOfTwoAtLeast(sceneHeight);
        for (ScenePicture& scene : scenes) {
            // Direct3D allows render targets in the default pool only.
            scene.texture = MakeTexture(d, sceneTextureWidth, sceneTextureHeight, UsageRenderTarget, FormatX8R8G8B8,
                                        PoolDefault);
            // The surface comes with a reference of its own, so it is released as well as its
            // texture.
            Check(Method<GetSurfaceLevelFn>(scene.texture, texture_slot::GetSurfaceLevel)(scene.texture, 0,
                                                                                         &scene.surface),
                  "GetSurfaceLevel");
        }
        Check(Method<GetBackBufferFn>(d, device_slot::GetBackBuffer)(d, 0, 0, &backBuffer), "GetBackBuffer");
    } catch (...) {
        // A constructor that throws gets no destructor call, so what was made so far is released
        // here, while the device member still exists.
        ReleaseScenes();
        Release(backBuffer);
        throw;
    }
}

void LiveDevice::ReleaseScenes()
{
    for (ScenePicture& scene : scenes) {
        Release(scene.surface);
        Release(scene.texture);
    }
}

// The members are destroyed after this body, so every texture and surface is given up before the
// device itself.
LiveDevice::~LiveDevice()
{
    ForgetTextures();
    for (Dynamic* dynamic : {&overlayTexture, &panelTexture, &statusTexture, &notesTexture})
        Release(dynamic->texture);
    Release(backdropTexture.texture);
    ReleaseScenes();
    Release(backBuffer);
}

void* LiveDevice::TextureOf(const base::Image& image, std::string* error)
{
    // An empty image gives null with `error` left untouched, and nothing is remembered for it.
    if (image.width <= 0 || image.height <= 0)
        return nullptr;
    // The address alone is the key: an image has to stay in place and unchanged until
    // ForgetTextures, or another picture at that address would get the old texture.
    auto found = textures.find(&image);
    if (found == textures.end()) {
        MadeTexture made;
        try {
            made.texture = MakeTexture(device.Device(), image.width, image.height, 0, FormatA8R8G8B8, PoolManaged);
            Fill(made.texture, image);
        } catch (const std::exception& failure) {
            // Asked for while the module's draw pass runs: a throw from here
            // would end the process. Tried once per start.
            Release(made.texture);
            // The failure is stored like a success, so later calls for this image return null with
            // the same reason without asking the device again.
            made = {nullptr, failure.what()};
        }
        found = textures.emplace(&image, std::move(made)).first;
    }
    if (!found->second.texture && error)
        *error = found->second.error;
    return found->second.texture;
}

// Remembered failures go too, so those images are tried again when next asked for.
void LiveDevice::ForgetTextures()
{
    for (auto& [image, made] : textures)
        Release(made.texture);
    textures.clear();
}

// Sets all that the quads depend on except the filters, so nothing left over from other drawing
// shows. Without `blend` the two blend factors have no effect and texels replace what is there.
void LiveDevice::SetDrawingStates(bool blend)
{
    void* d = device.Device();
    auto render = Method<SetRenderStateFn>(d, device_slot::SetRenderState);
    auto stage = Method<SetTextureStageStateFn>(d, device_slot::SetTextureStageState);
    render(d, RenderLighting, FALSE);
    render(d, RenderZEnable, FALSE);
    // Quads are drawn whichever way their corners wind.
    render(d, RenderCullMode, CullNone);
    render(d, RenderAlphaTestEnable, FALSE);
    render(d, RenderAlphaBlendEnable, blend ? TRUE : FALSE);
    render(d, RenderSrcBlend, BlendSrcAlpha);
    render(d, RenderDestBlend, BlendInvSrcAlpha);
    // The texel times the vertex colour (the material colour), alpha too,
    // blended by straight alpha: what the game's fixed pipeline does.
    stage(d, 0, StageColorOp, OpModulate);
    stage(d, 0, StageColorArg1, ArgTexture);
    stage(d, 0, StageColorArg2, ArgDiffuse);
    stage(d, 0, StageAlphaOp, OpModulate);
    stage(d, 0, StageAlphaArg1, ArgTexture);
    stage(d, 0, StageAlphaArg2, ArgDiffuse);
    stage(d, 0, StageAddressU, AddressClamp);
    stage(d, 0, StageAddressV, AddressClamp);
    stage(d, 1, StageColorOp, OpDisable);
    stage(d, 1, StageAlphaOp, OpDisable);
    // In Direct3D 8 a vertex format given in place of a shader handle selects the fixed pipeline.
    Method<SetVertexShaderFn>(d, device_slot::SetVertexShader)(d, ScreenVertexFormat);
}

void LiveDevice::BeginScene()
{
    void* d = device.Device();
    // Takes the lowest free picture. With 1 shown and none kept that is 0, and the next kept frame
    // goes into 1; with 0 shown and 1 kept it is 2. At most two are taken, so the search ends
    // within the three.
    drawnScene = 0;
    while (drawnScene == shownScene || drawnScene == keptScene)
        ++drawnScene;
    Check(Method<SetRenderTargetFn>(d, device_slot::SetRenderTarget)(d, scenes[drawnScene].surface, nullptr),
          "SetRenderTarget");
    Check(Method<SceneFn>(d, device_slot::BeginScene)(d), "BeginScene");
    Method<ClearFn>(d, device_slot::Clear)(d, 0, nullptr, ClearTarget, 0xFF000000, 1.0f, 0);
    SetDrawingStates(true);
}

void LiveDevice::DrawBackdrop(const base::Image& picture)
{
    // Comparing addresses spares the pixel comparison in Upload on each frame, so a picture
    // altered in place would not be noticed. The address is noted only after the upload has
    // succeeded.
    if (backdropShown != &picture) {
        Upload(backdropTexture, picture);
        backdropShown = &picture;
    }
    DrawUploaded(backdropTexture, picture, 0, 0);
}

void LiveDevice::DrawQuad(void* texture, const ScreenQuad& quad)
{
    void* d = device.Device();
    Method<SetTextureFn>(d, device_slot::SetTexture)(d, 0, texture);
    // A strip of two triangles reads four vertices straight from the quad, which need not outlive
    // the call.
    Method<DrawPrimitiveUPFn>(d, device_slot::DrawPrimitiveUP)(d, PrimitiveTriangleStrip, 2, quad.data(),
                                                               sizeof(ScreenVertex));
}

void LiveDevice::DrawQuad(void* texture, const ScreenQuad& quad, uint32_t filter)
{
    const uint32_t states[3] = {StageMagFilter, StageMinFilter, StageMipFilter};
    uint32_t saved[3];
    for (int i = 0; i < 3; ++i) {
        // The values saved are those the sprites are drawn with. Unless they were put back, the
        // next sprite would be drawn with this filter and Filter would report it.
        saved[i] = device.GetTextureStageState(0, states[i]);
        device.SetTextureStageState(0, states[i], i == 2 ? FilterNone : filter);
    }
    DrawQuad(texture, quad);
    for (int i = 0; i < 3; ++i)
        device.SetTextureStageState(0, states[i], saved[i]);
}

void LiveDevice::EndScene(bool keep)
{
    void* d = device.Device();
    Method<SceneFn>(d, device_slot::EndScene)(d);
    // When the frame is not kept, its picture stays free and BeginScene clears it before drawing
    // into it again.
    if (keep)
        shownScene = drawnScene;
}

void LiveDevice::KeepShown()
{
    // Nothing is copied: the index only bars BeginScene from that picture, and the one kept before
    // becomes free again.
    keptScene = shownScene;
}

void LiveDevice::Upload(Dynamic& target, const base::Image& image)
{
    // The texture is tested first because a failed MakeTexture below leaves it null while
    // `uploaded` still describes the old one. Sizes are compared before the pixels, the costly
    // part.
    if (target.texture && target.uploaded.width == image.width && target.uploaded.height == image.height &&
        target.uploaded.pixels == image.pixels)
        return;
    // A picture that fits reuses the texture. One of 640 x 24 makes 1024 x 32; one of 640 x 40 is
    // then too high and makes 1024 x 64.
    if (!target.texture || target.width < image.width || target.height < image.height) {
        Release(target.texture);
        target.width = PowerOfTwoAtLeast(image.width);
        target.height = PowerOfTwoAtLeast(image.height);
        target.texture = MakeTexture(device.Device(), target.width, target.height, 0, FormatA8R8G8B8, PoolManaged);
    }
    Fill(target.texture, image);
    target.uploaded = image;
}

void LiveDevice::DrawPicture(void* texture, float x, float y, float w, float h, float u0, float v0, float u1, float v1)
{
    // White as the vertex colour leaves the texels unchanged when the two are multiplied.
    DrawQuad(texture, RectQuad({x, y, x + w, y + h}, 0xFFFFFFFF, u0, v0, u1, v1), FilterPoint);
}

void LiveDevice::DrawUploaded(const Dynamic& target, const base::Image& image, float x, float y)
{
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    // Only the part the image covers is sampled: 640 x 24 in a texture of 1024 x 32 ends at 0.625
    // and 0.75, so texels left by a larger picture stay out.
    DrawPicture(target.texture, x, y, w, h, 0, 0, w / target.width, h / target.height);
}

void LiveDevice::Show(const Composition& composition)
{
    void* d = device.Device();
    Check(Method<SetRenderTargetFn>(d, device_slot::SetRenderTarget)(d, backBuffer, nullptr), "SetRenderTarget");
    Check(Method<SceneFn>(d, device_slot::BeginScene)(d), "BeginScene");
    Method<ClearFn>(d, device_slot::Clear)(d, 0, nullptr, ClearTarget, 0xFF000000, 1.0f, 0);
    SetDrawingStates(false);
    // The part of the scene shown: all of it, or a window 1/zoom its size
    // about the centre, kept inside the scene.
    const int zoom = composition.zoom < 1 ? 1 : composition.zoom;
    const float centreX = composition.centreX, centreY = composition.centreY;
    // With a scene of 640 x 480 at zoom 2, the part is 320 x 240. About (320, 400) it would start
    // at (160, 280); the top is then held to 240, the last that fits. At zoom 1 both starts come
    // to 0 wherever the centre is.
    const float shownWidth = static_cast<float>(width) / zoom, shownHeight = static_cast<float>(sceneHeight) / zoom;
    float left = centreX - shownWidth / 2, top = centreY - shownHeight / 2;
    left = left < 0 ? 0 : (left > width - shownWidth ? width - shownWidth : left);
    top = top < 0 ? 0 : (top > sceneHeight - shownHeight ? sceneHeight - shownHeight : top);
    // Starts on a whole scene pixel, so the enlarged pixels are not cut at the left and top edges.
    // Neither value is negative here, so the cast rounds down.
    left = static_cast<float>(static_cast<int>(left));
    top = static_cast<float>(static_cast<int>(top));
    const float tw = static_cast<float>(sceneTextureWidth), th = static_cast<float>(sceneTextureHeight);
    // Asking for the kept picture before KeepShown was ever called shows the current one.
    const int shown = composition.kept && keptScene >= 0 ? keptScene : shownScene;
    DrawPicture(scenes[shown].texture, 0, 0, static_cast<float>(width), static_cast<float>(sceneHeight), left / tw, top / th,
                (left + shownWidth) / tw, (top + shownHeight) / th);

    // The scene was copied without blending; from here on the pictures' alpha lets it show
    // through.
    SetDrawingStates(true);
    if (composition.problems && composition.problems->width > 0) {
        Upload(overlayTexture, *composition.problems);
        DrawUploaded(overlayTexture, *composition.problems, 0, 0);
    }
    if (composition.panel && composition.panel->width > 0) {
        Upload(panelTexture, *composition.panel);
        DrawUploaded(panelTexture, *composition.panel, 0, static_cast<float>(composition.panelTop));
    }
    // The next free row: with a scene of 480 rows and a status of 20, the notes start at 500, or
    // at 480 without a status.
    float below = static_cast<float>(sceneHeight);
    if (composition.status) {
        Upload(statusTexture, *composition.status);
        DrawUploaded(statusTexture, *composition.status, 0, below);
        below += static_cast<float>(composition.status->height);
    }
    if (composition.notes && composition.notes->width > 0) {
        Upload(notesTexture, *composition.notes);
        DrawUploaded(notesTexture, *composition.notes, 0, below);
    }
    // The device holds a reference to a bound texture, and a scene picture must not stay bound
    // when BeginScene makes it the target.
    Method<SetTextureFn>(d, device_slot::SetTexture)(d, 0, nullptr);
    Method<SceneFn>(d, device_slot::EndScene)(d);
}

base::Image LiveDevice::ReadBack()
{
    SurfaceDesc desc{};
    Check(Method<SurfaceGetDescFn>(backBuffer, surface_slot::GetDesc)(backBuffer, &desc), "GetDesc");
    // Checked before the lock, so this throw leaves nothing locked. The lock itself needs a back
    // buffer created as lockable.
    if (desc.format != FormatX8R8G8B8 && desc.format != FormatA8R8G8B8)
        throw std::runtime_error("the back buffer's format " + std::to_string(desc.format) +
                                 " is not one of 32 bits a pixel");
    LockedRect locked{};
    Check(Method<SurfaceLockRectFn>(backBuffer, surface_slot::LockRect)(backBuffer, &locked, nullptr, LockReadOnly),
          "LockRect of the back buffer");
    base::Image image(static_cast<int>(desc.width), static_cast<int>(desc.height));
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(static_cast<const char*>(locked.bits) +
                                                           static_cast<ptrdiff_t>(y) * locked.pitch);
        // Turns blue, green, red back into red, green, blue. Alpha is set to 255 because the
        // fourth byte has no meaning in X8R8G8B8.
        for (int x = 0; x < image.width; ++x)
            image.At(x, y) = {row[4 * x + 2], row[4 * x + 1], row[4 * x + 0], 255};
    }
    Method<SurfaceUnlockRectFn>(backBuffer, surface_slot::UnlockRect)(backBuffer);
    return image;
}

void LiveDevice::Present()
{
    void* d = device.Device();
    Method<PresentFn>(d, device_slot::Present)(d, nullptr, nullptr, nullptr, nullptr);
}

uint32_t LiveDevice::Filter() const
{
    return device.GetTextureStageState(0, StageMagFilter);
}

// The functions hold `this`, so the device has to outlive every copy of the result.
DeviceCalls LiveDevice::Calls()
{
    DeviceCalls calls;
    // The pointer is carried in 32 bits, which holds all of it only in a 32-bit build.
    calls.hostDevice = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Device()));
    calls.textureOf = [this](const base::Image& image, std::string* error) { return TextureOf(image, error); };
    calls.forgetTextures = [this] { ForgetTextures(); };
    calls.beginScene = [this] { BeginScene(); };
    calls.drawBackdrop = [this](const base::Image& picture) { DrawBackdrop(picture); };
    calls.drawQuad = [this](void* texture, const ScreenQuad& quad, uint32_t filter) {
        // A filter of 0 means the states stay as the drawing code set them.
        if (filter)
            DrawQuad(texture, quad, filter);
        else
            DrawQuad(texture, quad);
    };
    calls.endScene = [this](bool keep) { EndScene(keep); };
    calls.keepShown = [this] { KeepShown(); };
    calls.show = [this](const Composition& composition) { Show(composition); };
    calls.readBack = [this] { return ReadBack(); };
    calls.present = [this] { Present(); };
    calls.stageFilter = [this] { return Filter(); };
    return calls;
}

}  // namespace live
