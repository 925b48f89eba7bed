#include "frontend/customsettings.h"

namespace frontend {

// The profile folders are not built yet: no profile, no custom settings.
void LoadCustomSettings(bool) {}

bool CustomSettingsLoaded() { return false; }

}  // namespace frontend
