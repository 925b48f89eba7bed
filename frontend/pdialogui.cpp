#include "frontend/pdialogui.h"

namespace frontend {

// Until the dialogs are built from the language texts.
std::vector<std::u16string> AnswerYesNo{u"Yes", u"No"};

// Builds no dialog form: the answer lists stay empty and the start-up
// dialog of the archive module stays in place.
void InitDialogs() {}

void SetNotFoundDialog() {}

}  // namespace frontend
