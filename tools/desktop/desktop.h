// How the user tools meet a player's desktop: started by a double click (in
// Explorer or any other file manager), a tool works on the folder it sits
// in and keeps its console window open until the player has read it.
#pragma once

namespace desktop {

// Started by a double click: a console of its own that no other process
// uses, whichever program started this one, with a keyboard as its input.
// Never when run from a console or a script, whose console the prompt
// shares or whose input may not be a keyboard at all. Always false outside
// Windows.
bool DoubleClicked();

// Makes the folder the program sits in the current folder (the mod folder,
// when the program is double-clicked there).
void GoToOwnFolder();

// Asks for Enter before the console window closes.
void WaitForEnter();

}  // namespace desktop
