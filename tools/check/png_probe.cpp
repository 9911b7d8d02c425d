#include "check/png_probe.h"

// Debian's stb image reader, compiled into this file alone (static, so the
// preview's own copy stays apart). Its warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <climits>

namespace check {

bool ProbePng(const std::string& bytes, int& width, int& height, bool& alpha, std::string& error)
{
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "too large";
        return false;
    }
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unreadable";
        return false;
    }
    stbi_image_free(pixels);
    // Grey with alpha (2) or RGBA (4); a palette with transparency is read as 4.
    alpha = channels == 2 || channels == 4;
    return true;
}

}  // namespace check
