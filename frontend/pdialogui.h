// In-game dialogs (module PDialogUI): their answer lists and the in-game
// form of the missing-archive dialog.
#pragma once

#include <string>
#include <vector>

namespace frontend {

// The answers of a yes/no game dialogue: yes first.
extern std::vector<std::u16string> AnswerYesNo;

// Frees and rebuilds the answer lists of the in-game dialogs from the
// language texts: yes and no, OK, OK and go, cancel, OK and cancel.
void InitDialogs();

// Installs the in-game form of the archive module's missing-archive dialog.
void SetNotFoundDialog();

}  // namespace frontend
