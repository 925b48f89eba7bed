// The in-game command panel (module CommPanelButtons): which commands its
// nine cells show, read from interface\CommButtons.dat.
#pragma once

#include <string>

namespace frontend {

// True makes the panel show its keyboard shortcuts (COMMPANELFORCESHORTCUTS).
extern bool CommPanelForceShortcuts;
// The command text of the button pressed last (at most 50 characters).
extern std::string CommPanelButton_CommandStr;

// Sets the interface folder, creates the button menu and loads it from
// interface\CommButtons.dat.  CommPanelFree frees the menu.
void CommPanelInit();
void CommPanelFree();

// Whether the button menu exists.
bool CommPanelLoaded();

}  // namespace frontend
