// libFuzzer's entry for one target, named at build time (see
// tests/fuzz/CMakeLists.txt and scripts/fuzz.sh).
#include "tests/fuzz/fuzz_targets.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const FuzzTarget* const target = FindFuzzTarget(FLIPRINGS_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", FLIPRINGS_FUZZ_TARGET);
        std::abort();
    }
    const std::string problem = target->check(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz target %s: check failed: %s\n", target->name, problem.c_str());
        std::abort();
    }
    return 0;
}
