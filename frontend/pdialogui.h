// In-game dialogs (module PDialogUI): questions with answer buttons, the
// mission objectives window, their answer lists and the in-game form of the
// missing-archive dialog.
//
// The interface scripts draw both windows: the module creates a placeholder
// form, sends one Lua call with the content (FROMKQ_SHOW_GAMEDIALOG,
// FROMKQ_MISSIONOBJECTIVES_SHOW) and runs the form modally until the script
// closes it with a result (KQ_GAMEDIALOG_EXIT, KQ_FORM_CLOSE).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

// The answer lists, from the language texts: yes and no (483, 484), OK
// (485), OK and go (485, 487), cancel (486), OK and cancel (485, 486).
// English until InitDialogs builds them.
extern std::vector<std::u16string> AnswerYesNo, AnswerOk, AnswerOkGo, AnswerCancel, AnswerOkCancel;

// Frees and rebuilds the answer lists from the language texts (program
// start and every mod start, so that they follow the language).
void InitDialogs();
// Empties them; nothing while they were never built.
void FreeDialogs();

// The answer without one leading "|".
std::u16string RemoveLine(const std::u16string& text);

// The Lua call that shows a question with its answers for form `form`.
std::string GameDialogCall(const std::u16string& question, const std::vector<std::u16string>& answers,
                           std::int32_t form);
// Shows the question and waits for the answer: 0 for the first answer, 1 for
// the second...; with no answers 0 at once and nothing shown.  Whether Escape
// may leave it is the scripts' affair (may_escape is not used).
std::int32_t GameDialog(const std::u16string& question, const std::vector<std::u16string>& answers,
                        bool may_escape = true);

// The Lua table text of the objective lines: each line's first character
// gives its colour and mode ("T" title 1, "N" new 2, "O" old 3, "X" done 4
// and struck through; any other mode 0 in the colour of the line before),
// its name is the rest of the line.
std::string MissionObjectivesList(const std::vector<std::u16string>& lines);
// Shows the objectives and waits; when the mission may be ended and the
// window closed with 631, raises the scripts' end-of-mission event.
void ShowMissionObjectives(const std::vector<std::u16string>& lines, std::int32_t unused = 0);

// Installs the in-game form of the archive module's missing-archive dialog:
// text 492 with OK and Cancel; Cancel starts the program with "skip" and
// ends this one.
void SetNotFoundDialog();

// Registers KQ_GAMEDIALOG_EXIT and KQ_ERROR.
void PDialogUIRegister();

}  // namespace frontend
