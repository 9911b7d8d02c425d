#include "preview/draw_list.h"

#include "sim/host/host.h"

namespace preview {

namespace {

float Clamp01(float value)
{
    if (!(value > 0))  // NaN too
        return 0;
    return value < 1 ? value : 1;
}

Tint ColourOf(const sim::DrawState& state)
{
    if (!state.materialSet)
        return {};
    return {Clamp01(state.material[0]), Clamp01(state.material[1]), Clamp01(state.material[2]),
            Clamp01(state.material[3])};
}

}  // namespace

DrawItem DrawItemOf(const sim::HostEvent& event)
{
    DrawItem item;
    item.kind = event.call == sim::HostCall::DrawShadow ? DrawItem::Kind::Shadow : DrawItem::Kind::Sprite;
    item.transform = event.state.transform;
    item.colour = ColourOf(event.state);
    for (int i = 0; i < 3; ++i)
        item.filter[i] = event.state.filter[i];
    item.blend[0] = event.state.blend[0];
    item.blend[1] = event.state.blend[1];
    if (item.kind == DrawItem::Kind::Shadow)
        return item;
    // The list a sprite's textures come from is its record's own: the list
    // last made current may belong to another kind of sprite by the time
    // the host runs the queued draws.
    const sim::SpriteRecordView& record = event.sprite.record;
    item.textureList = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record.textureList));
    item.textureName = event.sprite.textureName;
    item.textureIndex = event.sprite.frame.textureIndex;
    item.frameInTable = event.sprite.frameInTable;
    item.frame = event.sprite.frame;
    item.position = {record.x, record.y, record.z};
    item.scaleX = record.scaleX;
    item.scaleY = record.scaleY;
    item.angle = record.angle;
    return item;
}

DrawList DrawListOf(const std::vector<sim::HostEvent>& events)
{
    DrawList list;
    for (const sim::HostEvent& event : events)
        if (event.call == sim::HostCall::DrawShadow || event.call == sim::HostCall::DrawSprite3D)
            list.push_back(DrawItemOf(event));
    return list;
}

}  // namespace preview
