// Custom settings: the per-profile settings file of the interface scripts,
// UserProfiles\<profile>\customsettings.ini (<profile> with its mod part).
//
// An ordinary settings file: "[section]" lines and "key=value" lines,
// section and key names matched without regard to case.  The file is kept
// in memory as its lines, so a write changes only its own line (or adds
// one at the end of its section, or a new section at the end) and leaves
// comments and unknown lines as they are.  Every write replaces the file
// whole through a temporary file beside it, so an interrupted write leaves
// the old file.  Numbers are decimal text with '.', truth values 1 and 0.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// One settings file in memory, written back whole at every change.
class TCustomSettingsFile {
 public:
  // Reads the file at the host path; a missing or unreadable file gives an
  // empty one that writes will create.
  explicit TCustomSettingsFile(std::string host_path);
  // Takes a text (tests).
  void Parse(std::string_view text);

  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  // Sets the value and writes the file; false when the write failed or
  // the section, key or value cannot be one line of the file.
  bool Write(std::string_view section, std::string_view key, std::string_view value);
  // The file's text as it would be written.
  std::string Text() const;
  const std::string& HostPath() const { return path_; }

 private:
  // The line of the key inside the section, or of the section's header
  // (npos for none).
  std::size_t find_section(std::string_view section) const;
  std::size_t find_key(std::size_t header, std::string_view key) const;

  std::string path_;
  std::vector<std::string> lines_;
};

// Frees the previous custom settings, makes sure the profile's folder exists,
// opens its customsettings.ini and, when notifying, runs
// "FROMKQ_CUSTOMSETTINGSLOADED();" in Lua.
void LoadCustomSettings(bool notify_lua);

// Whether custom settings are loaded.
bool CustomSettingsLoaded();
// The loaded settings file; nullptr before the first load.
TCustomSettingsFile* CustomSettings();
// Frees the settings (module end, tests).
void FreeCustomSettings();

// Registers KQ_SETTING_READ_STRING, KQ_SETTING_READ_NUMBER,
// KQ_SETTING_READ_BOOLEAN (section, key, default: the stored value, or the
// default read as a string, number or truth value) and KQ_SETTING_WRITE
// (section, key, value), and defines the empty
// FROMKQ_CUSTOMSETTINGSLOADED().  Without loaded settings every read gives
// its default and a write does nothing.
void CustomSettingsRegister();

}  // namespace frontend
