#include "frontend/customsettings.h"

#include "frontend/slua.h"

extern "C" {
#include <lua.h>
}

namespace frontend {

namespace {

// No settings are loaded: every read gives its default (argument 3).
int read_string(lua_State* L) {
  const int t = lua_type(L, 3);
  if (t == LUA_TSTRING || t == LUA_TNUMBER) {
    lua_pushvalue(L, 3);
    lua_tostring(L, -1);  // a number in its text form
  } else {
    lua_pushstring(L, "");
  }
  return 1;
}

int read_number(lua_State* L) {
  lua_pushnumber(L, lua_isnumber(L, 3) ? lua_tonumber(L, 3) : 0);
  return 1;
}

int read_boolean(lua_State* L) {
  lua_pushboolean(L, lua_toboolean(L, 3));
  return 1;
}

int write(lua_State*) { return 0; }

}  // namespace

// Reads no profile folder: no custom settings are loaded.
void LoadCustomSettings(bool) {}

bool CustomSettingsLoaded() { return false; }

void CustomSettingsRegister() {
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_SETTING_READ_STRING", read_string);
  LUAScript->RegFunc("KQ_SETTING_READ_NUMBER", read_number);
  LUAScript->RegFunc("KQ_SETTING_READ_BOOLEAN", read_boolean);
  LUAScript->RegFunc("KQ_SETTING_WRITE", write);
  LUAScript->ToLua("function FROMKQ_CUSTOMSETTINGSLOADED() end;");
}

}  // namespace frontend
