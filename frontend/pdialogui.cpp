#include "frontend/pdialogui.h"

namespace frontend {

// Builds no dialog form: the answer lists stay empty and the start-up
// dialog of the archive module stays in place.
void InitDialogs() {}

void SetNotFoundDialog() {}

}  // namespace frontend
