// fliprings-preview [MODFOLDER] [-o FILE] [--no-open]: plays a short scene
// with the module and a mod folder's settings and art in the simulated
// host, and draws what the module asked the host to draw: a still PNG
// picture, and beside it the same scene moving, as an animated GIF.
#include "base/files/narrow_path.h"
#include "base/files/write.h"
#include "base/image/png.h"
#include "base/text/fold.h"
#include "desktop/command_line.h"
#include "desktop/desktop.h"
#include "preview/animation.h"
#include "preview/picture.h"
#include "preview/scene.h"
#include "preview/viewer.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// The defaults and exit statuses told here are set elsewhere: Options holds the current folder and
// preview.png, and Preview returns 0, 1 or 2. A change there needs the same change in this text.
const char Usage[] =
    "usage: fliprings-preview [MODFOLDER] [-o FILE] [--no-open]\n"
    "       fliprings-preview --version\n"
    "Plays a short scene with fliprings and the settings and textures of MODFOLDER (default:\n"
    "the current folder) and draws it into FILE (default: preview.png): a row of rings above a\n"
    "floor with their shadows, a collected ring's effect, and two strips of frames. Beside it,\n"
    "FILE with the extension .gif: the scene moving, at the game's speed, looping.\n"
    "The module is MODFOLDER's own fliprings.dll when it has one (Windows), otherwise the one\n"
    "beside this program. Textures come from MODFOLDER/textures/OBJ_RING/ and\n"
    "MODFOLDER/textures/EFF_RING/, through each folder's index.txt (or ring0.png...,\n"
    "eff_ring0.png... without one), numbered placeholders where there are none.\n"
    "On Windows the animation is then opened in the default viewer; --no-open does not.\n"
    "Problems with the art are printed as fliprings-check prints them.\n"
    "Exit status: 0 drawn, 1 drawn but the module went wrong, a placeholder was drawn or a texture\n"
    "could not be used (see the messages), 2 not drawn.\n";

// The count is narrowed to int because Preview prints it with %d.
int Count(const std::vector<sim::HostEvent>& events, sim::HostCall call)
{
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [call](const sim::HostEvent& e) { return e.call == call; }));
}

// The animation's file: the picture's name with the extension .gif.
std::filesystem::path AnimationFileFor(const std::filesystem::path& picture)
{
    // replace_extension changes the path it is called on, so it works on a copy and the caller's
    // path stays as it was. "out/scene.png" gives "out/scene.gif"; a name without an extension
    // gains one.
    return std::filesystem::path(picture).replace_extension(".gif");
}

// The case is folded first, so "scene.GIF" is caught as well as "scene.gif".
bool EndsInGif(const std::filesystem::path& file)
{
    return base::FoldCase(base::NarrowName(file.extension())) == ".gif";
}

// ReadCommandLine asks for these options by the same spelling, so a renamed option has to change
// in both places and in Usage.
const desktop::Tool Tool{"fliprings-preview", Usage, {{"-o", "FILE"}, {"--no-open", nullptr}}, 1};

struct Options {
    std::filesystem::path folder = ".";  // as given
    // Kept apart from `folder` because a user may type "." themselves: only a folder left out lets
    // main move to the program's own folder.
    bool folderGiven = false;
    std::filesystem::path output = "preview.png";
    bool open = true;
};

// The exit status when the command line is wrong or asks for help; -1 when
// it is fine.
int ReadCommandLine(int argc, char** argv, Options& options)
{
    desktop::CommandLine line;
    if (int status = 0; !desktop::ReadCommandLine(Tool, desktop::ProgramArguments(argc, argv), line, status))
        return status;
    if (line.Has("-o")) {
        options.output = line.Value("-o");
        // With such a name AnimationFileFor would give back the same path, and the animation would
        // overwrite the still picture.
        if (EndsInGif(options.output))
            return desktop::RefuseCommandLine(Tool, "-o names the still picture, a PNG file; the animation is "
                                                    "written beside it with the extension .gif");
    }
    options.open = !line.Has("--no-open");
    if (!line.operands.empty()) {
        options.folder = line.operands[0];
        options.folderGiven = true;
    }
    // Below every exit status, since main takes anything from 0 up as a reason to stop.
    return -1;
}

// Plays the scene once and draws both files from that one run, then reports on it. The return
// value is the exit status: 2 as soon as a file cannot be written, otherwise 1 or 0 by what went
// wrong on the way. Exceptions are left to main.
int Preview(const Options& options, const base::ShownPath& folder)
{
    const std::filesystem::path module = preview::ModuleFor(folder);
    const preview::SceneRun run = preview::PlayScene(folder, module);
    // The bank needs the archives the module registered, so the scene has to be played first. Both
    // pictures share it, and its uses and problems are read only after both are drawn.
    preview::TextureBank textures(folder, run.archives);
    const preview::Picture picture = preview::ComposePicture(run, textures, folder.shown);
    std::string error;
    const std::filesystem::path& output = options.output;
    const std::string outputShown = base::NarrowName(output);
    if (!base::SavePng(output, picture.image, error)) {
        desktop::ReportFailure(Tool, outputShown + ": " + error);
        return 2;
    }
    // The still picture is already on disk here, so it remains even if the animation then fails
    // and the status is 2.
    const preview::Animation animation = preview::ComposeAnimation(run, textures);
    const std::filesystem::path animationPath = AnimationFileFor(output);
    const std::string animationFile = base::NarrowName(animationPath);
    if (!base::WriteWholeFile(animationPath, std::string(animation.file.begin(), animation.file.end()), error)) {
        desktop::ReportFailure(Tool, animationFile + ": " + error);
        return 2;
    }

    std::printf("Preview of %s: %s (%d x %d)\n", folder.shown.c_str(), outputShown.c_str(), picture.image.width,
                picture.image.height);
    // Hundredths of a second, split below into seconds and a two-digit rest: 125 host frames give
    // (1250 + 3) / 6 = 208, printed as 2.08 s.
    const int total = preview::Centiseconds(animation.hostFrames);
    std::printf("Animation: %s (%d x %d, %zu frames over %d host frames, %d.%02d s, looping)\n",
                animationFile.c_str(), animation.width, animation.height, animation.starts.size(),
                animation.hostFrames, total / 100, total % 100);
    std::printf("  module: %s\n", base::NarrowName(module).c_str());
    const int sprites = Count(run.pictureEvents, sim::HostCall::DrawSprite3D);
    const int shadows = Count(run.pictureEvents, sim::HostCall::DrawShadow);
    std::printf("  host frame %d: %d sprites, %d shadows\n", run.pictureFrame, sprites, shadows);
    std::printf("  ring: %d host frames a cycle; effect: %zu calls, %s\n", run.ringCycleWanted,
                run.effectStrip.size(), run.effectRetired ? "then retired" : "and it had not retired");
    // Gathers whatever turns the exit status from 0 to 1: unusable textures, placeholders, a
    // start-up report or a note from the run. The texture problems printed below do not set it
    // themselves.
    bool wrong = textures.Unusable();
    for (const auto& [archive, use] : textures.Uses()) {
        std::printf("  %s: %d textures from the folder, %d placeholders\n", archive.c_str(), use.fromFolder,
                    use.placeholders);
        wrong = wrong || use.placeholders > 0;
    }
    for (const std::string& problem : textures.Problems())
        std::printf("  %s\n", problem.c_str());
    if (!run.startupReport.empty()) {
        std::printf("  error: the module stopped at start-up: %s\n", run.startupReport.c_str());
        wrong = true;
    }
    for (const std::string& note : run.notes) {
        std::printf("  error: %s\n", note.c_str());
        wrong = true;
    }
    // Both files are written by now, so a viewer that does not open is only a warning and leaves
    // the exit status alone.
    if (options.open && preview::HasDefaultViewer()) {
        if (preview::OpenInDefaultViewer(animationPath, error))
            std::printf("Opened %s in the default viewer.\n", animationFile.c_str());
        else
            std::printf("  warning: cannot open %s in the default viewer: %s\n", animationFile.c_str(),
                        error.c_str());
    }
    return wrong ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (const int status = ReadCommandLine(argc, argv, options); status >= 0)
        return status;
    const bool doubleClicked = desktop::DoubleClicked();
    // Done before the folder is taken and anything is written, because the default folder "." and
    // preview.png are both relative to the current folder.
    if (doubleClicked && !options.folderGiven)
        desktop::GoToOwnFolder();
    // Stays the result when the folder is refused or Preview throws; only a Preview that returns
    // replaces it.
    int status = desktop::CannotStart;
    if (base::ShownPath folder; desktop::TakeModFolder(Tool, options.folder, folder)) {
        try {
            status = Preview(options, folder);
        } catch (const std::exception& error) {
            desktop::ReportFailure(Tool, error.what());
        }
    }
    // Pushes out the buffered report before the wait below, so it can be read while the program
    // waits for Enter.
    std::fflush(stdout);
    if (doubleClicked)
        desktop::WaitForEnter();
    return status;
}
