/*
 * Keeps a settings file as a list of its lines and searches that list again for each read or
 * write, so there is no index to keep in step. The class finds a section's header first and then
 * looks for the key between it and the next header. The Lua handlers turn script arguments into
 * text and back and fall back to the script's default. They share g_settings, so
 * LoadCustomSettings must run before a stored value can be seen.
 */
#include "frontend/customsettings.h"

#include "foundation/global.h"
#include "foundation/pakhelpers.h"
#include "foundation/text.h"
#include "frontend/slua.h"
#include "platform/config.h"
#include "platform/fs.h"
#include "world/udatstr_globals.h"

extern "C" {
#include <lua.h>
}

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace frontend {

namespace {

std::unique_ptr<TCustomSettingsFile> g_settings;

// The result is a view into the argument's memory, so the text passed in must outlive it.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The section name of a header line, or nullopt for another line.
std::optional<std::string_view> header_of(std::string_view line) {
  line = trimmed(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // Text after the bracket is ignored: "[ Main ] ; note" gives "Main". "[]" gives an empty name
  // but still counts as a header and so ends the section before it.
  return trimmed(line.substr(1, close - 1));
}

// The key of a "key=value" line (comments and other lines give none).
std::optional<std::string_view> key_of(std::string_view line) {
  line = trimmed(line);
  if (line.empty() || line.front() == ';') return std::nullopt;
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  // The first '=' splits the line, so "a = b=c" has the key "a".
  return trimmed(line.substr(0, eq));
}

}  // namespace

TCustomSettingsFile::TCustomSettingsFile(std::string host_path) : path_(std::move(host_path)) {
  if (const std::optional<std::string> text = platform::read_host_file(path_)) Parse(*text);
}

void TCustomSettingsFile::Parse(std::string_view text) {
  lines_.clear();
  // A UTF-8 byte order mark would stop a header on the first line from beginning with '['. Text()
  // does not write it back.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without a line break runs to the end of the text. A break at the very end adds
    // no empty line: "a\r\nb\r\n" gives "a" and "b".
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    pos = end + 1;
  }
}

// The first header that matches wins, so a second section of the same name further down is not
// searched.
std::size_t TCustomSettingsFile::find_section(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (const auto h = header_of(lines_[i]); h && foundation::equals_nocase(*h, section)) return i;
  return std::string::npos;
}

// The header must be a found index. With npos, header + 1 would wrap to 0 and the search would
// take the lines before the first section, so callers test for npos first.
std::size_t TCustomSettingsFile::find_key(std::size_t header, std::string_view key) const {
  for (std::size_t i = header + 1; i < lines_.size() && !header_of(lines_[i]); ++i)
    if (const auto k = key_of(lines_[i]); k && foundation::equals_nocase(*k, key)) return i;
  return std::string::npos;
}

std::optional<std::string> TCustomSettingsFile::Read(std::string_view section, std::string_view key) const {
  const std::size_t header = find_section(section);
  if (header == std::string::npos) return std::nullopt;
  const std::size_t at = find_key(header, key);
  if (at == std::string::npos) return std::nullopt;
  const std::string_view line = lines_[at];
  // find_key returns only lines that hold '=', so the find succeeds here. An empty value comes
  // back as an empty string, not as nullopt.
  return std::string(trimmed(line.substr(line.find('=') + 1)));
}

bool TCustomSettingsFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  // A name or value that would make lines of its own, or a key that would
  // not read back, is not written.
  const auto breaks = [](std::string_view t) { return t.find_first_of("\r\n") != std::string_view::npos; };
  if (breaks(section) || breaks(key) || breaks(value) || trimmed(key).empty() || key.find('=') != key.npos ||
      section.find(']') != section.npos)
    return false;
  const std::string line = std::string(key) + "=" + std::string(value);
  std::size_t header = find_section(section);
  if (header == std::string::npos) {
    // A blank line sets the new section apart, unless the file is empty or already ends in one.
    if (!lines_.empty() && !trimmed(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(line);
  } else if (const std::size_t at = find_key(header, key); at != std::string::npos) {
    lines_[at] = line;
  } else {
    // After the section's last key, before the blank lines that end it.
    std::size_t end = header + 1;
    while (end < lines_.size() && !header_of(lines_[end])) ++end;
    while (end > header + 1 && trimmed(lines_[end - 1]).empty()) --end;
    // With the lines "[A]", "x=1", "" and "[B]", end runs to 3 and steps back to 2, so the new key
    // lands under "x=1". It stops at header + 1, so a key for an empty section goes right below
    // its header.
    lines_.insert(lines_.begin() + std::ptrdiff_t(end), line);
  }
  // The lines in memory are changed before the file is written, so later reads see the new value
  // even when this gives false.
  return platform::write_host_file_atomic(path_, Text());
}

std::string TCustomSettingsFile::Text() const {
  std::string out;
  // Line ends become CR LF throughout, whatever the file had when it was read.
  for (const std::string& l : lines_) out += l + "\r\n";
  return out;
}

void LoadCustomSettings(bool notify_lua) {
  g_settings.reset();
  const std::u16string folder =
      foundation::cp1252_to_utf16(foundation::ProfilesPath) + world::Profile() + u"\\";
  try {
    foundation::WideForceDirectories(folder);
  } catch (const std::exception&) {
    // A folder that cannot be made: reads give their defaults, writes fail.
  }
  g_settings = std::make_unique<TCustomSettingsFile>(
      platform::host_path(foundation::utf16_to_utf8(folder + u"customsettings.ini")));
  // Lua is told last, so a script that reads settings in this call already gets the new profile's
  // values.
  if (notify_lua && LUAScript) LUAScript->ToLua("FROMKQ_CUSTOMSETTINGSLOADED();");
}

bool CustomSettingsLoaded() { return g_settings != nullptr; }
// g_settings keeps ownership; the pointer dies at the next load or free.
TCustomSettingsFile* CustomSettings() { return g_settings.get(); }
void FreeCustomSettings() { g_settings.reset(); }

namespace {

// Results are kept outside the handlers' frames, as a push may unwind.
std::string g_value;

// No loaded settings and no such entry both give nullopt, so the read handlers need one path for
// their default.
std::optional<std::string> stored(lua_State* L) {
  if (!g_settings) return std::nullopt;
  return g_settings->Read(LUA_ToANSIString(L, 1), LUA_ToANSIString(L, 2));
}

int read_string(lua_State* L) {
  g_value = LUA_ToANSIString(L, 3);
  if (const std::optional<std::string> v = stored(L)) g_value = *v;
  lua_pushlstring(L, g_value.data(), g_value.size());
  return 1;
}

int read_number(lua_State* L) {
  double result = lua_isnumber(L, 3) ? lua_tonumber(L, 3) : 0;
  if (const std::optional<std::string> v = stored(L); v && !v->empty()) {
    char* end = nullptr;
    const double d = std::strtod(v->c_str(), &end);
    // The number counts only if strtod used the whole text: "12abc" keeps the default. Empty text
    // is ruled out above, as it would also end at the zero byte and read as 0.
    if (end && *end == 0) result = d;
  }
  lua_pushnumber(L, result);
  return 1;
}

int read_boolean(lua_State* L) {
  bool result = lua_toboolean(L, 3) != 0;
  // Text that gives no integer keeps the default; any number but 0 is true.
  if (const std::optional<std::string> v = stored(L))
    if (const std::optional<std::int32_t> n = foundation::IniStrToInt(*v)) result = *n != 0;
  lua_pushboolean(L, result);
  return 1;
}

int write(lua_State* L) {
  if (!g_settings) return 0;
  // The real type is asked for, as lua_isnumber would also accept the string "10". Nil, tables and
  // other types leave the setting untouched.
  switch (lua_type(L, 3)) {
    case LUA_TBOOLEAN: g_value = lua_toboolean(L, 3) ? "1" : "0"; break;
    case LUA_TNUMBER: {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.15g", lua_tonumber(L, 3));
      g_value = buf;
      break;
    }
    case LUA_TSTRING: g_value = LUA_ToANSIString(L, 3); break;
    default: return 0;
  }
  // A folder that cannot be written fails without report.
  g_settings->Write(LUA_ToANSIString(L, 1), LUA_ToANSIString(L, 2), g_value);
  return 0;
}

}  // namespace

void CustomSettingsRegister() {
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_SETTING_READ_STRING", read_string);
  LUAScript->RegFunc("KQ_SETTING_READ_NUMBER", read_number);
  LUAScript->RegFunc("KQ_SETTING_READ_BOOLEAN", read_boolean);
  LUAScript->RegFunc("KQ_SETTING_WRITE", write);
  // The empty function gives the call in LoadCustomSettings a target when no script defines one.
  // It replaces an earlier definition, so scripts must define theirs after this.
  LUAScript->ToLua("function FROMKQ_CUSTOMSETTINGSLOADED() end;");
}

}  // namespace frontend
