#include "frontend/customsettings.h"

namespace frontend {

// Reads no profile folder: no custom settings are loaded.
void LoadCustomSettings(bool) {}

bool CustomSettingsLoaded() { return false; }

}  // namespace frontend
