// The worked examples of the player's README.txt, found in its text. They are
// written in a few fixed shapes that read naturally in Notepad, so a new
// example is one more line (or block) in the README and nothing else:
//
//   A setting line and what the module makes of it (4 blanks, the line, 2 or
//   more blanks, then one of these):
//       filter= 1             reads as: linear
//       SpriteScale=big       stops start-up: invalid stof argument
//       path=C:\dir           stores: key "path", value "C:dir"
//   An animation, one game frame (ring) or one call (effect) per name:
//       [Effect] FrameIncrement=1   shows: eff_ring1, eff_ring2, nothing, gone
//   The checker on the package's folder with some files changed:
//     +- config.ini --------
//     | [Sprite Options]
//     +- fliprings-check.exe prints --
//     | config.ini:2: warning: ... (an indented line continues the one above)
//     +- exit status 1
//   The same with the art program, on the coin of the art tests in its
//   three forms beside the folder's files (coin.png, coin.gif, coin\):
//     +- fliprings-art.exe import coin.png prints --
//   The mod's start-up report with some files changed (the block ends at
//   the first line that is not part of it):
//     +- system\sprite.ini --
//     | [Object]
//     | SpriteScale=big
//     +- DebugView shows --
//     | fliprings: start-up stopped: ...
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace readme {

// "reads as", "stops start-up" or "stores", with what follows it.
struct ValueExample {
    int line = 0;
    std::string setting;  // the line as a player types it into the file
    std::string verb;
    std::string result;
};

struct AnimationExample {
    int line = 0;
    std::string section;  // "Object" or "Effect"
    std::vector<std::pair<std::string, std::string>> settings;
    // One entry per game frame or call: a texture name, "nothing" or "gone".
    std::vector<std::string> shown;
};

struct FileChange {
    std::string name;  // as the README spells it: "system\sprite.ini"
    bool removed = false;
    std::string text;  // CR LF line ends, as Notepad saves it
};

// A block: files changed in the package's folder, then what is shown.
struct BlockExample {
    int line = 0;
    std::vector<FileChange> files;
    std::string program;                 // "fliprings-check.exe" or "fliprings-art.exe"
    std::vector<std::string> arguments;  // of the program
    std::vector<std::string> printed;    // continuation lines joined on
    int exitStatus = -1;                 // of the program
    bool debugOutput = false;            // printed is what DebugView shows
};

struct Examples {
    std::vector<ValueExample> values;
    std::vector<AnimationExample> animations;
    std::vector<BlockExample> checks;
    std::vector<BlockExample> reports;
    std::vector<std::string> malformed;  // "README.txt:LINE: why"
};

Examples FindExamples(const std::string& text);

// Runs of blanks as one, none at the ends: how printed lines are compared,
// since the README wraps them to fit 80 columns.
std::string Squeezed(const std::string& text);

}  // namespace readme
