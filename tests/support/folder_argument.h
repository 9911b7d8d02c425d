// The command line of the tests' small programs (make_coins, make_sample_mod):
// one FOLDER to write into. An option is never taken for a folder: "--help"
// once made a folder of that name in the checkout.
#pragma once

#include <cstdio>
#include <cstring>

namespace testsupport {

// -1 with `folder` set when the program goes on; otherwise the exit status,
// after the usage (0 for --help or -h) or the refusal (2) was said.
inline int ReadFolderArgument(int argc, char** argv, const char* usage, const char*& folder)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: %s\n", usage);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: %s\n", usage);
        if (argc == 2 && argv[1][0] == '-')
            std::fprintf(stderr, "%s is an option this program does not know, not a folder\n", argv[1]);
        return 2;
    }
    folder = argv[1];
    return -1;
}

}  // namespace testsupport
