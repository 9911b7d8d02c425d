// What the live window writes over its picture: the problems that keep the
// last good scene on show, in the checker's and the module's own words, and
// the status line under the scene.
#pragma once

#include "check/checker.h"
#include "live/live_scene.h"
#include "base/image/image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace live {

// What went wrong with the files as saved, one problem a line: the checker's
// errors ("system\sprite.ini:12: error: ...", which say where start-up
// stops, and name the art the loader cannot use in the words the texture
// bank has too), the module's own start-up report, and a module that went
// wrong in Init or in its display routines. Empty when the scene starts and
// runs.
struct StartProblems {
    const check::Report* report = nullptr;
    std::string folderShown;         // the folder as the checker names it
    std::string startupReport;       // the module's, as it said it
    std::string moduleName;          // for a module that did not return
    std::string moduleFailure;       // DescribeOutcome's words: Init's, or the display routines'
};
std::vector<std::string> ProblemLines(const StartProblems& problems);

// Lines cut at word boundaries to at most `width` pixels of the preview's
// font at scale 1; a cut line goes on indented.
std::vector<std::string> WrapToWidth(const std::vector<std::string>& lines, int width);

// The box's title: that the last good scene stays (`lastGoodKept`), or,
// before any start has worked, that the scene shown is the one as it starts.
std::string ProblemTitle(bool lastGoodKept);

// The box over the scene: the title, then the problems. Transparent outside
// the box; `width` wide, as tall as it needs.
base::Image ProblemPicture(const std::vector<std::string>& problems, int width, bool lastGoodKept);

struct StatusInfo {
    int hostFrame = 0;
    bool paused = false;
    std::string ringTexture;    // the ring's texture this frame; empty when none was drawn
    std::string effectTexture;
    EffectState effect;
    uint32_t filter = 0;        // stage 0 magnification as the sprites were drawn; 0: none drawn yet
    bool windowFilter = false;  // F: the window's choice, not the file's
    int zoom = 1;
    std::vector<std::string> reloaded;  // the files of the latest start
    bool broken = false;        // the scene on show is the last good one
    bool kept = false;          // B: the picture before the last change is on show
};
// "frame 123  ring ring3.png  effect eff_ring2.png (playing) ..."
std::string StatusText(const StatusInfo& status);
base::Image StatusPicture(const std::string& text, int width, int height);

// The notes under the status line: the last change's answer ("ok ..." in
// one colour, "refused: ..." in another), then the checker's warnings, cut
// at word boundaries, as many lines as fit; the last says how many more
// there are when they do not.
base::Image NotesPicture(const std::vector<std::string>& lines, int width, int height);

}  // namespace live
