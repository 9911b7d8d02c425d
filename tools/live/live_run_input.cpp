// The live run's input: the keys, the mouse over the settings panel and a
// script's lines, and the changes they make through the editor, which start
// the scene again at once at the host frame shown.
#include "base/files/narrow_path.h"
#include "base/mod/mod_folder.h"
#include "live/commands.h"
#include "live/live_run.h"
#include "sim/loader/module.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

namespace live {

// The first taker wins, in this order: an open drop question, a backup number being typed, the
// settings panel, then the window's own keys. A 2 typed as a backup number therefore does not also
// set the zoom, and Escape closes the window when none of the three before it has taken it.
void LiveRun::Key(int code)
{
    if (drop.step != DropState::Step::None) {
        DropKey(drop, code);
        panelChanged = true;
        DropAnswered();
        return;
    }
    if (restoreTyped) {
        RestoreKey(code);
        return;
    }
    const PanelKeyResult panelKey = PanelKey(panel, rows, code);
    if (panelKey.taken) {
        panelChanged = true;
        if (panelKey.set)
            SetRow(panel.selected, *panelKey.set);
        return;
    }
    LiveScene* scene = session->Scene();
    switch (code) {
    case key::Space: view.paused = !view.paused; break;
    case key::Right:
        if (view.paused && scene)
            scene->SeekTo(scene->HostFrame() + 1);
        break;
    case key::Left:
        // SeekTo cannot run backwards: it restarts and plays up to the frame asked for, so a step
        // back from 31 plays to 30 from frame 0, or from the last whole cycle once one is known.
        if (view.paused && scene && scene->HostFrame() > 0)
            scene->SeekTo(scene->HostFrame() - 1);
        break;
    case 'F': view.otherFilter = !view.otherFilter; break;
    case 'B': view.showKept = pictureKept && !view.showKept; break;
    case '1': view.zoom = 1; break;
    case '2': view.zoom = 2; break;
    case '4': view.zoom = 4; break;
    case 'S': view.screenshotDue = true; break;
    case 'R':
        if (scene)
            scene->Restart();
        break;
    case key::Ctrl | 'Z': Edited(editor.Undo(), platform.nowMs()); break;
    case key::Ctrl | 'Y': Edited(editor.Redo(), platform.nowMs()); break;
    case 'P': Edited(editor.Pack(), platform.nowMs()); break;
    case 'L': {
        size_t listed = 0;
        Edited(editor.Backups(&listed), platform.nowMs());
        if (listed > 0)
            restoreTyped = std::string();
        break;
    }
    case key::Escape: view.closed = true; break;
    default: break;
    }
}

void LiveRun::RestoreKey(int code)
{
    // Six digits at most; a seventh falls through the branches below and changes nothing. Enter
    // before the first digit does the same and leaves the question open.
    if (code >= '0' && code <= '9' && restoreTyped->size() < 6) {
        *restoreTyped += static_cast<char>(code);
    } else if (code == key::Backspace && !restoreTyped->empty()) {
        restoreTyped->pop_back();
    } else if (code == key::Escape) {
        restoreTyped.reset();
        lastAnswer.clear();
    } else if (code == key::Enter && !restoreTyped->empty()) {
        // The question is closed before the restore runs, so whatever comes of it, the next key is
        // an ordinary one again.
        const std::string which = *std::exchange(restoreTyped, std::nullopt);
        Edited(editor.Restore(which), platform.nowMs());
    }
}

int LiveRun::PanelTop() const
{
    return shownProblems.empty() ? 0 : std::min(problemPicture.height, SceneHeight / 2);
}

void LiveRun::Pointer(const InputEvent& event)
{
    if (!panel.shown)
        return;
    // Rows are looked up from the panel's own top, so the height of the problems' box comes off
    // first: with the panel at 60, a click at y 75 is looked up at 15.
    const int row = PanelRowAt(rows, event.x, event.y - PanelTop());
    if (row >= 0 && !panel.typing) {
        panel.selected = row;
        panelChanged = true;
    }
    if (event.kind == InputEvent::Kind::Wheel && event.steps != 0 && !panel.typing && !rows.empty()) {
        // A wheel turn off the rows steps the row already chosen. The clamp keeps an index left
        // from a longer list inside the present rows.
        const int chosen = std::clamp(panel.selected, 0, static_cast<int>(rows.size()) - 1);
        // One step a turn, however many notches came: 3 asks for 1, and -2 for -1.
        if (const std::optional<std::string> value = SteppedValue(rows[static_cast<size_t>(chosen)], event.steps > 0 ? 1 : -1))
            SetRow(chosen, *value);
    }
}

void LiveRun::SetRow(int row, const std::string& value)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    const int64_t asked = platform.nowMs();
    const PanelRow& chosen = rows[static_cast<size_t>(row)];
    Edited(editor.Set(chosen.file, chosen.section, chosen.key, value, ReportOfNow()), asked);
}

// The folder is stamped afresh, so a save that no look has noticed yet still makes the stamps
// differ and gives null. `changes` must hold a value by the time this is called.
const check::Report* LiveRun::ReportOfNow()
{
    // A start just after the latest look found the folder as that look did.
    const bool asStarted = !changes->Pending() && StampFolder(folder, sim::Module::ShippedName()) == changes->Last();
    return asStarted ? &session->CheckReport() : nullptr;
}

void LiveRun::Command(const std::string& line)
{
    const int64_t asked = platform.nowMs();
    const live::Command command = ReadCommand(line);
    switch (command.kind) {
    case live::Command::Kind::Quit: view.inputSaysStop = true; break;
    case live::Command::Kind::Set:
        Edited(editor.Set(command.file, command.section, command.key, command.value, ReportOfNow()), asked);
        break;
    case live::Command::Kind::Undo: Edited(editor.Undo(), asked); break;
    case live::Command::Kind::Redo: Edited(editor.Redo(), asked); break;
    case live::Command::Kind::Pack: Edited(editor.Pack(), asked); break;
    case live::Command::Kind::List: Edited(editor.Backups(), asked); break;
    case live::Command::Kind::Restore: Edited(editor.Restore(command.backup), asked); break;
    case live::Command::Kind::Drop: {
        art::FrameSize frame;
        // Without a frame in the command, `frame` stays as it was constructed; one that does not
        // parse is refused before the path is used.
        if (!command.frame.empty() && !art::ParseFrameSize(command.frame, frame)) {
            platform.say("refused: --frame takes WxH (96x96), not " + command.frame);
            break;
        }
        const std::filesystem::path source = base::PathFromNarrow(command.path);
        const std::string named = ArchiveNamed(source);
        // The archive given in the command comes first, then the one found from the source's path,
        // then the first in the list.
        const std::string archive =
            !command.archive.empty() ? command.archive : !named.empty() ? named : base::Archives()[0].name;
        Edited(editor.Drop(source, archive, frame), asked);
        break;
    }
    case live::Command::Kind::Unreadable: platform.say("refused: " + command.refused); break;
    case live::Command::Kind::Unknown: platform.say("refused: unknown command"); break;
    }
}

void LiveRun::Dropped(const std::vector<std::filesystem::path>& paths)
{
    std::string refused;
    drop = BeginDrop(paths, refused);
    // A refusal goes through Edited as an answer that is not ok, so it is said and kept as the
    // last answer but starts nothing.
    if (!refused.empty())
        Edited({false, "refused: " + refused, {}, std::nullopt}, platform.nowMs());
    panelChanged = true;
    DropAnswered();
}

void LiveRun::DropAnswered()
{
    if (drop.step != DropState::Step::Ready)
        return;
    art::FrameSize frame;
    art::ParseFrameSize(drop.typed, frame);
    const int64_t asked = platform.nowMs();
    // The question is cleared before the import, so keys go back to their usual takers even when
    // the import is refused.
    const DropState taken = std::exchange(drop, {});
    Edited(editor.Drop(taken.source, taken.archive, frame), asked);
}

void LiveRun::Edited(const EditAnswer& answer, int64_t askedMs)
{
    platform.say(answer.line);
    lastAnswer = answer.line;
    // A refusal, or an answer without written files, ends here: the running scene and the picture
    // kept for comparing stay as they are.
    if (!answer.ok || answer.written.empty())
        return;
    // The picture of now is the one to compare the change with.
    device.keepShown();
    pictureKept = true;
    view.showKept = false;
    // Read before StartScene, because a new scene counts its host frames from 0 and has to be
    // played up to this one.
    const int at = shownFrame;
    // The window's own write is no save from outside; what was saved from
    // outside meanwhile starts with it.
    std::set<std::string> files(answer.written.begin(), answer.written.end());
    // This comes after the editor's write and before the start; otherwise a later look at the
    // folder would take that write for a save and start the scene once more.
    const std::vector<std::string> saved = changes->Rebase(StampFolder(folder, sim::Module::ShippedName()));
    files.insert(saved.begin(), saved.end());
    // What the editor checked is what the start finds, unless a save from
    // outside came meanwhile.
    StartScene({files.begin(), files.end()}, answer.report && saved.empty() ? &*answer.report : nullptr);
    changeSeenMs = askedMs;
    // The same turn of the ring as before the change.
    if (LiveScene* scene = session->Scene(); scene && session->Running())
        scene->SeekTo(at);
}

}  // namespace live
