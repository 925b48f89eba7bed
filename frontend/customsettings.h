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

// Registers KQ_SETTING_READ_STRING, KQ_SETTING_READ_NUMBER,
// KQ_SETTING_READ_BOOLEAN (section, key, default: the stored value, or the
// default read as a string, number or truth value) and KQ_SETTING_WRITE
// (section, key, value), and defines the empty
// FROMKQ_CUSTOMSETTINGSLOADED().  Without loaded settings every read gives
// its default and a write does nothing.
void CustomSettingsRegister();

}  // namespace frontend
