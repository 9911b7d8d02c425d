// A frame's bytes through the guarded JPEG, BMP and TGA decodes, as the art
// import reads a frame that is no PNG or GIF: each decode gives a picture
// whole and within the size limits, or refuses with a reason in words. The
// formats' first bytes tell them apart, so at most one of them decodes the
// same bytes; and the checker and preview, which take PNG textures alone,
// refuse every one of them.
#include "tests/fuzz/fuzz_targets.h"
#include "tests/fuzz/words.h"

#include "base/image/bmp.h"
#include "base/image/jpeg.h"
#include "base/image/png.h"
#include "base/image/tga.h"

std::string CheckPictureInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const struct {
        const char* name;
        bool (*decode)(std::string_view, base::Image&, std::string&);
    } decodes[] = {{"JPEG", base::DecodeJpeg}, {"BMP", base::DecodeBmp}, {"TGA", base::DecodeTga}};
    int decoded = 0;
    for (const auto& d : decodes) {
        base::Image image;
        std::string error;
        if (!d.decode(bytes, image, error)) {
            if (const std::string problem = fuzz::WordsProblem(error); !problem.empty())
                return std::string("the ") + d.name + " reason " + problem;
            continue;
        }
        ++decoded;
        if (image.width < 1 || image.height < 1 || image.width > base::MostImageSide ||
            image.height > base::MostImageSide ||
            static_cast<long long>(image.width) * image.height > base::MostImagePixels)
            return std::string("a ") + d.name + " decoded as " + std::to_string(image.width) + " x " +
                   std::to_string(image.height);
        if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
            return std::string("a ") + d.name + " of " + std::to_string(image.pixels.size()) + " pixels";
    }
    if (decoded > 1)
        return "the same bytes decode as " + std::to_string(decoded) + " formats";
    base::Image texture;
    std::string error;
    if (decoded == 1 && base::DecodePng(std::string(bytes), texture, error))
        return "a texture decoder takes a picture that is no PNG";
    return {};
}
