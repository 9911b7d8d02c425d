// A PNG file's bytes through the one guarded decode, then the way each tool
// takes a texture: the preview loads it from a file and draws it or a
// placeholder, the checker decodes it in a mod folder's archive. A picture
// comes out whole and within the size limits, or the file is refused with
// a reason in words, and both tools say the same of it (the checker names
// a file that is no PNG at all by what it is instead).
#include "tests/fuzz/folder_input.h"
#include "tests/fuzz/fuzz_targets.h"
#include "tests/fuzz/words.h"

#include "base/image/png.h"
#include "check/checker.h"
#include "preview/textures.h"

std::string CheckPngInput(const uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    base::Image image;
    std::string error;
    int channels = 0;
    const bool decoded = base::DecodePng(bytes, image, error, &channels);
    if (decoded) {
        if (image.width < 1 || image.height < 1 || image.width > base::MostImageSide ||
            image.height > base::MostImageSide ||
            static_cast<long long>(image.width) * image.height > base::MostImagePixels)
            return "decoded as " + std::to_string(image.width) + " x " + std::to_string(image.height);
        if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
            return "a picture of " + std::to_string(image.pixels.size()) + " pixels";
        if (channels < 1 || channels > 4)
            return "decoded with " + std::to_string(channels) + " channels";
    } else if (const std::string problem = fuzz::WordsProblem(error); !problem.empty()) {
        return "the reason " + problem;
    }

    // In a mod folder, as frame 0 of the ring.
    const std::string sound = base::EncodePng(base::Image(4, 4, {1, 2, 3, 255}));
    testbed::ModFolder folder;
    fuzz::WriteFolderFiles(folder, {
        {"mod.ini", "Name=x\nAuthor=a\nDescription=d\nVersion=1\nDLLFile=mod.ini\n"},
        {"config.ini", ""},
        {"system/sprite.ini", "[Object]\nTextureCount=1\n[Effect]\nTextureCount=1\n"},
        {"textures/OBJ_RING/index.txt", "1,ring0.png\n"},
        {"textures/OBJ_RING/ring0.png", bytes},
        {"textures/EFF_RING/index.txt", "2,e.png\n"},
        {"textures/EFF_RING/e.png", sound},
    });

    base::Image loaded;
    std::string loadError;
    const bool loadedWell = base::LoadPng(folder.Path() / "textures" / "OBJ_RING" / "ring0.png", loaded, loadError);
    if (loadedWell != decoded && size > 0)
        return std::string("the file ") + (loadedWell ? "loads" : "does not load") + ", the bytes " +
               (decoded ? "decode" : "do not decode");
    if (!loadedWell && size > 0 && loadError.find(error) == std::string::npos)
        return "loading says \"" + loadError + "\", decoding \"" + error + "\"";

    const uint32_t list = 0x1000;
    preview::TextureBank bank(folder.ToolPath(), {{list, "OBJ_RING"}});
    const base::Image& drawn = bank.Texture(list, "ring0", 0);
    const bool placeholder = !decoded || drawn.pixels != image.pixels;
    if (placeholder == decoded)
        return std::string("the preview draws ") + (placeholder ? "a placeholder for a sound picture" : "the file");
    if (!decoded && bank.Problems().empty())
        return "the preview draws a placeholder without a word";

    const check::Report report = check::CheckModFolder(folder.ToolPath());
    // A file that is no PNG at all the checker names by what it is; one that
    // starts as a PNG, by the decoder's reason.
    bool refused = false;
    for (const base::Problem& diagnostic : report.diagnostics) {
        const std::string& message = diagnostic.message;
        if (diagnostic.file.find("ring0.png") == std::string::npos || diagnostic.severity != base::Severity::Error ||
            message.find("so frame 0 of the ring sprite has no texture") == std::string::npos)
            continue;
        if (message.starts_with("does not decode as PNG") && message.find("(" + error + ")") == std::string::npos)
            return "the checker says \"" + message + "\", the decoder \"" + error + "\"";
        refused = true;
    }
    if (refused == decoded)
        return std::string("the checker ") + (refused ? "refuses a sound picture" : "takes a file the decoder refuses");
    return {};
}
