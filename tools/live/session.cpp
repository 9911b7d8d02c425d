#include "live/session.h"

#include "base/files/narrow_path.h"
#include "live/overlay.h"

#include <filesystem>
#include <new>
#include <system_error>

namespace live {

namespace {

std::string FullPath(const base::ShownPath& folder)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(folder.path, error);
    return error ? folder.shown : base::NarrowName(full);
}

}  // namespace

Session::Session(SessionSettings given) : settings(std::move(given)), folderInFull(FullPath(settings.folder)) {}

void Session::Start(std::vector<std::string> changed, const check::Report* known)
{
    ++starts;
    hadGoodStartBefore = hadGoodStart;
    reloaded = std::move(changed);
    // The folder moved away (renamed, or deleted to be restored): the
    // checker would name each of its files as missing, which is not what
    // the modder has to mend.
    std::error_code error;
    if (!std::filesystem::is_directory(settings.folder.path, error)) {
        report = {};
        warnings.clear();
        textures.reset();
        scene.reset();
        problems = {"The scene cannot start: " + folderInFull +
                    " is not a folder now (renamed, moved or deleted?); it starts again when the folder is back."};
        running = false;
        return;
    }
    // The checker reads the files first, as the user would run it: its
    // words are the ones the window shows.
    report = known ? *known : check::CheckModFolder(settings.folder);
    warnings.clear();
    for (const base::Problem& diagnostic : report.diagnostics)
        if (diagnostic.severity == base::Severity::Warning)
            warnings.push_back(base::FormatProblem(settings.folder.shown, diagnostic));
    textures.reset();
    try {
        scene = std::make_unique<LiveScene>(settings.folder, settings.moduleFile, settings.scene, std::move(scene));
    } catch (const std::exception& error) {
        // The folder gone, or a module that does not load (a build half
        // written, say): no scene until the next save.
        scene.reset();
        StartProblems found;
        found.report = &report;
        found.folderShown = settings.folder.shown;
        problems = ProblemLines(found);
        problems.push_back(std::string("The scene cannot start: ") + error.what() + ".");
        running = false;
        return;
    }
    textures = std::make_unique<preview::TextureBank>(settings.folder, scene->Archives());
    // Every texture the module named, read now: a picture that does not
    // read is a problem of this start, not of some later frame. Large art
    // (each picture within the tools' limit) may not fit in this 32-bit
    // program all together.
    bool fits = true;
    try {
        ForEachTexture([](const std::string&, const std::string&, const base::Image&) {});
    } catch (const std::bad_alloc&) {
        fits = false;
    }

    StartProblems found;
    found.report = &report;
    found.folderShown = settings.folder.shown;
    found.startupReport = scene->StartupReport();
    found.moduleName = base::NarrowName(settings.moduleFile.filename());
    found.moduleFailure = scene->InitFailure();
    problems = ProblemLines(found);
    if (!fits) {
        textures.reset();
        problems.push_back("The scene cannot start: the textures do not fit in memory together; 256 a side is plenty"
                           " (fliprings-check names the large ones).");
    }
    running = scene->Started() && problems.empty();
    hadGoodStart = hadGoodStart || running;
}

void Session::FailStart(std::string problem)
{
    problems.push_back(std::move(problem));
    if (running) {
        running = false;
        hadGoodStart = hadGoodStartBefore;
    }
}

void Session::BreakOff(const std::string& failure, bool framesShown)
{
    StartProblems found;
    found.moduleName = base::NarrowName(settings.moduleFile.filename());
    found.moduleFailure = failure;
    if (!framesShown) {
        FailStart(ProblemLines(found).front());
        return;
    }
    problems = ProblemLines(found);
    running = false;
}

void Session::ForEachTexture(
    const std::function<void(const std::string& archive, const std::string& name, const base::Image&)>& visit)
{
    if (!scene || !textures)
        return;
    for (const preview::Archive& archive : scene->Archives()) {
        const auto* list = reinterpret_cast<const sim::TextureListView*>(static_cast<uintptr_t>(archive.textureList));
        if (!list || !list->textures)
            continue;
        for (uint32_t i = 0; i < list->count && i < 4096; ++i) {
            const std::string name = list->textures[i].name ? list->textures[i].name : "";
            visit(archive.name, name, textures->Texture(archive.textureList, name, static_cast<int>(i)));
        }
    }
}

}  // namespace live
