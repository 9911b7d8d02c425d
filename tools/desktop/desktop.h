// How the user tools meet a player's desktop: started by a double click in
// Explorer, a tool works on the folder it sits in and keeps its console
// window open until the player has read it.
#pragma once

namespace desktop {

// Started by a double click: a console of its own that nobody else uses,
// opened for a program that Explorer started. Never when run from a console
// or a script, whose input may not be a keyboard at all. Always false
// outside Windows.
bool DoubleClicked();

// Makes the folder the program sits in the current folder (the mod folder,
// when the program is double-clicked there).
void GoToOwnFolder();

// Asks for Enter before the console window closes.
void WaitForEnter();

}  // namespace desktop
