// The shipped module's own cost, counted instruction by instruction: the
// package's fliprings.dll, loaded where it stands into the bare simulated
// host under Wine (the host launcher image reserves the host's range), with
// every path single-stepped (step_counter_windows.h).
//
//   shipped_bench MODFOLDER     loads MODFOLDER\fliprings.dll, starts it with
//                               that folder's settings, and prints the figures;
//                               then start-up's cost in microseconds, with the
//                               probe build beside this program
//
// Counted per path: the instructions inside the module's image, those in the
// stubs it wrote, and those outside both the module and the simulated host
// (system code), which a display path must not reach. A figure over its
// target is printed as such; the exit status says only whether the
// measurement ran (0) or could not (2).
#include "base/files/narrow_path.h"
#include "bench/startup_cost.h"
#include "bench/step_counter_windows.h"
#include "sim/loader/loader.h"
#include "sim/loader/module.h"
#include "tests/testbed/bare_host.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// Each path is stepped this many times; the figures are per display.
constexpr int Repeats = 4;

constexpr uint64_t RingTarget = 200;
constexpr uint64_t EffectTarget = 160;

uint32_t Word(const void* pointer)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

uint32_t BranchDestination(uint32_t address)
{
    const auto* code = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(address));
    uint32_t displacement;
    std::memcpy(&displacement, code + 1, 4);
    return address + 5 + displacement;
}

struct Bench {
    testbed::BareHost host;
    sim::Loader loader;
    sim::Module module;
    sim::Task* ring = nullptr;
    sim::Entity* effect = nullptr;

    explicit Bench(const std::filesystem::path& folder) : module(folder / "fliprings.dll")
    {
        loader.resolvedPath = base::NarrowName(folder / "system" / "sprite.ini");
        module.Init(base::NarrowName(folder), loader);
        ring = &host.PlaceRing(12.0f, 5.0f, -12.0f);
        effect = &host.NewEntity({3.0f, 8.0f, -4.0f});
    }
};

// The measured paths: the host's call of a redirected routine, then the end
// of its frame, where the host runs the draw callback that call queued.
void RingFrame(void* context)
{
    Bench& bench = *static_cast<Bench*>(context);
    sim::GuardedCall(sim::address::RingDisplay1, {Word(bench.ring)});
    bench.host.EndFrame();
}

void RingWithHeightFrame(void* context)
{
    Bench& bench = *static_cast<Bench*>(context);
    sim::GuardedCall(sim::address::RingDisplayWithHeight, {Word(bench.ring), sim::FloatBits(4.0f)});
    bench.host.EndFrame();
}

void EffectFrame(void* context)
{
    Bench& bench = *static_cast<Bench*>(context);
    sim::GuardedCall(sim::address::EffectDisplay, {}, Word(bench.effect));
    bench.host.EndFrame();
}

// Mid-animation, so that the call advances, draws one frame and does not
// retire.
void ResetEffect(Bench& bench)
{
    bench.effect->effectClock = 1.0f;
    bench.effect->state = 0;
}

struct Figure {
    bench::StepCounts total;
    uint64_t requests = 0;  // draw callbacks the host ran
};

Figure Measure(Bench& bench, const bench::StepRanges& ranges, void (*path)(void*), bool effect)
{
    Figure figure;
    const uint64_t before = bench.host.RequestsRun();
    for (int i = 0; i < Repeats; ++i) {
        if (effect)
            ResetEffect(bench);
        const bench::StepCounts counts = bench::CountSteps(ranges, path, &bench);
        figure.total.module += counts.module;
        figure.total.stubs += counts.stubs;
        figure.total.host += counts.host;
        figure.total.system += counts.system;
    }
    figure.requests = bench.host.RequestsRun() - before;
    return figure;
}

std::string PerDisplay(uint64_t total)
{
    char text[32];
    if (total % Repeats == 0)
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(total / Repeats));
    else
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(total) / Repeats);
    return text;
}

const char* Verdict(uint64_t total, uint64_t target)
{
    return total <= target * Repeats ? "met" : "NOT met";
}

void PrintFigure(const char* what, const Figure& figure, uint64_t target)
{
    std::printf("  %s: %s (target at most %llu: %s)", what, PerDisplay(figure.total.module).c_str(),
                static_cast<unsigned long long>(target), Verdict(figure.total.module, target));
    if (figure.total.stubs != 0)
        std::printf(", and %s in its entry stub", PerDisplay(figure.total.stubs).c_str());
    std::printf("\n");
}

int Run(const std::filesystem::path& folder)
{
    if (!bench::CountStepsIsExact()) {
        std::fprintf(stderr, "shipped_bench: single-stepping a known routine gave a wrong count\n");
        return 2;
    }
    Bench bench(folder);
    for (uint32_t target : {sim::address::RingDisplay1, sim::address::RingDisplayWithHeight,
                            sim::address::EffectDisplay}) {
        if (*reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(target)) != 0xE9) {
            std::fprintf(stderr, "shipped_bench: Init did not redirect 0x%08X\n", static_cast<unsigned>(target));
            return 2;
        }
    }
    void* const moduleCode = bench.module.Symbol("Init");
    bench::StepRanges ranges;
    ranges.module = bench::ImageHolding(moduleCode);
    ranges.stubs = bench::PagesHolding(reinterpret_cast<const void*>(
        static_cast<uintptr_t>(BranchDestination(sim::address::EffectDisplay))));
    ranges.host[0] = bench::ImageHolding(reinterpret_cast<const void*>(static_cast<uintptr_t>(sim::address::IsVisible)));
    ranges.host[1] = bench::ImageHolding(reinterpret_cast<const void*>(&RingFrame));
    if (ranges.stubs.start < ranges.module.end && ranges.module.start < ranges.stubs.end)
        ranges.stubs = {};  // the effect's jump leads into the image itself

    // One untraced round first, as the game's first frame would be.
    ResetEffect(bench);
    RingFrame(&bench);
    RingWithHeightFrame(&bench);
    EffectFrame(&bench);

    const Figure ring = Measure(bench, ranges, &RingFrame, false);
    const Figure withHeight = Measure(bench, ranges, &RingWithHeightFrame, false);
    const Figure effect = Measure(bench, ranges, &EffectFrame, true);
    if (ring.requests != Repeats || withHeight.requests != Repeats || effect.requests != Repeats) {
        std::fprintf(stderr, "shipped_bench: a measured display queued no draw (%llu, %llu, %llu of %d)\n",
                     static_cast<unsigned long long>(ring.requests),
                     static_cast<unsigned long long>(withHeight.requests),
                     static_cast<unsigned long long>(effect.requests), Repeats);
        return 2;
    }

    PrintFigure("per visible ring through RingDisplay, with its shadow and draw pass", ring, RingTarget);
    PrintFigure("per visible ring through RingDisplayWithHeight, likewise", withHeight, RingTarget);
    PrintFigure("per drawn effect frame (RingEffectDisplay, DrawEffectSprite)", effect, EffectTarget);
    const uint64_t system = ring.total.system + withHeight.total.system + effect.total.system;
    std::printf("  system instructions on these paths: %llu (target 0: %s)\n", static_cast<unsigned long long>(system),
                system == 0 ? "met" : "NOT met");
    std::printf("  (simulated host, per ring, ring with height, effect: %s, %s, %s)\n",
                PerDisplay(ring.total.host).c_str(), PerDisplay(withHeight.total.host).c_str(),
                PerDisplay(effect.total.host).c_str());
    return 0;
}

}  // namespace

extern "C" __declspec(dllexport) int FlipringsRunBench(void)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int status = 2;
    if (argv == nullptr || argc != 2) {
        std::fprintf(stderr, "usage: shipped_bench MODFOLDER\n");
    } else {
        try {
            status = Run(std::filesystem::path(argv[1]));
            // With a host of its own: the measured one is gone by now.
            if (status == 0 && !bench::PrintStartupCost())
                status = 2;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "shipped_bench: %s\n", error.what());
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}
