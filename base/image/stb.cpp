// The implementation of the stb image reader and writer, compiled here once.
// It is someone else's code: its warnings are not ours to fix.
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "base/image/stb.h"

void base::ForgetDecoderReason()
{
    stbi__g_failure_reason = nullptr;
}
