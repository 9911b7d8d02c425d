#include "live/session.h"

#include "base/files/narrow_path.h"
#include "live/overlay.h"

namespace live {

Session::Session(SessionSettings given) : settings(std::move(given)) {}

void Session::Start(std::vector<std::string> changed)
{
    ++starts;
    reloaded = std::move(changed);
    // The checker reads the files first, as the user would run it: its
    // words are the ones the window shows.
    const check::Report report = check::CheckModFolder(settings.folder);
    textures.reset();
    try {
        scene = std::make_unique<LiveScene>(settings.folder, settings.moduleFile, settings.scene, std::move(scene));
    } catch (const std::exception& error) {
        // The folder gone, or a module that does not load (a build half
        // written, say): no scene until the next save.
        scene.reset();
        StartProblems found;
        found.report = &report;
        found.folderShown = settings.folder;
        problems = ProblemLines(found);
        problems.push_back(std::string("The scene cannot start: ") + error.what() + ".");
        running = false;
        return;
    }
    textures = std::make_unique<preview::TextureBank>(settings.folder, scene->Archives());
    // Every texture the module named, read now: a picture that does not
    // read is a problem of this start, not of some later frame.
    for (const preview::Archive& archive : scene->Archives()) {
        const auto* list = reinterpret_cast<const sim::TextureListView*>(static_cast<uintptr_t>(archive.textureList));
        if (!list || !list->textures)
            continue;
        for (uint32_t i = 0; i < list->count && i < 4096; ++i)
            textures->Texture(archive.textureList, list->textures[i].name ? list->textures[i].name : "",
                              static_cast<int>(i));
    }

    StartProblems found;
    found.report = &report;
    found.folderShown = settings.folder;
    found.startupReport = scene->StartupReport();
    found.moduleName = base::NarrowName(settings.moduleFile.filename());
    found.initFailure = scene->InitFailure();
    problems = ProblemLines(found);
    running = scene->Started() && problems.empty();
    hadGoodStart = hadGoodStart || running;
}

}  // namespace live
