#include "live/live_run.h"

#include "base/files/file_services.h"
#include "base/files/narrow_path.h"
#include "base/image/png.h"
#include "live/overlay.h"
#include "preview/scene.h"
#include "sim/loader/module.h"

#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace live {

namespace {

namespace fs = std::filesystem;

// The folder is looked at this often even without the system's word.
constexpr int64_t LookRoundMs = 500;
constexpr double HostFrameMs = 1000.0 / 60.0;

std::string Printed(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i ? ", " : "") + names[i];
    return text;
}

std::string FrameFile(int frame)
{
    return Printed("%05d.png", frame);
}

}  // namespace

fs::path FolderToFollow(const base::ShownPath& modFolder, const Options& options)
{
    std::error_code error;
    fs::path folder = fs::absolute(modFolder.path, error).lexically_normal();
    if (folder.has_relative_path() && !folder.has_filename())
        folder = folder.parent_path();  // "mods\fliprings\" named as "mods\fliprings"
    // Named in full: "." or a relative name tells little in a line.
    if (!fs::is_directory(folder, error))
        throw std::runtime_error((folder.empty() ? modFolder.shown : base::NarrowName(folder)) + " is not a folder");
    if (!options.captureFolder.empty())
        fs::create_directories(options.captureFolder);
    return folder;
}

LiveRun::LiveRun(const Options& given, base::ShownPath givenFolder, fs::path followed, DeviceCalls deviceCalls,
                 PlatformCalls platformCalls)
    // The folder named in full in every line, as the start line names it:
    // ".\system\sprite.ini" beside "C:\mods\rings" would be two spellings
    // of one folder in one output.
    : options(given), capture(!given.captureFolder.empty()),
      modFolder(givenFolder.path.is_relative() ? base::ModFolderPath(followed) : std::move(givenFolder)),
      folder(std::move(followed)), device(std::move(deviceCalls)), platform(std::move(platformCalls)),
      drawer(device, !given.noModulePass), editor(modFolder, base::SystemFileServices())
{
    SessionSettings settings;
    settings.folder = modFolder;
    settings.moduleFile = preview::ModuleFor(modFolder);
    settings.scene.rings = options.rings;
    // Without the module's pass on the device (a benchmark), the module's
    // filter calls go to the simulator's own device instead.
    settings.scene.device = options.noModulePass ? 0 : device.hostDevice;
    settings.scene.whileInitRuns = [this] {
        platform.pump(pending);
        device.present();
    };
    session = std::make_unique<Session>(settings);
    panel.shown = options.panel;
}

// The scene and its module copy go before the device that drew them.
LiveRun::~LiveRun() = default;

int LiveRun::Run()
{
    Begin();
    for (;;) {
        TakeEvents();
        if (Done())
            break;
        Frame();
        if (Done())
            break;
        if (!capture)
            Pace();
    }
    return End();
}

void LiveRun::Begin()
{
    changes.emplace(StampFolder(folder, sim::Module::ShippedName()));
    changeSeenMs = platform.nowMs();
    StartScene({});
    if (capture)
        platform.watchInput();
    loopStart = platform.nowMs();
    lastLook = loopStart;
    nextDue = static_cast<double>(loopStart);
}

void LiveRun::TakeEvents()
{
    platform.pump(pending);
    std::vector<InputEvent> events;
    events.swap(pending);
    for (const InputEvent& event : events)
        Take(event);
}

void LiveRun::Take(const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::Kind::Key: Key(event.key); break;
    case InputEvent::Kind::Character:
        if (drop.step != DropState::Step::None)
            DropCharacter(drop, event.text.empty() ? '\0' : event.text.front());
        else
            PanelCharacter(panel, event.text.empty() ? '\0' : event.text.front());
        panelChanged = true;
        break;
    case InputEvent::Kind::Dropped: Dropped(event.paths); break;
    case InputEvent::Kind::Click:
    case InputEvent::Kind::Wheel: Pointer(event); break;
    case InputEvent::Kind::WindowClosed: view.closed = true; break;
    case InputEvent::Kind::Line: Command(event.text); break;
    // The end of the input stops a capture run that has no number of frames
    // to draw, or whose input was a console (the user's own Ctrl+Z); the end
    // of a file, of /dev/null or of a pipe does not cut N frames short.
    case InputEvent::Kind::InputClosed:
        if (capture && (options.frames == 0 || event.console))
            view.inputSaysStop = true;
        break;
    }
}

bool LiveRun::Done() const
{
    return view.closed || (capture && view.inputSaysStop) || (capture && options.frames > 0 && frame >= options.frames);
}

void LiveRun::Frame()
{
    Look(platform.nowMs());
    const bool advance = capture || !view.paused;
    const bool firstOfStart = reportDue;
    DrawFrame(advance);
    // The back buffer is read before it is shown, and its file written
    // after: a start's figure counts until its frame is on screen, not the
    // capture's PNG encoding.
    const bool captured = capture && (firstOfStart || (options.every > 0 && frame % options.every == 0));
    base::Image picture;
    if (captured)
        picture = device.readBack();
    if (view.screenshotDue)
        Screenshot();
    device.present();
    Report(platform.nowMs());
    if (captured)
        WriteCapture(picture);
    ++frame;
}

void LiveRun::Look(int64_t now)
{
    const bool told = platform.folderChanged && platform.folderChanged();
    if (told || now - lastLook >= LookRoundMs || changes->Pending()) {
        changes->Look(StampFolder(folder, sim::Module::ShippedName()), now);
        lastLook = now;
    }
    if (changes->Due(now)) {
        const ChangeCoalescer::Batch batch = changes->Take();
        StartScene(batch.files);
        changeSeenMs = batch.firstSeenMs;
    }
}

void LiveRun::StartScene(std::vector<std::string> changed, const check::Report* known)
{
    device.forgetTextures();
    // The folder's own module when it has one, as at the first start: one
    // copied in later is the modder's build, and the one to show.
    session->UseModule(preview::ModuleFor(modFolder));
    session->Start(std::move(changed), known);
    rows = live::PanelRows(session->CheckReport());
    panelChanged = true;
    // Every texture made now: one the device cannot make (large art, out
    // of memory) is a problem of this start, and the last good picture
    // stays, rather than a scene with sprites missing.
    session->ForEachTexture([this](const std::string& archive, const std::string& name, const base::Image& image) {
        std::string error;
        if (!device.textureOf(image, &error))
            session->FailStart(archive + " " + name + " (" + std::to_string(image.width) + " x " +
                               std::to_string(image.height) + "): Direct3D could not make a texture of it (" + error +
                               "); the art takes less memory at 256 a side, which is plenty");
    });
    reportDue = true;
}

void LiveRun::DrawFrame(bool advance)
{
    LiveScene* scene = session->Scene();
    const bool playing = scene && (session->Running() || !session->HadGoodStart());
    if (playing) {
        // The host's frame as it is now: a step advances the host after it.
        const int drawing = scene->HostFrame();
        const bool wasRunning = session->Running();
        drawer.Draw(*scene, session->Textures(), advance, view.otherFilter);
        if (wasRunning && !scene->DisplayFailure().empty())
            BrokeOff(scene->DisplayFailure(), drawing);
        // A frame the module broke off in is not shown: nor is its state.
        shownFrame = drawer.Drawn().hostFrame;
        if (session->Running() || !session->HadGoodStart())
            shownEffect = scene->Effect();
    } else if (!scene && !session->HadGoodStart()) {
        drawer.DrawBackdrop();
    }
    if (session->Problems() != shownProblems || session->HadGoodStart() != problemsOverGoodScene) {
        shownProblems = session->Problems();
        problemsOverGoodScene = session->HadGoodStart();
        problemPicture =
            shownProblems.empty() ? base::Image() : ProblemPicture(shownProblems, WindowWidth, problemsOverGoodScene);
    }
    StatusInfo status;
    status.hostFrame = shownFrame;
    status.effect = shownEffect;
    status.paused = view.paused && !capture;
    status.ringTexture = drawer.Drawn().ringTexture;
    status.effectTexture = drawer.Drawn().effectTexture;
    status.filter = drawer.Drawn().filter;
    status.windowFilter = view.otherFilter;
    status.zoom = view.zoom;
    status.reloaded = session->Reloaded();
    status.broken = session->HadGoodStart() && !session->Running();
    status.kept = view.showKept;
    statusLine = StatusText(status);
    const base::Image statusPicture = StatusPicture(statusLine, WindowWidth, StatusHeight);
    std::vector<std::string> noting = session->Warnings();
    if (!lastAnswer.empty())
        noting.insert(noting.begin(), lastAnswer);
    if (const std::string question = DropQuestion(drop); !question.empty())
        noting.insert(noting.begin(), question);
    if (restoreTyped)
        noting.insert(noting.begin(), "type a backup's number and Enter to bring it back, Esc to leave: restore " +
                                          *restoreTyped + "_");
    if (noting != notes || notesPicture.pixels.empty()) {
        notes = std::move(noting);
        notesPicture = NotesPicture(notes, WindowWidth, NotesHeight);
    }
    // A sheet waiting for its frame size takes the panel's place.
    const bool sheetShown = drop.step == DropState::Step::FrameSize;
    if ((panel.shown || sheetShown) && panelChanged)
        panelPicture = sheetShown ? SheetPicture(drop, WindowWidth, SceneHeight - PanelTop())
                                  : PanelPicture(rows, panel, WindowWidth, SceneHeight);
    panelChanged = false;

    Composition composition;
    composition.zoom = view.zoom;
    // Zoomed about the rings' row.
    composition.centreX = WindowWidth / 2.0f;
    composition.centreY = SceneHeight / 2.0f;
    float depth;
    drawer.Camera().Project({0, 16, 0}, composition.centreX, composition.centreY, depth);
    composition.kept = view.showKept;
    composition.problems = shownProblems.empty() ? nullptr : &problemPicture;
    composition.panel = panel.shown || sheetShown ? &panelPicture : nullptr;
    composition.panelTop = PanelTop();
    composition.status = &statusPicture;
    composition.notes = &notesPicture;
    device.show(composition);
}

void LiveRun::Report(int64_t nowMs)
{
    if (!reportDue)
        return;
    reportDue = false;
    const long long ms = static_cast<long long>(nowMs - changeSeenMs);
    // The frame as the status line counts it, and the file it went to.
    const std::string shown = "host frame " + std::to_string(shownFrame) + (capture ? " in " + FrameFile(frame) : "");
    if (session->Starts() == 1)
        platform.say(Printed("start: %s with %s: first frame drawn %lld ms after the start (%s, %.1f MiB in use)",
                             base::NarrowName(folder).c_str(),
                             base::NarrowName(session->Settings().moduleFile).c_str(), ms, shown.c_str(),
                             platform.memoryInUseMiB()));
    else
        platform.say(Printed("reload %d: %s changed: first frame drawn %lld ms after the change (%s, %.1f MiB in use)",
                             session->Starts() - 1, Joined(session->Reloaded()).c_str(), ms, shown.c_str(),
                             platform.memoryInUseMiB()));
    SayProblems(true);
}

void LiveRun::SayProblems(bool reporting)
{
    for (const std::string& problem : session->Problems())
        platform.say("  problem: " + problem);
    // The warnings once, with the start's own line.
    if (reporting)
        for (const std::string& warning : session->Warnings())
            platform.say("  warning: " + warning);
    if (!session->Running())
        platform.say(session->HadGoodStart() ? "  the last good scene stays on show"
                                             : "  no good scene yet: the scene as it starts is shown");
}

void LiveRun::BrokeOff(const std::string& failure, int hostFrame)
{
    // In the first frame of a start, the start's own line says it.
    session->BreakOff(failure, !reportDue);
    if (reportDue)
        return;
    platform.say("the module broke off at host frame " + std::to_string(hostFrame) + ":");
    SayProblems(false);
}

void LiveRun::Screenshot()
{
    view.screenshotDue = false;
    const fs::path file = folder / ("live-screenshot-" + std::to_string(shownFrame) + ".png");
    std::string error;
    if (base::SavePng(file, device.readBack(), error))
        platform.say("screenshot: " + base::NarrowName(file));
    else
        platform.say("screenshot: " + base::NarrowName(file) + ": " + error);
}

void LiveRun::WriteCapture(const base::Image& picture)
{
    const fs::path file = options.captureFolder / FrameFile(frame);
    std::string error;
    if (!base::SavePng(file, picture, error)) {
        platform.say("capture: " + base::NarrowName(file) + ": " + error);
        captureFailed = true;
    }
}

void LiveRun::Pace()
{
    // 60 host frames a second: wait for the next frame's time; far behind
    // it (a reload, a slow machine), carry on from now.
    nextDue += HostFrameMs;
    const double wait = nextDue - static_cast<double>(platform.nowMs());
    if (wait > 1)
        platform.sleep(static_cast<int>(wait));
    else if (wait < -250)
        nextDue = static_cast<double>(platform.nowMs());
}

int LiveRun::End()
{
    const long long elapsed = static_cast<long long>(platform.nowMs() - loopStart);
    platform.say(Printed("stopped after %d frames in %lld ms: %.2f ms a frame", frame, elapsed,
                         frame ? static_cast<double>(elapsed) / frame : 0.0));
    return captureFailed ? 1 : 0;
}

}  // namespace live
