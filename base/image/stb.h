// The parts of Debian's stb headers the tools use; their code is compiled
// once, in stb.cpp, for every program. Included by base/image alone.
#pragma once

#include "base/image/image.h"

// The formats the import reads besides PNG and GIF; each is walked by a
// guarded decode of its own before stb sees it.
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>

#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

static_assert(STBI_MAX_DIMENSIONS == base::MostImageSide);

namespace base {

// Forgets stb's reason for an earlier failure, so that a failure it gives
// no reason of its own for is never explained by another file's.
void ForgetDecoderReason();

}  // namespace base
