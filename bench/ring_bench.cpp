// The module's cost per frame, measured on the simulated host cut down to
// bare returns, so that what is left is the module's own work.
//
//   ring_bench rings N        N frames of 500 rings, every ring visible
//   ring_bench effects N      N frames of 20 effects, each drawing a frame
//   ring_bench allocations    10,000 frames of 500 rings and 20 effects,
//                             counting the heap allocations made after Init
//   ring_bench startup        start-up in microseconds (bench/startup_cost.h)
//
// Instructions are counted by callgrind (scripts/bench.sh): the frames of the
// first two modes run inside BenchRingFrames and BenchEffectFrames, so that
// collection can be switched on for them alone, and only the module's own
// object is summed. The allocation count needs no valgrind: this program
// replaces the heap's entry points and counts every call after Init.
#include "bench/startup_cost.h"
#include "sim/loader/loader.h"
#include "sim/loader/module.h"
#include "tests/testbed/bare_host.h"
#include "tests/testbed/mod_folder.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <string>

// Heap entry points -------------------------------------------------------

namespace {
volatile bool CountingAllocations = false;
volatile uint64_t AllocationsCounted = 0;

void CountAllocation()
{
    if (CountingAllocations)
        AllocationsCounted = AllocationsCounted + 1;
}
}  // namespace

// glibc's own allocator under the names it keeps for interposers.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

#define BENCH_EXPORT __attribute__((visibility("default")))

BENCH_EXPORT void* malloc(std::size_t size)
{
    CountAllocation();
    return __libc_malloc(size);
}

BENCH_EXPORT void* calloc(std::size_t count, std::size_t size)
{
    CountAllocation();
    return __libc_calloc(count, size);
}

BENCH_EXPORT void* realloc(void* block, std::size_t size)
{
    CountAllocation();
    return __libc_realloc(block, size);
}

BENCH_EXPORT void* memalign(std::size_t alignment, std::size_t size)
{
    CountAllocation();
    return __libc_memalign(alignment, size);
}

BENCH_EXPORT void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    CountAllocation();
    return __libc_memalign(alignment, size);
}

BENCH_EXPORT int posix_memalign(void** block, std::size_t alignment, std::size_t size)
{
    CountAllocation();
    *block = __libc_memalign(alignment, size);
    return *block ? 0 : ENOMEM;
}
}

// operator new reaches malloc above, from this program and from the module
// alike, so each allocation counts once.

// The world ---------------------------------------------------------------

namespace {

constexpr int Rings = 500;
constexpr int Effects = 20;
constexpr int AllocationFrames = 10000;

constexpr uint32_t RingRoutines[3] = {sim::address::RingDisplay1, sim::address::RingDisplay2,
                                      sim::address::RingDisplay3};

struct Bench {
    testbed::BareHost host;
    testbed::ModFolder folder;
    sim::Loader loader;
    sim::Module module{sim::Module::ShippedName(), folder.Path()};
    std::deque<sim::Task*> rings;
    std::deque<sim::Entity*> effects;

    Bench()
    {
        loader.resolvedPath = folder.SpriteIniPath();
        module.Init(folder.InitPath(), loader);
        // Every target redirected, or there is nothing to measure.
        for (uint32_t target : {sim::address::RingDisplay1, sim::address::RingDisplay2, sim::address::RingDisplay3,
                                sim::address::RingDisplayWithHeight, sim::address::EffectDisplay}) {
            if (*reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(target)) != 0xE9) {
                std::fprintf(stderr, "ring_bench: Init did not redirect 0x%08X\n", static_cast<unsigned>(target));
                std::exit(2);
            }
        }
        for (int i = 0; i < Rings; ++i)
            rings.push_back(&host.PlaceRing(static_cast<float>(i % 50) * 12.0f, 5.0f + static_cast<float>(i % 7),
                                            static_cast<float>(i / 50) * -12.0f));
        for (int i = 0; i < Effects; ++i)
            effects.push_back(&host.NewEntity({static_cast<float>(i) * 3.0f, 8.0f, -4.0f}));
    }

    // One host frame's worth of ring displays, spread over the four routines.
    void ShowRings()
    {
        for (int i = 0; i < Rings; ++i) {
            const uint32_t task = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(rings[i]));
            if (i % 4 == 3)
                sim::GuardedCall(sim::address::RingDisplayWithHeight, {task, sim::FloatBits(4.0f)});
            else
                sim::GuardedCall(RingRoutines[i % 4], {task});
        }
    }

    void ShowEffects()
    {
        for (sim::Entity* effect : effects)
            sim::GuardedCall(sim::address::EffectDisplay, {}, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(effect)));
    }
};

}  // namespace

// The measured frames; kept out of line under plain names for callgrind's
// --toggle-collect.
extern "C" __attribute__((noinline, used)) void BenchRingFrames(Bench* bench, int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        bench->ShowRings();
        bench->host.EndFrame();
    }
}

extern "C" __attribute__((noinline, used)) void BenchEffectFrames(Bench* bench, int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        // Mid-animation every frame, so each call advances, draws one frame
        // and does not retire.
        for (sim::Entity* effect : bench->effects) {
            effect->effectClock = 1.0f;
            effect->state = 0;
        }
        bench->ShowEffects();
        bench->host.EndFrame();
    }
}

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: ring_bench rings FRAMES | effects FRAMES | allocations | startup\n");
    return 2;
}

int CountAllocations(Bench& bench)
{
    const uint64_t requestsBefore = bench.host.RequestsRun();
    CountingAllocations = true;
    for (int frame = 0; frame < AllocationFrames; ++frame) {
        // A collected ring's effect ends; the next one starts where it was.
        for (sim::Entity* effect : bench.effects) {
            if (effect->state == 3) {
                effect->state = 0;
                effect->effectClock = 0.0f;
            }
        }
        bench.ShowRings();
        bench.ShowEffects();
        bench.host.EndFrame();
    }
    CountingAllocations = false;
    const uint64_t allocations = AllocationsCounted;
    const uint64_t requests = bench.host.RequestsRun() - requestsBefore;
    std::printf("draw requests run: %llu\n", static_cast<unsigned long long>(requests));
    std::printf("heap allocations after Init, %d frames of %d rings and %d effects: %llu (target 0: %s)\n",
                AllocationFrames, Rings, Effects, static_cast<unsigned long long>(allocations),
                allocations == 0 ? "met" : "NOT met");
    return allocations == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string mode = argv[1];
    if (mode == "startup")
        return bench::PrintStartupCost() ? 0 : 2;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 0;
    if ((mode == "rings" || mode == "effects") && frames < 1)
        return Usage();

    Bench bench;
    // One unmeasured frame first: lazy binding and first-touch work are the
    // loader's, not the frame's.
    bench.ShowRings();
    bench.ShowEffects();
    bench.host.EndFrame();
    if (bench.host.RequestsDropped() != 0) {
        std::fprintf(stderr, "ring_bench: the bare host dropped draw requests\n");
        return 2;
    }

    if (mode == "rings") {
        BenchRingFrames(&bench, frames);
        std::printf("visible ring displays: %lld\n", static_cast<long long>(frames) * Rings);
        return 0;
    }
    if (mode == "effects") {
        BenchEffectFrames(&bench, frames);
        std::printf("drawn effect displays: %lld\n", static_cast<long long>(frames) * Effects);
        return 0;
    }
    if (mode == "allocations")
        return CountAllocations(bench);
    return Usage();
}
