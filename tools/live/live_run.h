// The live window's run, apart from the window and the device: the keys and
// what they set, the start and every start again after a save, the lines it
// writes, which frames capture mode reads back and writes, and the status
// line. It meets the system through live_seam.h only, so every build runs
// it, with a fake device in the tests.
#pragma once

#include "live/drop.h"
#include "live/editor.h"
#include "live/folder_watch.h"
#include "live/live_seam.h"
#include "live/options.h"
#include "live/panel.h"
#include "live/scene_drawer.h"
#include "live/session.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace live {

// The mod folder the run follows, made absolute; throws std::runtime_error
// when it is not a folder. In capture mode the capture folder is made.
std::filesystem::path FolderToFollow(const base::ShownPath& modFolder, const Options& options);

// What the keys set.
struct ViewState {
    bool paused = false;        // Space
    bool otherFilter = false;   // F: the other of point and linear than the file's
    int zoom = 1;               // 1, 2, 4
    bool screenshotDue = false; // S
    bool showKept = false;      // B: the picture kept at the last change, in place of the scene
    bool closed = false;        // Esc, or the window closed
    bool inputSaysStop = false; // capture mode: quit on standard input, or its end (see Take)
};

class LiveRun {
public:
    // `folder` as FolderToFollow gives it for `modFolder`. The calls' device
    // and platform outlive the run.
    LiveRun(const Options& options, base::ShownPath modFolder, std::filesystem::path folder, DeviceCalls device,
            PlatformCalls platform);
    ~LiveRun();
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    // Begin, then frames until Done (60 host frames a second with the window
    // shown, as fast as it can in capture mode), then End.
    int Run();

    // The first start.
    void Begin();
    // The platform's events since the last call, taken in order.
    void TakeEvents();
    void Take(const InputEvent& event);
    // One frame: the folder looked at (a start again once a save is over),
    // the scene drawn and shown, in capture mode read back and written, and
    // the first frame of a start reported.
    void Frame();
    // The window closed, or in capture mode its frames drawn or standard
    // input said stop.
    bool Done() const;
    // The closing line; the exit status: 0, or 1 when a frame that capture
    // mode was to write could not be written (a script reads them).
    int End();

    const ViewState& View() const { return view; }
    // The status line of the frame last shown.
    const std::string& StatusLine() const { return statusLine; }
    // The lines under it: the last change's answer, the checker's warnings.
    const std::vector<std::string>& Notes() const { return notes; }
    const PanelState& Panel() const { return panel; }
    const DropState& Drop() const { return drop; }
    const std::vector<PanelRow>& Rows() const { return rows; }
    int FramesDrawn() const { return frame; }
    Session& Scenes() { return *session; }

private:
    void Key(int code);
    // A click or a turn of the wheel: over the panel's rows, a row chosen
    // (and, by the wheel, stepped).
    void Pointer(const InputEvent& event);
    // A line of standard input: a command (commands.h), or refused.
    void Command(const std::string& line);
    // What the editor answered to a change asked for at `askedMs`: said, and
    // when it wrote, the scene started again at once from the files as
    // they are, at the host frame shown, the picture before it kept (B).
    void Edited(const EditAnswer& answer, int64_t askedMs);
    void SetRow(int row, const std::string& value);
    // A key while a backup's number is asked for: digits, Backspace, Enter
    // (the backup restored) or Esc.
    void RestoreKey(int code);
    // Files dropped on the window, or a drop's question answered: imported
    // once its archive and, for a sheet, its frame size are known.
    void Dropped(const std::vector<std::filesystem::path>& paths);
    void DropAnswered();
    // The checker's report of the latest start, when the folder is as that
    // start found it; null otherwise.
    const check::Report* ReportOfNow();
    // `known`: the checker's report of the files as they are, when it is
    // known (see Session::Start).
    void StartScene(std::vector<std::string> changed, const check::Report* known = nullptr);
    void Look(int64_t now);
    void DrawFrame(bool advance);
    void Report(int64_t nowMs);
    // The problems of the latest start, and (`reporting` its first frame)
    // the checker's warnings.
    void SayProblems(bool reporting);
    // Where the panel stands: under the problems' box, when there is one.
    int PanelTop() const;
    // The running scene's module broke off in its display routines, in the
    // frame of `hostFrame`.
    void BrokeOff(const std::string& failure, int hostFrame);
    void Screenshot();
    void WriteCapture(const base::Image& picture);
    void Pace();

    Options options;
    bool capture;
    base::ShownPath modFolder;
    std::filesystem::path folder;
    DeviceCalls device;
    PlatformCalls platform;
    std::vector<InputEvent> pending;
    std::unique_ptr<Session> session;
    SceneDrawer drawer;
    ViewState view;
    bool captureFailed = false;

    // The modder's changes, and the panel they are made in.
    Editor editor;
    PanelState panel;
    std::vector<PanelRow> rows;  // of the latest start's report
    bool panelChanged = true;
    base::Image panelPicture;
    std::string lastAnswer;
    // L: the backups listed under the status line, and the number of the
    // one to bring back as it is typed; nothing while none is asked for.
    std::optional<std::string> restoreTyped;
    DropState drop;
    bool pictureKept = false;  // a change kept the picture before it
    std::vector<std::string> notes;
    base::Image notesPicture;

    // Following the folder.
    std::optional<ChangeCoalescer> changes;
    int64_t lastLook = 0;

    // Frames and their pace.
    int frame = 0;
    int64_t loopStart = 0;
    double nextDue = 0;

    // What the last frame showed: a start that failed shows the last good
    // frame's state with its picture.
    int shownFrame = 0;
    EffectState shownEffect;
    std::vector<std::string> shownProblems;
    bool problemsOverGoodScene = false;
    base::Image problemPicture;
    std::string statusLine;

    // The start whose first frame is yet to be reported.
    bool reportDue = false;
    int64_t changeSeenMs = 0;
};

}  // namespace live
