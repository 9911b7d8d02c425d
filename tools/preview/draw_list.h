// What the host was asked to draw in one host frame, in the order it drew
// it: the draw list that a front end turns into pixels (the preview's
// software rasteriser, or a window that draws through Direct3D 8). Plain
// values only, read from the simulated host at each call.
#pragma once

#include "sim/host/host_map.h"
#include "sim/host/matrix.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {
struct HostEvent;
}

namespace preview {

// A colour to multiply by, 0 to 1 a channel.
struct Tint {
    float a = 1, r = 1, g = 1, b = 1;
};

struct DrawItem {
    enum class Kind { Sprite, Shadow };
    Kind kind = Kind::Sprite;
    // The transform in force at the call: the host's matrix stack, from the
    // sprite's (or the shadow disc's) own space to the world.
    sim::Matrix transform = sim::Matrix::Identity();

    // A sprite (HostDrawSprite3D); a shadow is the host's disc of radius
    // ShadowRadius lying flat under `transform`, and uses none of these.
    uint32_t textureList = 0;   // the sprite record's texture list (its address), as TextureBank takes it
    std::string textureName;    // the frame's texture, "ring3", when its list names it
    int textureIndex = 0;       // the frame's texture index in that list
    bool frameInTable = false;  // false: the frame lies outside its record's list, and the host draws garbage
    sim::SpriteFrameView frame{};         // size, centre, texture coordinates (0-255)
    sim::Vec3 position;                   // the record's position, in the sprite's own space
    float scaleX = 1, scaleY = 1;         // the record's scale
    int32_t angle = 0;                    // the record's angle, in the host's units (0x10000 a turn)
    Tint colour;                          // the material colour; white when the module left the host's own
    uint32_t filter[3] = {};              // stage 0: magnification, minification, mip filter (Direct3D 8 values)
    int32_t blend[2] = {-1, -1};          // the blend modes last given with selector 0 and 1; -1 never set
};

using DrawList = std::vector<DrawItem>;

// An archive as the module registered it with the loader: a sprite's
// `textureList` names it.
struct Archive {
    uint32_t textureList = 0;  // address of the module's texture list
    std::string name;          // "OBJ_RING"
};

// The sprites and shadows among `events`, in order; other calls are left out.
DrawList DrawListOf(const std::vector<sim::HostEvent>& events);
// One HostDrawSprite3D or HostDrawShadow event.
DrawItem DrawItemOf(const sim::HostEvent& event);

}  // namespace preview
