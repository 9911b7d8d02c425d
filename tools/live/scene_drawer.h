// One host frame of the live scene drawn on the device: the backdrop, each
// shadow as the disc's texture lying on the floor, each sprite as a textured
// quad with the filter the module's draw pass set (or the other one when
// the window's F asks), and what was drawn, for the status line.
#pragma once

#include "live/live_scene.h"
#include "live/live_seam.h"
#include "preview/render.h"
#include "preview/textures.h"

#include <cstdint>
#include <string>

namespace live {

struct DrawnFrame {
    int hostFrame = 0;                       // the host frame drawn
    std::string ringTexture, effectTexture;  // the first ring's and effect's this frame; empty when none
    uint32_t filter = 0;  // stage 0 magnification the last sprite was drawn with; 0: none drawn yet
};

class SceneDrawer {
public:
    // `moduleOnDevice`: the module's draw pass sets its filter on `device`
    // (otherwise the simulator's record of it is the file's filter).
    SceneDrawer(const DeviceCalls& device, bool moduleOnDevice);

    // Host frame of `scene` (advanced or not) drawn into the device's scene
    // picture, its sprites' art from `textures` (none drawn without). Once
    // the module broke off (LiveScene::DisplayFailure) its frames are not
    // shown.
    void Draw(LiveScene& scene, preview::TextureBank* textures, bool advance, bool otherFilter);
    // The backdrop alone: the scene as it starts when there is no scene at
    // all (its module did not load).
    void DrawBackdrop();

    // What the frame shown drew.
    const DrawnFrame& Drawn() const { return drawn; }
    const preview::Camera& Camera() const { return camera; }

private:
    void DrawShadow(const preview::DrawItem& shadow);
    void DrawSprite(const preview::DrawItem& sprite, preview::TextureBank& textures, bool otherFilter);

    const DeviceCalls& device;
    bool moduleOnDevice;
    preview::Camera camera;
    base::Image backdrop, shadowDisc;
    DrawnFrame drawn;
    bool keptOne = false;  // some frame's picture is shown
};

}  // namespace live
