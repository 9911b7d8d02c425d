// fliprings-art: brings a modder's art into a mod folder as a texture
// archive (import; also what a file dropped on the program does), and draws
// the mod's own textures (draw, which the package command runs).
#include "art/archives.h"
#include "art/import.h"
#include "desktop/desktop.h"
#include "base/files/narrow_path.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace {

const char Usage[] =
    "usage: fliprings-art import SOURCE [--archive OBJ_RING|EFF_RING] [--frame WxH] [--size N]\n"
    "                            [MODFOLDER]\n"
    "       fliprings-art SOURCE           (a file or folder dropped on the program)\n"
    "       fliprings-art draw MODFOLDER\n"
    "import  makes SOURCE the textures of an archive of MODFOLDER (default: the current\n"
    "        folder; for a dropped SOURCE, the program's own folder): textures/OBJ_RING/\n"
    "        (the ring) or textures/EFF_RING/ (the collect effect), and sets TextureCount\n"
    "        in system/sprite.ini (and FrameIncrement for a GIF, to keep its speed).\n"
    "        What stood there is kept in backup/, sprite.ini as sprite.ini.bak.\n"
    "        SOURCE: a strip or grid of frames in one PNG (square frames of its height,\n"
    "        or --frame WxH), an animated GIF, or a folder of frames named in order\n"
    "        (coin_1.png, coin_2.png ... coin_10.png).\n"
    "--size N  every texture N x N (a power of two, 8 to 1024), frames scaled to fill it;\n"
    "        without it frames over 256 are scaled down to 256, smaller ones kept as they are.\n"
    "draw    draws the mod's own ring and effect textures into MODFOLDER/textures/.\n"
    "Exit status: 0 done, 1 nothing done (the reason is printed) or the checker finds an\n"
    "error in the result, 2 wrong arguments.\n";

int Wrong(const std::string& why)
{
    std::fprintf(stderr, "fliprings-art: %s\n%s", why.c_str(), Usage);
    return 2;
}

int Draw(const char* folder)
{
    for (const art::ArtArchive& archive : art::Archives) {
        std::string error;
        if (!art::WriteArchive(folder, archive, error)) {
            std::fprintf(stderr, "fliprings-art: %s\n", error.c_str());
            return 1;
        }
        std::printf("textures/%s: %d frames of %d x %d, ids %u to %u\n", archive.name, archive.frames,
                    art::TextureSide, art::TextureSide, archive.firstId,
                    archive.firstId + static_cast<unsigned>(archive.frames) - 1);
    }
    return 0;
}

// The arguments after "import".
int ImportCommand(int argc, char** argv)
{
    art::ImportOptions options;
    int positional = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool valued = argument == "--archive" || argument == "--frame" || argument == "--size";
        if (valued && i + 1 == argc)
            return Wrong(argument + " wants a value");
        if (argument == "--archive") {
            options.archive = argv[++i];
            if (options.archive != "OBJ_RING" && options.archive != "EFF_RING")
                return Wrong("--archive " + options.archive + ": OBJ_RING (the ring) or EFF_RING (the effect)");
        } else if (argument == "--frame") {
            if (!art::ParseFrameSize(argv[++i], options.frame))
                return Wrong(std::string("--frame ") + argv[i] + ": the size of one frame, such as 64x64");
        } else if (argument == "--size") {
            const std::string value = argv[++i];
            char* end = nullptr;
            const long side = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || !art::ValidTextureSide(static_cast<int>(side)) || side > 1024)
                return Wrong("--size " + value + ": a power of two from 8 to 1024");
            options.preparation.size = static_cast<int>(side);
        } else if (argument.size() > 1 && argument[0] == '-' && argument[1] == '-') {
            return Wrong("unknown option " + argument);
        } else if (positional == 0) {
            options.source = base::PathFromNarrow(argument);
            ++positional;
        } else if (positional == 1) {
            options.modFolder = argument;
            ++positional;
        } else {
            return Wrong("too many arguments");
        }
    }
    if (positional == 0)
        return Wrong("import wants a SOURCE");
    return art::Import(options, check::SystemFileServices(), stdout);
}

// A file or folder dropped on the program in Explorer: imported with every
// option at its default into the folder the program stands in.
int Dropped(const char* argument)
{
    const bool doubleClicked = desktop::DoubleClicked();
    art::ImportOptions options;
    std::error_code error;
    options.source = std::filesystem::absolute(base::PathFromNarrow(argument), error);
    desktop::GoToOwnFolder();
    const int status = art::Import(options, check::SystemFileServices(), stdout);
    if (doubleClicked)
        desktop::WaitForEnter();
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help"))) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc >= 2 && !std::strcmp(argv[1], "--version")) {
        std::printf("fliprings-art %s\n", FLIPRINGS_VERSION);
        return 0;
    }
    if (argc >= 2 && !std::strcmp(argv[1], "import"))
        return ImportCommand(argc - 2, argv + 2);
    if (argc >= 2 && !std::strcmp(argv[1], "draw")) {
        if (argc != 3 || argv[2][0] == '-')
            return Wrong("draw wants one MODFOLDER");
        return Draw(argv[2]);
    }
    if (argc == 2 && argv[1][0] != '-')
        return Dropped(argv[1]);
    // Double-clicked with nothing dropped on it: say how it is used.
    if (argc == 1 && desktop::DoubleClicked()) {
        std::printf("Drop a strip of frames (one PNG), an animated GIF or a folder of numbered frames on\n"
                    "fliprings-art.exe to make it the ring's textures in this folder.\n\n%s", Usage);
        desktop::WaitForEnter();
        return 2;
    }
    return Wrong(argc < 2 ? "nothing to do" : "unknown command " + std::string(argv[1]));
}
