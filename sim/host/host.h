// The simulated host: the game's routines, globals and Direct3D 8 device at
// their fixed addresses, in this process, for the module to call.
//
//   sim::Host host;                          // maps the host, writes its routines
//   sim::Task& ring = host.PlaceRing(1, 2, 3);
//   host.CallRingDisplay(sim::address::RingDisplay1, ring);  // as the host calls it
//   host.EndFrame();                         // runs the queued draw callbacks
//   EXPECT_EQ(host.Calls(), (std::vector<sim::HostCall>{...}));
//
// Every host routine is a recorder reached by a five-byte jump at its address
// and built with that routine's calling convention. A recorder appends one
// HostEvent to the trace (its arguments as 32-bit words, floats by their
// bits, with the drawing state when the call arrived) and answers as the
// scenario says. Yes/no answers leave junk in the upper 24 bits of EAX, since
// only AL is defined. What the module did wrong but the real host would not
// report (an unbalanced pop, a wrong selector, a callback that broke a
// callee-saved register, a device method outside 62 and 63) goes to
// `problems`; a test should expect it empty.
//
// One Host exists at a time; it rewrites every host routine when it is made,
// so each test starts from the host's own code whatever an earlier test of
// the same process patched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "sim/callers/guarded_call.h"
#include "sim/host/host_code.h"
#include "sim/host/host_map.h"
#include "sim/host/matrix.h"

namespace sim {

// The host's drawing state at one moment.
struct DrawState {
    Matrix transform = Matrix::Identity();
    int matrixDepth = 0;               // pushes not yet popped
    bool materialSet = false;          // false: the host's own colour (after a reset)
    float material[4] = {1, 1, 1, 1};  // a, r, g, b as last set
    // Stage 0: magnification, minification, mip filter, as the fake devices
    // hold them (not read from a device the test put in their place).
    uint32_t filter[3] = {};
    int32_t blend[2] = {-1, -1};       // last mode given with selector 0 and 1; -1 never set
    uint32_t textureList = 0;          // last HostSetTextureList
};

// What a HostDrawSprite3D call pointed at, read at the call.
struct SpriteDraw {
    SpriteRecordView record{};
    bool frameInTable = false;  // the frame lies within the record's texture list and frames
    SpriteFrameView frame{};
    std::string textureName;    // the frame's texture, when its list names it
};

struct HostEvent {
    HostCall call{};
    // Register arguments first (ECX, then EDX), then the stack, first lowest.
    std::vector<uint32_t> args;
    DrawState state;
    Vec3 position;      // IsVisible: the point read through its first argument
    SpriteDraw sprite;  // DrawSprite3D

    int32_t Int(std::size_t i) const { return static_cast<int32_t>(args.at(i)); }
    float Float(std::size_t i) const { return BitsFloat(args.at(i)); }
};

// "HostSetBlendMode(0, 8)": the event as one line, floats exact (%.9g).
std::string Describe(const HostEvent& event);
std::string Describe(HostCall call, const std::vector<uint32_t>& args);

struct HostOptions {
    // Lay the effect target out as a five-byte call inside a larger host
    // routine instead of as the entry of a routine.
    bool effectTargetIsCall = false;
};

// A draw request waiting for the end of the frame.
struct QueuedCallback {
    uint32_t callback;
    int32_t argument;
    float depth;
    int32_t flags;
    Matrix transform;  // current when it was queued
};

// The host's globals and its world (NewEntity, PlaceRing) come from
// HostWorld; `device` points at the first fake device to start with.
class Host : public HostWorld {
public:
    explicit Host(HostOptions options = {});
    ~Host();

    // Scripted answers.
    bool visible = true;
    std::function<bool(Vec3 position, float radius)> visibility;  // used instead of `visible` when set
    bool paused = false;
    // What AL holds for a yes; the host promises only that it is non-zero.
    uint8_t yesAnswer = 1;
    // After every device call the device pointer moves to the other of two
    // fake devices, so a module that kept the pointer calls a stale one.
    bool swapDeviceAfterEachCall = false;
    // Called from HostDrawSprite3D once its event is recorded, while the
    // module's draw is under way: where the device is not one of the fakes,
    // a test reads its state here through the device itself.
    std::function<void(const HostEvent& draw)> duringSpriteDraw;

    std::vector<HostEvent> trace;
    std::vector<std::string> problems;

    std::vector<HostCall> Calls() const;
    std::vector<HostEvent> EventsOf(HostCall call) const;
    std::vector<std::string> Transcript() const;

    // The device's texture-stage states (8 stages, types 0-31). They start at
    // Direct3D 8's defaults: filters point, point, none.
    uint32_t StageState(uint32_t stage, uint32_t type) const;
    void SetStageState(uint32_t stage, uint32_t type, uint32_t value);
    void SetFilterStates(uint32_t mag, uint32_t min, uint32_t mip);
    uint32_t FakeDevice(int which = 0) const;  // address of fake device 0 or 1

    DrawState State() const;
    const Matrix& CurrentTransform() const { return matrices.Current(); }
    int MatrixDepth() const { return matrices.Depth(); }

    const std::vector<QueuedCallback>& Queued() const { return queue; }
    // The end of a frame, as the host does it: runs every queued callback in
    // queue order, each under the transform current when it was queued and
    // called as the host calls it (cdecl, its argument alone, a stack aligned
    // to 4 only, callee-saved registers checked), then advances the frame
    // counter by one.
    void EndFrame();

    // The host's own calls of the routines the module redirects.
    GuardedCallResult CallRingDisplay(uint32_t address, Task& task);
    GuardedCallResult CallRingDisplayWithHeight(Task& task, float height);
    GuardedCallResult CallEffectDisplay(Entity& entity);
    // Where the host enters to run its effect display: the target itself, or
    // the routine that holds it as a call.
    uint32_t EffectEntry() const;

    struct Recorders;  // the routines the module calls (host_recorders.cpp)
    struct Device;  // the fake device's methods (fake_device.cpp)
    struct DeviceObject {
        void* const* methods;
    };

private:
    friend struct Recorders;
    friend struct Device;

    // The host the routines and the device's methods reach; null, said on
    // stderr, when there is none.
    static Host* Active(const char* routine);
    static void* const* DeviceMethods();

    HostEvent& Record(HostCall call, std::vector<uint32_t> args);
    void Problem(const std::string& text);
    void CheckHostCall(const char* what, const GuardedCallResult& result, int32_t expectedDelta);
    void WriteRoutines();

    HostOptions options;
    MatrixStack matrices;
    DrawState drawing;  // everything but the transform, which `matrices` holds
    uint32_t stageStates[8][32] = {};
    DeviceObject devices[2];
    std::vector<QueuedCallback> queue;
};

}  // namespace sim
