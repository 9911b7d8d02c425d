// Art dropped on the live window, on its way in: which archive it goes to
// (by its name when that is an archive's, "EFF_RING" or "eff_ring.gif";
// otherwise asked with a key, R the ring's, E the effect's), and for a
// picture that is no row or column of square frames (a sheet of several
// rows), the size of one frame, typed as WxH with the cut drawn over the
// sheet before it is taken. The import itself is the editor's.
#pragma once

#include "base/image/image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace live {

struct DropState {
    enum class Step { None, Archive, FrameSize, Ready };
    Step step = Step::None;
    std::filesystem::path source;
    std::string shown;    // the source's name, as the window says it
    std::string archive;  // once known: "OBJ_RING", "EFF_RING"
    base::Image sheet;    // FrameSize: the picture to cut
    std::string typed;    // FrameSize: the frame's size as typed, "96x96"
};

// The drop of `paths` begun; `refused` says why when it cannot be taken
// (several at once: the frames of one animation go into one folder).
DropState BeginDrop(const std::vector<std::filesystem::path>& paths, std::string& refused);

// The archive a source is named for, in any letter case ("EFF_RING",
// "eff_ring.gif"); empty when none.
std::string ArchiveNamed(const std::filesystem::path& source);

// The archive given: Ready, or FrameSize for a picture that does not cut
// into square frames.
void ChooseArchive(DropState& drop, const std::string& archive);

// What a key does while a drop waits: R, E or Esc when an archive is asked
// for; digits and x, Backspace, Enter (Ready, once the size reads) or Esc
// while a size is typed. Every key is the drop's meanwhile.
void DropKey(DropState& drop, int code);
void DropCharacter(DropState& drop, char c);

// What the window asks, in one line ("coin.png: R brings it in as ...").
std::string DropQuestion(const DropState& drop);

// The sheet scaled to fit `width` x `height`, with the cut of the typed
// size drawn over it, for the panel's place over the scene.
base::Image SheetPicture(const DropState& drop, int width, int height);

}  // namespace live
