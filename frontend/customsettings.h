// Custom settings: the per-profile settings file of the interface scripts,
// UserProfiles\<profile>\customsettings.ini.
#pragma once

namespace frontend {

// Frees the previous custom settings, makes sure the profile's folder exists,
// opens its customsettings.ini and, when notifying, runs
// "FROMKQ_CUSTOMSETTINGSLOADED();" in Lua.
void LoadCustomSettings(bool notify_lua);

// Whether custom settings are loaded.
bool CustomSettingsLoaded();

}  // namespace frontend
