// libFuzzer entry of the settings reader's fuzzer (see scripts/fuzz.sh).
#include "ini_fuzz_body.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string problem = CheckIniInput(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "settings reader check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
