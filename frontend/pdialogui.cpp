#include "frontend/pdialogui.h"

namespace frontend {

// The language texts and the in-game dialog forms are not built yet: the
// answer lists stay empty and the start-up dialog of the archive module
// stays in place.
void InitDialogs() {}

void SetNotFoundDialog() {}

}  // namespace frontend
