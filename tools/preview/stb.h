// The parts of Debian's stb headers the preview uses; their code is compiled
// once, in stb.cpp.
#pragma once

#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#include <stb_image.h>

#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
