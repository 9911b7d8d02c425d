// The preview picture: the scene's chosen frame as the host would draw it,
// labelled, and below it two strips, the ring's frame in each host frame of
// one cycle and the effect's frame at each call until it retires.
#pragma once

#include "base/image/image.h"
#include "preview/render.h"
#include "preview/scene.h"
#include "preview/textures.h"

#include <string>
#include <vector>

namespace preview {

struct Picture {
    base::Image image;
    // The scene's place in the picture and the camera that drew it: a world
    // point lands at (sceneLeft, sceneTop) + its projection.
    int sceneLeft = 0, sceneTop = 0, sceneWidth = 0, sceneHeight = 0;
    Camera camera;
    // Where each strip cell's sprite was drawn, in picture pixels.
    std::vector<ScreenRect> ringCells, effectCells;

    bool Locate(sim::Vec3 point, float& x, float& y) const;
};

// The fixed camera of the scene, looking at the row of rings from the front
// and a little above, so that the floor and the shadows on it show.
Camera SceneCamera(int width, int height);
inline constexpr int SceneWidth = 960;
inline constexpr int SceneHeight = 430;

// The scene's floor and sky, seen through `camera`, on a picture of the
// scene's size.
base::Image SceneBackdrop(const Camera& camera);
// Over the scene: which host frame it is, and when the module stopped at
// start-up, what it said.
void DrawSceneOverlay(base::Image& scene, const SceneRun& run, int hostFrame);

// `folderShown` is printed in the title.
Picture ComposePicture(const SceneRun& run, TextureBank& textures, const std::string& folderShown);

}  // namespace preview
