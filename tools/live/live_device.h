// The live window's Direct3D 8 device (Windows only): the device on the
// window, the art as textures, the scene drawn into a picture of its own and
// that picture shown, zoomed or not, with the words over it.
#pragma once

#include "base/image/image.h"
#include "live/live_seam.h"
#include "live/screen_quad.h"
#include "sim/d3d8/real_device.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace live {

class LiveDevice {
public:
    // The back buffer is `width` x `height`: the scene (`sceneHeight` rows)
    // and the status line below it.
    LiveDevice(void* window, int width, int height, int sceneHeight);
    ~LiveDevice();
    LiveDevice(const LiveDevice&) = delete;
    LiveDevice& operator=(const LiveDevice&) = delete;

    // The IDirect3DDevice8, as the host hands it to the module.
    void* Device() const { return device.Device(); }
    const sim::RealDevice& Real() const { return device; }
    // This device as the live run calls it.
    DeviceCalls Calls();

    // A texture made from `image` as the game's loader makes one: the
    // picture's pixels as they are, straight alpha, one level. Kept by
    // the image's address until Forget. Null when the device cannot make
    // it (out of memory with large art, say), the device's reason then in
    // `error`: a sprite without its texture is left out, never the window.
    void* TextureOf(const base::Image& image, std::string* error = nullptr);
    void ForgetTextures();

    // The scene's pictures: drawing goes into the one not shown between
    // BeginScene and EndScene, which shows it from then on when `keep` says
    // so; otherwise (a frame the module broke off in) the one shown stays.
    void BeginScene();
    // `picture` pixel for pixel from the top left corner (uploaded once
    // while the same picture is given).
    void DrawBackdrop(const base::Image& picture);
    // Sprites: the filter states are left as they are, set by whoever draws.
    void DrawQuad(void* texture, const ScreenQuad& quad);
    // With the filter given (1 point, 2 linear), put back afterwards.
    void DrawQuad(void* texture, const ScreenQuad& quad, uint32_t filter);
    void EndScene(bool keep);
    // The picture shown now kept apart (the two others drawn into) until
    // the next call, for Show to put in place of the scene's.
    void KeepShown();

    // The back buffer: the scene's picture, or the one kept (zoomed about
    // the point given, sampled nearest), then the problems over the
    // scene's top, the panel over the scene, the status line under it and
    // the notes under that.
    void Show(const Composition& composition);
    // The back buffer as last composed, read back from the device.
    base::Image ReadBack();
    void Present();

    uint32_t Filter() const;  // stage 0 magnification, as the device holds it

private:
    struct Dynamic {
        void* texture = nullptr;
        int width = 0, height = 0;
        base::Image uploaded;  // what it holds, so the same picture again is not uploaded again
    };
    void Upload(Dynamic& target, const base::Image& image);
    void DrawPicture(void* texture, float x, float y, float width, float height, float u0, float v0, float u1,
                     float v1);
    // `image`, as uploaded to `target`, pixel for pixel at (x, y).
    void DrawUploaded(const Dynamic& target, const base::Image& image, float x, float y);
    void SetDrawingStates(bool blend);
    void ReleaseScenes();

    sim::RealDevice device;
    int width, height, sceneHeight;
    struct ScenePicture {
        void* texture = nullptr;  // a render target
        void* surface = nullptr;
    };
    ScenePicture scenes[3];
    int shownScene = 1;
    int keptScene = -1;    // KeepShown's, or none
    int drawnScene = 0;    // the one drawn into: neither the shown nor the kept
    void* backBuffer = nullptr;
    int sceneTextureWidth = 0, sceneTextureHeight = 0;
    Dynamic overlayTexture, panelTexture, statusTexture, notesTexture, backdropTexture;
    const base::Image* backdropShown = nullptr;
    struct MadeTexture {
        void* texture = nullptr;  // null: could not be made, for the reason in `error`
        std::string error;
    };
    std::map<const base::Image*, MadeTexture> textures;
};

}  // namespace live
