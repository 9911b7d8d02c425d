// fliprings-preview [MODFOLDER] [-o FILE]: plays a short scene with the
// built module and a mod folder's settings in the simulated host, and
// draws what the module asked the host to draw into a PNG picture.
#include "preview/picture.h"
#include "preview/scene.h"
#include "sim/loader/loader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

const char Usage[] =
    "usage: fliprings-preview [MODFOLDER] [-o FILE]\n"
    "Plays a short scene with fliprings and the settings of MODFOLDER (default: the current\n"
    "folder) and draws what it shows into FILE (default: preview.png): a row of rings above\n"
    "a floor with their shadows, a collected ring's effect, and two strips of frames.\n"
    "Textures come from MODFOLDER/textures/OBJ_RING/ring0.png... and\n"
    "MODFOLDER/textures/EFF_RING/eff_ring0.png... when present, numbered placeholders otherwise.\n"
    "Exit status: 0 drawn, 1 drawn but the module went wrong (see the messages), 2 not drawn.\n";

int Count(const std::vector<sim::HostEvent>& events, sim::HostCall call)
{
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [call](const sim::HostEvent& e) { return e.call == call; }));
}

}  // namespace

int main(int argc, char** argv)
{
    std::string folder = ".";
    std::string output = "preview.png";
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (argument == "-o") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "fliprings-preview: -o needs a file name\n%s", Usage);
                return 2;
            }
            output = argv[++i];
        } else if (!argument.empty() && argument[0] == '-') {
            std::fprintf(stderr, "fliprings-preview: unknown option %s\n%s", argument.c_str(), Usage);
            return 2;
        } else if (folderGiven) {
            std::fprintf(stderr, "fliprings-preview: one mod folder only\n%s", Usage);
            return 2;
        } else {
            folder = argument;
            folderGiven = true;
        }
    }

    try {
        const preview::SceneRun run = preview::PlayScene(folder, sim::Module::ShippedName());
        preview::TextureBank textures(folder, run.archives);
        const preview::Picture picture = preview::ComposePicture(run, textures, folder);
        std::string error;
        if (!preview::SavePng(output, picture.image, error)) {
            std::fprintf(stderr, "fliprings-preview: %s: %s\n", output.c_str(), error.c_str());
            return 2;
        }

        std::printf("Preview of %s: %s (%d x %d)\n", folder.c_str(), output.c_str(), picture.image.width,
                    picture.image.height);
        const int sprites = Count(run.pictureEvents, sim::HostCall::DrawSprite3D);
        const int shadows = Count(run.pictureEvents, sim::HostCall::DrawShadow);
        std::printf("  host frame %d: %d sprites, %d shadows\n", run.pictureFrame, sprites, shadows);
        std::printf("  ring: %d host frames a cycle; effect: %zu calls, %s\n", run.ringCycleWanted,
                    run.effectStrip.size(), run.effectRetired ? "then retired" : "and it had not retired");
        for (const auto& [archive, use] : textures.Uses())
            std::printf("  %s: %d textures from the folder, %d placeholders\n", archive.c_str(), use.fromFolder,
                        use.placeholders);
        for (const std::string& problem : textures.Problems())
            std::printf("  warning: %s\n", problem.c_str());
        bool wrong = false;
        if (!run.startupReport.empty()) {
            std::printf("  error: the module stopped at start-up: %s\n", run.startupReport.c_str());
            wrong = true;
        }
        for (const std::string& note : run.notes) {
            std::printf("  error: %s\n", note.c_str());
            wrong = true;
        }
        return wrong ? 1 : 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fliprings-preview: %s\n", error.what());
        return 2;
    }
}
