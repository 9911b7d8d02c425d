// The host's sprite records, laid out byte for byte as the host and the
// loader read them: little-endian, fields in order, no padding.
#pragma once

#include "platform/abi.h"

#include <cstddef>
#include <cstdint>

// One entry of a texture list. The loader and the host write the two words
// when they bring the archive's textures in; the module only zeroes them.
struct TextureName {
    const char* name;
    uint32_t attributes;
    uint32_t texture;
};

struct TextureList {
    TextureName* textures;
    uint32_t count;
};

// One frame of a flip-book: a square of `width` by `height` centred on
// (centerX, centerY), showing the whole of texture `textureIndex`.
struct SpriteFrame {
    int16_t width;
    int16_t height;
    int16_t centerX;
    int16_t centerY;
    int16_t u0;
    int16_t v0;
    int16_t u1;
    int16_t v1;
    int16_t textureIndex;
    int16_t attributes;
};

// What the host is handed to draw one frame of a sprite.
struct SpriteRecord {
    float x;
    float y;
    float z;
    float scaleX;
    float scaleY;
    int32_t angle;
    TextureList* textureList;
    SpriteFrame* frames;
};

static_assert(sizeof(TextureName) == 12);
static_assert(offsetof(TextureName, name) == 0);
static_assert(offsetof(TextureName, attributes) == 4);
static_assert(offsetof(TextureName, texture) == 8);

static_assert(sizeof(TextureList) == 8);
static_assert(offsetof(TextureList, textures) == 0);
static_assert(offsetof(TextureList, count) == 4);

static_assert(sizeof(SpriteFrame) == 20);
static_assert(offsetof(SpriteFrame, width) == 0);
static_assert(offsetof(SpriteFrame, height) == 2);
static_assert(offsetof(SpriteFrame, centerX) == 4);
static_assert(offsetof(SpriteFrame, centerY) == 6);
static_assert(offsetof(SpriteFrame, u0) == 8);
static_assert(offsetof(SpriteFrame, v0) == 10);
static_assert(offsetof(SpriteFrame, u1) == 12);
static_assert(offsetof(SpriteFrame, v1) == 14);
static_assert(offsetof(SpriteFrame, textureIndex) == 16);
static_assert(offsetof(SpriteFrame, attributes) == 18);

static_assert(sizeof(SpriteRecord) == 32);
static_assert(offsetof(SpriteRecord, x) == 0);
static_assert(offsetof(SpriteRecord, y) == 4);
static_assert(offsetof(SpriteRecord, z) == 8);
static_assert(offsetof(SpriteRecord, scaleX) == 12);
static_assert(offsetof(SpriteRecord, scaleY) == 16);
static_assert(offsetof(SpriteRecord, angle) == 20);
static_assert(offsetof(SpriteRecord, textureList) == 24);
static_assert(offsetof(SpriteRecord, frames) == 28);
