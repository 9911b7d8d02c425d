// The bare simulated host, for measuring the module alone: every host
// routine is a bare return of its convention (yes for visibility, no for
// pause), and so are the redirected routines and the device's two
// texture-stage methods; nothing is recorded or checked. Draw requests are
// kept in a fixed table and run at EndFrame, so after construction the host
// allocates nothing and what is left to count is the module's own work.
//
//   testbed::BareHost host;
//   sim::Task& ring = host.PlaceRing(1, 2, 3);
//   sim::GuardedCall(sim::address::RingDisplay1, {task address});
//   host.EndFrame();   // runs the module's draw callbacks
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/callers/guarded_call.h"
#include "sim/host/host_code.h"

namespace testbed {

class BareHost : public sim::HostWorld {
public:
    BareHost();
    ~BareHost();

    // Runs every draw request queued since the last frame, as the host calls
    // a callback (its argument alone, through the guarded caller), then
    // advances the frame counter.
    void EndFrame();

    // Draw requests run by EndFrame so far, and those dropped for want of
    // room in the table.
    uint64_t RequestsRun() const { return requestsRun; }
    uint64_t RequestsDropped() const { return requestsDropped; }

    struct Routines;

private:
    friend struct Routines;

    struct Request {
        uint32_t callback;
        int32_t argument;
    };
    static constexpr std::size_t QueueCapacity = 1024;
    Request queue[QueueCapacity] = {};
    std::size_t queued = 0;
    uint64_t requestsRun = 0;
    uint64_t requestsDropped = 0;
    struct DeviceObject {
        void* const* methods;
    } deviceObject{};
};

}  // namespace testbed
