// The simulated host's life, the trace's readers and the host's own calls;
// the routines the module calls are in host_recorders.cpp, the device in
// fake_device.cpp.
#include "sim/host/host.h"

#include "base/text/hex.h"

#include <cstdio>
#include <string>

namespace sim {

using code::Address;

namespace {

Host* active = nullptr;

}  // namespace

Host::Host(HostOptions hostOptions) : options(hostOptions)
{
    // Both fakes share one method table and one set of stage states; only their addresses differ,
    // which is how a call on a stale pointer is told apart.
    for (DeviceObject& object : devices)
        object.methods = DeviceMethods();
    for (uint32_t stage = 0; stage < 8; ++stage) {
        stageStates[stage][MagFilterState] = 1;  // D3DTEXF_POINT
        stageStates[stage][MinFilterState] = 1;
        stageStates[stage][MipFilterState] = 0;  // D3DTEXF_NONE
    }
    device = FakeDevice(0);
    WriteRoutines();
    active = this;
}

Host::~Host()
{
    // From here a late call into the host finds null and is reported on stderr instead of reaching
    // a dead object.
    active = nullptr;
}

Host* Host::Active(const char* routine)
{
    if (active == nullptr)
        std::fprintf(stderr, "simulated host: %s called with no simulated host\n", routine);
    return active;
}

// The state is taken during this call, so a recorder must record before it changes anything for
// the event to show what held on arrival. The reference points into the trace vector and may
// dangle after the next Record.
HostEvent& Host::Record(HostCall call, std::vector<uint32_t> args)
{
    HostEvent& event = trace.emplace_back();
    event.call = call;
    event.args = std::move(args);
    event.state = State();
    return event;
}

void Host::Problem(const std::string& text)
{
    problems.push_back(text);
}

DrawState Host::State() const
{
    // The copy's transform, depth and filters are overwritten below, because the matrix stack and
    // the stage table hold the current ones.
    DrawState state = drawing;
    state.transform = matrices.Current();
    state.matrixDepth = matrices.Depth();
    state.filter[0] = stageStates[0][MagFilterState];
    state.filter[1] = stageStates[0][MinFilterState];
    state.filter[2] = stageStates[0][MipFilterState];
    return state;
}

std::vector<HostCall> Host::Calls() const
{
    std::vector<HostCall> calls;
    for (const HostEvent& event : trace)
        calls.push_back(event.call);
    return calls;
}

std::vector<HostEvent> Host::EventsOf(HostCall call) const
{
    std::vector<HostEvent> events;
    for (const HostEvent& event : trace)
        if (event.call == call)
            events.push_back(event);
    return events;
}

std::vector<std::string> Host::Transcript() const
{
    std::vector<std::string> lines;
    for (const HostEvent& event : trace)
        lines.push_back(Describe(event));
    return lines;
}

// The two checks are independent, so one call can add two problems. The calls in this file expect
// 0, as a cdecl routine leaves its arguments to the caller; one that popped its single argument
// would be reported as removing 4 bytes, not 0.
void Host::CheckHostCall(const char* what, const GuardedCallResult& result, int32_t expectedDelta)
{
    if (!result.calleeSavedKept)
        Problem(std::string(what) + " did not keep EBX, ESI, EDI and EBP");
    if (result.stackDelta != expectedDelta)
        Problem(std::string(what) + " removed " + std::to_string(result.stackDelta) + " bytes of arguments, not " +
                std::to_string(expectedDelta));
}

void Host::EndFrame()
{
    std::vector<QueuedCallback> due;
    // Emptying the queue first means a callback that queues another request adds it for the next
    // EndFrame, and cannot invalidate this loop.
    due.swap(queue);
    for (const QueuedCallback& request : due) {
        // The whole stack is saved because a callback may leave it unbalanced; restoring it keeps
        // the fault from reaching the next callback. Material, blend and filter changes are not
        // undone and carry over.
        const MatrixStack outside = matrices;
        matrices.Reset(request.transform);
        // Recorded after the reset, so the event shows the transform the callback starts with.
        Record(HostCall::DrawCallback, {request.callback, static_cast<uint32_t>(request.argument)});
        const GuardedCallResult result = GuardedCall(request.callback, {static_cast<uint32_t>(request.argument)});
        CheckHostCall(("draw callback " + base::Hex(request.callback)).c_str(), result, 0);
        if (matrices.Depth() != 0)
            Problem("draw callback " + base::Hex(request.callback) + " left " + std::to_string(matrices.Depth()) +
                    " pushes unpopped");
        matrices = outside;
    }
    // Advanced last, so the callbacks run under the frame number that was current when EndFrame
    // began.
    AdvanceFrameCounter();
}

GuardedCallResult Host::CallRingDisplay(uint32_t address, Task& task)
{
    const GuardedCallResult result = GuardedCall(address, {Address(&task)});
    CheckHostCall(("ring display " + base::Hex(address)).c_str(), result, 0);
    return result;
}

GuardedCallResult Host::CallRingDisplayWithHeight(Task& task, float height)
{
    // The height travels as its bits in a 32-bit word: 1.0 goes as 0x3F800000.
    const GuardedCallResult result = GuardedCall(address::RingDisplayWithHeight, {Address(&task), FloatBits(height)});
    CheckHostCall("ring display with height", result, 0);
    return result;
}

GuardedCallResult Host::CallEffectDisplay(Entity& entity)
{
    // The argument list is empty because this routine takes its entity in ESI, not on the stack.
    const GuardedCallResult result = GuardedCall(EffectEntry(), {}, Address(&entity));
    CheckHostCall("effect display", result, 0);
    return result;
}

uint32_t Host::EffectEntry() const
{
    // In the call layout the host enters at 0x0044F790, 16 bytes before the target at 0x0044F7A0,
    // and reaches the target as a call within that routine.
    return options.effectTargetIsCall ? address::EffectCallingRoutine : address::EffectDisplay;
}

}  // namespace sim
