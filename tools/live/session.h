// The live window's work apart from the window: the scene started from the
// folder's files as they are, started again from every save, and what went
// wrong with a start. A start that fails (a setting that stops start-up, a
// picture that does not read, a module that faults) leaves no scene
// running: the window keeps the last good picture and shows the problems.
#pragma once

#include "base/mod/shown_path.h"
#include "check/checker.h"
#include "live/live_scene.h"
#include "preview/textures.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace live {

struct SessionSettings {
    base::ShownPath folder;            // the mod folder, as the program's main made it
    std::filesystem::path moduleFile;  // a path, or a name found beside this program
    SceneOptions scene;
};

class Session {
public:
    explicit Session(SessionSettings settings);

    // Starts the scene from the files as they are now; `changed` names the
    // files that changed since the last start (none at the first). `known`:
    // the checker's report of the files as they are now, when the caller
    // has it (the editor checked the bytes it wrote); null: checked here.
    void Start(std::vector<std::string> changed, const check::Report* known = nullptr);

    // The latest start works: its scene plays.
    bool Running() const { return running; }
    // Some start has worked, so there is a good picture to keep.
    bool HadGoodStart() const { return hadGoodStart; }
    // The problems of the latest start, one a line (see ProblemLines).
    const std::vector<std::string>& Problems() const { return problems; }
    // The checker's warnings of the latest start, one a line in its words.
    const std::vector<std::string>& Warnings() const { return warnings; }
    // The checker's report of the latest start (empty while the folder is gone).
    const check::Report& CheckReport() const { return report; }
    const std::vector<std::string>& Reloaded() const { return reloaded; }
    int Starts() const { return starts; }

    // The module of the next starts (the folder's own one may come or go
    // while the window runs).
    void UseModule(std::filesystem::path file) { settings.moduleFile = std::move(file); }

    // A problem that whoever draws the start found after it (the device
    // cannot make a texture of the art): the start counts as failed, so the
    // last good picture, if any, stays.
    void FailStart(std::string problem);
    // The running scene's module broke off in its display routines
    // (`failure`: LiveScene::DisplayFailure's words), which is the problem
    // until a save mends it: the scene runs no more, and the last good
    // picture stays, which is one of this start's own when it had shown
    // some (`framesShown`).
    void BreakOff(const std::string& failure, bool framesShown);

    // Each texture the latest start's module named, with its archive and
    // name, read through the texture bank; none when it has no scene.
    void ForEachTexture(
        const std::function<void(const std::string& archive, const std::string& name, const base::Image&)>& visit);

    // The scene of the latest start, and the art it draws with; null
    // before the first start and after a start that could not load the
    // module.
    LiveScene* Scene() { return scene.get(); }
    preview::TextureBank* Textures() { return textures.get(); }
    const SessionSettings& Settings() const { return settings; }

private:
    SessionSettings settings;
    std::string folderInFull;  // the folder's full path, as a folder gone is named
    std::unique_ptr<LiveScene> scene;
    std::unique_ptr<preview::TextureBank> textures;
    std::vector<std::string> problems;
    std::vector<std::string> warnings;
    check::Report report;
    std::vector<std::string> reloaded;
    bool running = false;
    bool hadGoodStart = false;
    bool hadGoodStartBefore = false;  // before the latest start
    int starts = 0;
};

}  // namespace live
