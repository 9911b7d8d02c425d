#include "preview/animation.h"

#include "preview/gif.h"
#include "preview/palette.h"
#include "preview/picture.h"
#include "preview/render.h"


namespace preview {

namespace {

// The scene as the host drew it in one frame, without the overlay.
base::Image SceneAt(const SceneRun& run, int hostFrame, const base::Image& backdrop, const Camera& camera,
                    TextureBank& textures)
{
    base::Image scene = backdrop;
    Rasterise(scene, camera, run.frames[static_cast<size_t>(hostFrame)], textures);
    return scene;
}

}  // namespace

int Centiseconds(int hostFrame)
{
    // hostFrame x 100 / 60, to the nearest (no frame count ever ends in a half).
    return (hostFrame * 10 + 3) / 6;
}

Animation ComposeAnimation(const SceneRun& run, TextureBank& textures)
{
    Animation animation;
    animation.width = SceneWidth;
    animation.height = SceneHeight;
    animation.hostFrames = static_cast<int>(run.frames.size());
    const Camera camera = SceneCamera(SceneWidth, SceneHeight);
    const base::Image backdrop = SceneBackdrop(camera);
    const int end = animation.hostFrames;

    // Where the GIF frames start: at the first host frame, and wherever the
    // picture differs from the one on show, once the GIF frame on show has
    // lasted its shortest and the new one would too.
    if (end > 0) {
        animation.starts.push_back(0);
        base::Image shown = SceneAt(run, 0, backdrop, camera, textures);
        for (int frame = 1; frame < end; ++frame) {
            const int at = Centiseconds(frame);
            if (at - Centiseconds(animation.starts.back()) < ShortestDelay || Centiseconds(end) - at < ShortestDelay)
                continue;
            base::Image scene = SceneAt(run, frame, backdrop, camera, textures);
            if (scene.pixels != shown.pixels) {
                animation.starts.push_back(frame);
                shown = std::move(scene);
            }
        }
    }
    for (size_t i = 0; i < animation.starts.size(); ++i) {
        const int next = i + 1 < animation.starts.size() ? animation.starts[i + 1] : end;
        animation.delays.push_back(Centiseconds(next) - Centiseconds(animation.starts[i]));
    }

    // Each GIF frame's picture, with its host frame written on it; twice,
    // to gather the palette and then to write the frames in it, rather than
    // keeping every picture.
    auto picture = [&](int start) {
        base::Image scene = SceneAt(run, start, backdrop, camera, textures);
        DrawSceneOverlay(scene, run, start);
        return scene;
    };
    Palette palette(GifWriter::Unchanged);
    for (int start : animation.starts)
        palette.Add(picture(start));
    palette.Build();
    GifWriter writer(animation.width, animation.height, palette.Colours());
    for (size_t i = 0; i < animation.starts.size(); ++i)
        writer.AddFrame(palette.Map(picture(animation.starts[i])), animation.delays[i]);
    animation.file = writer.Finish();
    return animation;
}

}  // namespace preview
