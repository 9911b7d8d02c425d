#include "live/scene_drawer.h"

#include "preview/picture.h"
#include "preview/shadow.h"
#include "sim/d3d8/d3d8_interface.h"

namespace live {

namespace d3d8 = sim::d3d8;

SceneDrawer::SceneDrawer(const DeviceCalls& calls, bool moduleDraws)
    : device(calls), moduleOnDevice(moduleDraws), camera(preview::SceneCamera(WindowWidth, SceneHeight)),
      backdrop(preview::SceneBackdrop(camera)), shadowDisc(preview::ShadowDisc())
{
}

void SceneDrawer::Draw(LiveScene& scene, preview::TextureBank* textures, bool advance, bool otherFilter)
{
    const DrawnFrame shown = drawn;
    drawn.ringTexture.clear();
    drawn.effectTexture.clear();
    device.beginScene();
    device.drawBackdrop(backdrop);
    drawn.hostFrame = scene.Step(advance, [&](const preview::DrawItem& item) {
        if (item.kind == preview::DrawItem::Kind::Shadow)
            DrawShadow(item);
        else if (textures)
            DrawSprite(item, *textures, otherFilter);
    }).hostFrame;
    // A frame the module broke off in is drawn in part, and the ones after
    // it without the module: the last whole picture stays, once there is
    // one.
    const bool keep = scene.DisplayFailure().empty() || !keptOne;
    device.endScene(keep);
    keptOne = keptOne || keep;
    if (!keep)
        drawn = shown;
}

void SceneDrawer::DrawBackdrop()
{
    drawn = {};
    device.beginScene();
    device.drawBackdrop(backdrop);
    device.endScene(true);
    keptOne = true;
}

void SceneDrawer::DrawShadow(const preview::DrawItem& shadow)
{
    ScreenQuad quad;
    if (!ShadowQuad(camera, shadow, quad))
        return;
    if (void* disc = device.textureOf(shadowDisc, nullptr))
        device.drawQuad(disc, quad, d3d8::FilterLinear);
}

void SceneDrawer::DrawSprite(const preview::DrawItem& sprite, preview::TextureBank& textures, bool otherFilter)
{
    // A frame outside the record's table would be garbage to the host too.
    ScreenQuad quad;
    if (!sprite.frameInTable || !SpriteQuad(camera, sprite, quad))
        return;
    void* texture = device.textureOf(textures.Texture(sprite.textureList, sprite.textureName, sprite.textureIndex),
                                     nullptr);
    if (!texture)
        return;  // the device could not make it: the start said so
    // The filter the module's draw pass set on this very device (without
    // the pass on the device, the simulator's record of it).
    const uint32_t file = moduleOnDevice ? device.stageFilter() : sprite.filter[0];
    if (otherFilter) {
        drawn.filter = file == d3d8::FilterLinear ? d3d8::FilterPoint : d3d8::FilterLinear;
        device.drawQuad(texture, quad, drawn.filter);
    } else {
        drawn.filter = file;
        device.drawQuad(texture, quad, 0);
    }
    const std::string archive = textures.ArchiveOf(sprite.textureList);
    if (archive == "OBJ_RING" && drawn.ringTexture.empty())
        drawn.ringTexture = sprite.textureName;
    else if (archive == "EFF_RING" && drawn.effectTexture.empty())
        drawn.effectTexture = sprite.textureName;
}

}  // namespace live
