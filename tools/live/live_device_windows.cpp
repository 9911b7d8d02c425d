/*
 * Draws through Direct3D 8 by calling its methods by slot number. A frame takes two passes:
 * between BeginScene and EndScene the backdrop and sprites go into an off-screen texture, then
 * Show draws that texture, the overlay and the status line into the back buffer, which ReadBack
 * can copy and Present puts on the window. The scene's texture outlives the frame, so Show can run
 * again at another zoom without a redraw. Sprite textures are cached by image address until
 * ForgetTextures; the overlay, status and backdrop textures are reused while large enough. Calls
 * wrapped in Check throw on failure; plain drawing and state calls ignore their results.
 */
#include "live/live_device.h"

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace live {

namespace {

// The pieces of the Direct3D 8 interface used here, from its binary
// interface: method slots, counted from QueryInterface at 0, and values.
namespace slot {
// Every COM interface begins with the same three methods, so this slot serves textures and
// surfaces alike.
constexpr int Release = 2;
constexpr int Present = 15;
constexpr int GetBackBuffer = 16;
constexpr int CreateTexture = 20;
constexpr int SetRenderTarget = 31;
constexpr int BeginScene = 34;
constexpr int EndScene = 35;
constexpr int Clear = 36;
constexpr int SetRenderState = 50;
constexpr int SetTexture = 61;
constexpr int GetTextureStageState = 62;
constexpr int SetTextureStageState = 63;
constexpr int DrawPrimitiveUP = 72;
constexpr int SetVertexShader = 76;
// IDirect3DTexture8
constexpr int GetSurfaceLevel = 15;
constexpr int TextureLockRect = 16;
constexpr int TextureUnlockRect = 17;
// IDirect3DSurface8
constexpr int SurfaceGetDesc = 8;
constexpr int SurfaceLockRect = 9;
constexpr int SurfaceUnlockRect = 10;
}  // namespace slot

constexpr DWORD FormatA8R8G8B8 = 21;
constexpr DWORD FormatX8R8G8B8 = 22;
constexpr DWORD PoolDefault = 0;
constexpr DWORD PoolManaged = 1;
constexpr DWORD UsageRenderTarget = 1;
constexpr DWORD LockReadOnly = 0x10;
constexpr DWORD ClearTarget = 1;
constexpr DWORD TriangleStrip = 5;
// Transformed position with 1/w, one colour, one pair of coordinates.
constexpr DWORD ScreenVertexFormat = 0x004 | 0x040 | 0x100;
// Four floats (16 bytes), the colour (4) and two coordinates (8) must stay packed in the order the
// format flags imply, as the device reads the vertices straight from memory with this size as
// stride.
static_assert(sizeof(ScreenVertex) == 28);

namespace rs {
constexpr DWORD ZEnable = 7, AlphaTestEnable = 15, SrcBlend = 19, DestBlend = 20, CullMode = 22,
                AlphaBlendEnable = 27, Lighting = 137;
constexpr DWORD BlendSrcAlpha = 5, BlendInvSrcAlpha = 6, CullNone = 1;
}  // namespace rs
namespace tss {
constexpr DWORD ColorOp = 1, ColorArg1 = 2, ColorArg2 = 3, AlphaOp = 4, AlphaArg1 = 5, AlphaArg2 = 6,
                AddressU = 13, AddressV = 14;
constexpr DWORD OpDisable = 1, OpSelectArg1 = 2, OpModulate = 4;
constexpr DWORD ArgDiffuse = 0, ArgTexture = 2;
constexpr DWORD AddressClamp = 3;
}  // namespace tss

// Rows are `pitch` bytes apart, which may be more than the width times four.
struct LockedRect {
    INT pitch;
    void* bits;
};
struct SurfaceDesc {
    UINT format, type;
    DWORD usage;
    UINT pool, size, multiSampleType, width, height;
};
// GetDesc writes all eight 4-byte fields, so a smaller struct would let it write past the end.
static_assert(sizeof(SurfaceDesc) == 32);

using ReleaseFn = ULONG(WINAPI*)(void*);
using PresentFn = HRESULT(WINAPI*)(void*, const RECT*, const RECT*, HWND, const void*);
using GetBackBufferFn = HRESULT(WINAPI*)(void*, UINT, UINT, void**);
using CreateTextureFn = HRESULT(WINAPI*)(void*, UINT, UINT, UINT, DWORD, DWORD, DWORD, void**);
using SetRenderTargetFn = HRESULT(WINAPI*)(void*, void*, void*);
using SceneFn = HRESULT(WINAPI*)(void*);
using ClearFn = HRESULT(WINAPI*)(void*, DWORD, const void*, DWORD, DWORD, float, DWORD);
using SetStateFn = HRESULT(WINAPI*)(void*, DWORD, DWORD);
using SetTextureFn = HRESULT(WINAPI*)(void*, DWORD, void*);
using SetStageStateFn = HRESULT(WINAPI*)(void*, DWORD, DWORD, DWORD);
using DrawPrimitiveUPFn = HRESULT(WINAPI*)(void*, DWORD, UINT, const void*, UINT);
using SetVertexShaderFn = HRESULT(WINAPI*)(void*, DWORD);
using GetSurfaceLevelFn = HRESULT(WINAPI*)(void*, UINT, void**);
using TextureLockRectFn = HRESULT(WINAPI*)(void*, UINT, LockedRect*, const RECT*, DWORD);
using TextureUnlockRectFn = HRESULT(WINAPI*)(void*, UINT);
using SurfaceGetDescFn = HRESULT(WINAPI*)(void*, SurfaceDesc*);
using SurfaceLockRectFn = HRESULT(WINAPI*)(void*, LockedRect*, const RECT*, DWORD);
using SurfaceUnlockRectFn = HRESULT(WINAPI*)(void*);

// Fetches the method only; it does not bind the object, so each call passes the same object again
// as its first argument. `Fn` has to match the slot's real signature, as the compiler cannot check
// it.
template <typename Fn>
Fn M(void* object, int index)
{
    return sim::ComMethod<Fn>(object, index);
}

// Throws for codes with the top bit set, the text being for example "CreateTexture failed:
// 0x8007000E". Success codes other than S_OK pass.
void Check(HRESULT result, const char* what)
{
    if (FAILED(result)) {
        char text[96];
        std::snprintf(text, sizeof text, "%s failed: 0x%08lX", what, static_cast<unsigned long>(result));
        throw std::runtime_error(text);
    }
}

// Clears the caller's pointer after giving up the reference, so a second call, or one on a pointer
// never filled, does nothing.
void Release(void*& object)
{
    if (object)
        M<ReleaseFn>(object, slot::Release)(object);
    object = nullptr;
}

// Doubles from 1: 640 gives 1024, 480 gives 512, and 512 stays 512. Zero or less gives 1.
int PowerOfTwoAtLeast(int value)
{
    int size = 1;
    while (size < value)
        size *= 2;
    return size;
}

// Makes a texture of a single level and hands its one reference to the caller, who has to Release
// it.
void* MakeTexture(void* device, int width, int height, DWORD usage, DWORD format, DWORD pool)
{
    void* texture = nullptr;
    Check(M<CreateTextureFn>(device, slot::CreateTexture)(device, static_cast<UINT>(width), static_cast<UINT>(height),
                                                          1, usage, format, pool, &texture),
          "CreateTexture");
    return texture;
}

// The picture's pixels into level 0 of `texture`, from its top left corner.
void Fill(void* texture, const base::Image& image)
{
    LockedRect locked{};
    // The whole level is locked but only the image's own rectangle is written, so the texture must
    // be at least as large as the image, and whatever lies beyond it stays as it was.
    Check(M<TextureLockRectFn>(texture, slot::TextureLockRect)(texture, 0, &locked, nullptr, 0), "LockRect");
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<uint8_t*>(static_cast<char*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch);
        for (int x = 0; x < image.width; ++x) {
            const base::Rgba& p = image.At(x, y);
            // A8R8G8B8 names the bytes from the top of a 32-bit word down; in little-endian memory
            // blue therefore comes first and alpha last.
            row[4 * x + 0] = p.b;
            row[4 * x + 1] = p.g;
            row[4 * x + 2] = p.r;
            row[4 * x + 3] = p.a;
        }
    }
    M<TextureUnlockRectFn>(texture, slot::TextureUnlockRect)(texture, 0);
}

}  // namespace

LiveDevice::LiveDevice(void* window, int w, int h, int sceneRows)
    : device(window, w, h), width(w), height(h), sceneHeight(sceneRows)
{
    void* d = device.Device();
    try {
        sceneTextureWidth = PowerOfTwoAtLeast(width);
        sceneTextureHeight = PowerOfTwoAtLeast(sceneHeight);
        sceneTexture = MakeTexture(d, sceneTextureWidth, sceneTextureHeight, UsageRenderTarget, FormatX8R8G8B8,
                                   PoolDefault);
        Check(M<GetSurfaceLevelFn>(sceneTexture, slot::GetSurfaceLevel)(sceneTexture, 0, &sceneSurface),
              "GetSurfaceLevel");
        Check(M<GetBackBufferFn>(d, slot::GetBackBuffer)(d, 0, 0, &backBuffer), "GetBackBuffer");
    } catch (...) {
        // A constructor that throws gets no destructor call, so what was made so far is given up
        // here. The device member is destroyed by itself afterwards, which is why its textures and
        // surfaces go first.
        Release(sceneSurface);
        Release(sceneTexture);
        Release(backBuffer);
        throw;
    }
}

LiveDevice::~LiveDevice()
{
    // The body runs before the members are destroyed, so every texture and surface is released
    // while the device still exists.
    ForgetTextures();
    Release(overlayTexture.texture);
    Release(statusTexture.texture);
    Release(backdropTexture.texture);
    Release(sceneSurface);
    Release(sceneTexture);
    Release(backBuffer);
}

void* LiveDevice::TextureOf(const base::Image& image, std::string* error)
{
    if (image.width <= 0 || image.height <= 0)
        return nullptr;
    // The address alone is the key: an image changed in place, or a new one at a freed address,
    // would get the old texture, so ForgetTextures has to come before either. Failures are kept in
    // the map as well.
    auto found = textures.find(&image);
    if (found == textures.end()) {
        MadeTexture made;
        try {
            // Stored before Fill, so that a failed lock leaves the handler a texture to release.
            made.texture = MakeTexture(device.Device(), image.width, image.height, 0, FormatA8R8G8B8, PoolManaged);
            Fill(made.texture, image);
        } catch (const std::exception& failure) {
            // Asked for while the module's draw pass runs: a throw from here
            // would end the process. Tried once per start.
            Release(made.texture);
            made = {nullptr, failure.what()};
        }
        found = textures.emplace(&image, std::move(made)).first;
    }
    // A remembered failure gives its reason again on each later call, not only on the first.
    if (!found->second.texture && error)
        *error = found->second.error;
    return found->second.texture;
}

void LiveDevice::ForgetTextures()
{
    for (auto& [image, made] : textures)
        Release(made.texture);
    textures.clear();
}

// Sets all that drawing a quad depends on except the texture and the filters. Both passes call it
// afresh, because whoever draws in between may have changed the device's states.
void LiveDevice::SetDrawingStates(bool blend)
{
    void* d = device.Device();
    auto render = M<SetStateFn>(d, slot::SetRenderState);
    auto stage = M<SetStageStateFn>(d, slot::SetTextureStageState);
    render(d, rs::Lighting, FALSE);
    render(d, rs::ZEnable, FALSE);
    render(d, rs::CullMode, rs::CullNone);
    render(d, rs::AlphaTestEnable, FALSE);
    render(d, rs::AlphaBlendEnable, blend ? TRUE : FALSE);
    render(d, rs::SrcBlend, rs::BlendSrcAlpha);
    render(d, rs::DestBlend, rs::BlendInvSrcAlpha);
    // The texel times the vertex colour (the material colour), alpha too,
    // blended by straight alpha: what the game's fixed pipeline does.
    stage(d, 0, tss::ColorOp, tss::OpModulate);
    stage(d, 0, tss::ColorArg1, tss::ArgTexture);
    stage(d, 0, tss::ColorArg2, tss::ArgDiffuse);
    stage(d, 0, tss::AlphaOp, tss::OpModulate);
    stage(d, 0, tss::AlphaArg1, tss::ArgTexture);
    stage(d, 0, tss::AlphaArg2, tss::ArgDiffuse);
    stage(d, 0, tss::AddressU, tss::AddressClamp);
    stage(d, 0, tss::AddressV, tss::AddressClamp);
    // Stage 1 switched off ends the chain, so stage 0's result is the final colour whatever was
    // set on later stages.
    stage(d, 1, tss::ColorOp, tss::OpDisable);
    stage(d, 1, tss::AlphaOp, tss::OpDisable);
    M<SetVertexShaderFn>(d, slot::SetVertexShader)(d, ScreenVertexFormat);
}

void LiveDevice::BeginScene()
{
    void* d = device.Device();
    // No depth surface is attached; with the depth test off, what is drawn later simply covers
    // what was drawn before.
    Check(M<SetRenderTargetFn>(d, slot::SetRenderTarget)(d, sceneSurface, nullptr), "SetRenderTarget");
    Check(M<SceneFn>(d, slot::BeginScene)(d), "BeginScene");
    // No rectangles means the whole target, cleared to opaque black.
    M<ClearFn>(d, slot::Clear)(d, 0, nullptr, ClearTarget, 0xFF000000, 1.0f, 0);
    SetDrawingStates(true);
}

void LiveDevice::DrawBackdrop(const base::Image& picture)
{
    // Pictures are told apart by address, so new pixels in the same image object are not uploaded.
    if (backdropShown != &picture) {
        Upload(backdropTexture, picture);
        backdropShown = &picture;
    }
    // The texture may be larger than the picture, so the coordinates stop where the picture does:
    // 640 pixels in a texture 1024 wide end at u = 0.625.
    DrawPicture(backdropTexture.texture, 0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height),
                0, 0, static_cast<float>(picture.width) / backdropTexture.width,
                static_cast<float>(picture.height) / backdropTexture.height);
}

void LiveDevice::DrawQuad(void* texture, const ScreenVertex (&strip)[4])
{
    void* d = device.Device();
    M<SetTextureFn>(d, slot::SetTexture)(d, 0, texture);
    // Four vertices make two triangles of a strip, in the order top left, top right, bottom left,
    // bottom right.
    M<DrawPrimitiveUPFn>(d, slot::DrawPrimitiveUP)(d, TriangleStrip, 2, strip, sizeof(ScreenVertex));
}

void LiveDevice::DrawQuad(void* texture, const ScreenVertex (&strip)[4], uint32_t filter)
{
    // The module may rely on the filters it set itself, so all three are saved and put back around
    // the draw. The mip filter is none whatever `filter` says, as the textures made here have one
    // level.
    const uint32_t states[3] = {sim::StageMagFilter, sim::StageMinFilter, sim::StageMipFilter};
    uint32_t saved[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = device.GetTextureStageState(0, states[i]);
        device.SetTextureStageState(0, states[i], i == 2 ? sim::FilterNone : filter);
    }
    DrawQuad(texture, strip);
    for (int i = 0; i < 3; ++i)
        device.SetTextureStageState(0, states[i], saved[i]);
}

void LiveDevice::EndScene()
{
    void* d = device.Device();
    M<SceneFn>(d, slot::EndScene)(d);
}

void LiveDevice::Upload(Dynamic& target, const base::Image& image)
{
    // Remade when either side is too small, and then sized for this image alone: a 512x64 texture
    // given a 100x100 image becomes 128x128. Release leaves the pointer null, so if MakeTexture
    // throws, the next call tries again.
    if (!target.texture || target.width < image.width || target.height < image.height) {
        Release(target.texture);
        target.width = PowerOfTwoAtLeast(image.width);
        target.height = PowerOfTwoAtLeast(image.height);
        target.texture = MakeTexture(device.Device(), target.width, target.height, 0, FormatA8R8G8B8, PoolManaged);
    }
    Fill(target.texture, image);
}

void LiveDevice::DrawPicture(void* texture, float x, float y, float w, float h, float u0, float v0, float u1, float v1)
{
    // Pixel centres lie on whole coordinates: half a pixel back puts each
    // texel on one pixel.
    const float left = x - 0.5f, top = y - 0.5f, right = x + w - 0.5f, bottom = y + h - 0.5f;
    // A rhw of 1 means no perspective, and white leaves the texel unchanged when the stage
    // multiplies the two.
    const ScreenVertex strip[4] = {{left, top, 0.5f, 1, 0xFFFFFFFF, u0, v0},
                                   {right, top, 0.5f, 1, 0xFFFFFFFF, u1, v0},
                                   {left, bottom, 0.5f, 1, 0xFFFFFFFF, u0, v1},
                                   {right, bottom, 0.5f, 1, 0xFFFFFFFF, u1, v1}};
    DrawQuad(texture, strip, sim::FilterPoint);
}

void LiveDevice::Show(int zoom, float centreX, float centreY, const base::Image* overlay,
                      const base::Image& status)
{
    void* d = device.Device();
    // The target moves to the back buffer first, since the scene's texture cannot be drawn into
    // and sampled at once.
    Check(M<SetRenderTargetFn>(d, slot::SetRenderTarget)(d, backBuffer, nullptr), "SetRenderTarget");
    Check(M<SceneFn>(d, slot::BeginScene)(d), "BeginScene");
    M<ClearFn>(d, slot::Clear)(d, 0, nullptr, ClearTarget, 0xFF000000, 1.0f, 0);
    // The scene's picture is copied without blending; only the overlay and status line need their
    // alpha.
    SetDrawingStates(false);
    // The part of the scene shown: all of it, or a window 1/zoom its size
    // about the centre, kept inside the scene.
    zoom = zoom < 1 ? 1 : zoom;
    // At zoom 2 a scene of 640x480 shows a part of 320x240.
    const float shownWidth = static_cast<float>(width) / zoom, shownHeight = static_cast<float>(sceneHeight) / zoom;
    float left = centreX - shownWidth / 2, top = centreY - shownHeight / 2;
    // With width 640, zoom 2 and centreX 600, left would be 440; it is held at 320, so the part
    // shown ends at the scene's right edge.
    left = left < 0 ? 0 : (left > width - shownWidth ? width - shownWidth : left);
    top = top < 0 ? 0 : (top > sceneHeight - shownHeight ? sceneHeight - shownHeight : top);
    // Dropping the fraction starts the part on a whole scene pixel, so the first column and row
    // are not cut. Both values are at least 0 here, so the cast rounds down.
    left = static_cast<float>(static_cast<int>(left));
    top = static_cast<float>(static_cast<int>(top));
    const float tw = static_cast<float>(sceneTextureWidth), th = static_cast<float>(sceneTextureHeight);
    DrawPicture(sceneTexture, 0, 0, static_cast<float>(width), static_cast<float>(sceneHeight), left / tw, top / th,
                (left + shownWidth) / tw, (top + shownHeight) / th);

    SetDrawingStates(true);
    if (overlay && overlay->width > 0) {
        Upload(overlayTexture, *overlay);
        DrawPicture(overlayTexture.texture, 0, 0, static_cast<float>(overlay->width),
                    static_cast<float>(overlay->height), 0, 0, static_cast<float>(overlay->width) / overlayTexture.width,
                    static_cast<float>(overlay->height) / overlayTexture.height);
    }
    Upload(statusTexture, status);
    DrawPicture(statusTexture.texture, 0, static_cast<float>(sceneHeight), static_cast<float>(status.width),
                static_cast<float>(status.height), 0, 0, static_cast<float>(status.width) / statusTexture.width,
                static_cast<float>(status.height) / statusTexture.height);
    // A bound texture is held by the device, so stage 0 is emptied to let the status texture go
    // when it is released.
    M<SetTextureFn>(d, slot::SetTexture)(d, 0, nullptr);
    M<SceneFn>(d, slot::EndScene)(d);
}

base::Image LiveDevice::ReadBack()
{
    SurfaceDesc desc{};
    Check(M<SurfaceGetDescFn>(backBuffer, slot::SurfaceGetDesc)(backBuffer, &desc), "GetDesc");
    // Both accepted formats keep blue, green and red in the same bytes, so one loop reads either;
    // other layouts would come out garbled.
    if (desc.format != FormatX8R8G8B8 && desc.format != FormatA8R8G8B8)
        throw std::runtime_error("the back buffer's format " + std::to_string(desc.format) +
                                 " is not one of 32 bits a pixel");
    LockedRect locked{};
    Check(M<SurfaceLockRectFn>(backBuffer, slot::SurfaceLockRect)(backBuffer, &locked, nullptr, LockReadOnly),
          "LockRect of the back buffer");
    base::Image image(static_cast<int>(desc.width), static_cast<int>(desc.height));
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(static_cast<const char*>(locked.bits) +
                                                           static_cast<ptrdiff_t>(y) * locked.pitch);
        // Swaps blue and red back into the image's order and sets alpha to 255, as the fourth byte
        // of X8R8G8B8 carries no meaning.
        for (int x = 0; x < image.width; ++x)
            image.At(x, y) = {row[4 * x + 2], row[4 * x + 1], row[4 * x + 0], 255};
    }
    M<SurfaceUnlockRectFn>(backBuffer, slot::SurfaceUnlockRect)(backBuffer);
    return image;
}

void LiveDevice::Present()
{
    void* d = device.Device();
    // The nulls stand for the whole back buffer, the whole client area and the device's own
    // window.
    M<PresentFn>(d, slot::Present)(d, nullptr, nullptr, nullptr, nullptr);
}

uint32_t LiveDevice::Filter() const
{
    return device.GetTextureStageState(0, sim::StageMagFilter);
}

}  // namespace live
