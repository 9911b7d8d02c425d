// make_sample_mod FOLDER: completes a mod folder of the checker's program
// tests with a manifest, a stand-in module and four textures per archive.
#include "tests/unit/check/sample_mod.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: make_sample_mod FOLDER\n", stderr);
        return 2;
    }
    try {
        checktest::WriteSampleMod(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_sample_mod: %s\n", error.what());
        return 1;
    }
    return 0;
}
