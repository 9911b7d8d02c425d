// A real Direct3D 8 device from the system's d3d8.dll (Windows only; under
// Wine it needs an X display), for checking what the module asks of the
// host's device against the real thing rather than against the simulator.
#pragma once

#include "sim/d3d8/d3d8_interface.h"

#include <cstdint>

namespace sim {

// Windowed, software vertex processing, on a hidden window of its own or on
// `window` (an HWND) with a back buffer of the size given, which can be
// locked so that the picture can be read back.
// Throws std::runtime_error naming the step that failed.
class RealDevice {
public:
    RealDevice();
    RealDevice(void* window, int width, int height);
    ~RealDevice();
    RealDevice(const RealDevice&) = delete;
    RealDevice& operator=(const RealDevice&) = delete;

    // The IDirect3DDevice8, as the host hands it over.
    void* Device() const { return device; }

    // Through the device's method table, slots 62 and 63; a failed call throws.
    uint32_t GetTextureStageState(uint32_t stage, uint32_t type) const;
    void SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) const;

private:
    void Release();

    void* library = nullptr;
    void* direct3d = nullptr;
    void* device = nullptr;
    void* window = nullptr;
    bool ownWindow = false;
};

}  // namespace sim
