// The two options from the module's config.ini, written once by Init and only
// read afterwards.
#pragma once

#include "platform/abi.h"

#include <cstdint>

class IniFile;

constexpr uint32_t FilterPoint = 1;   // D3DTEXF_POINT
constexpr uint32_t FilterLinear = 2;  // D3DTEXF_LINEAR

// What the keys of "Sprite Options" are when missing: "filter" 0 (point),
// "rendershadow" true. The tools take them from here.
constexpr int32_t DefaultFilterSetting = 0;
constexpr bool DefaultRenderShadow = true;

extern uint32_t FilterMode FLIPRINGS_HIDDEN;  // 0 until Init sets it
extern bool ShadowEnabled FLIPRINGS_HIDDEN; // true until Init says otherwise

// Sets both options from the settings file ("Sprite Options").
void LoadOptions(const IniFile& settings);
