// The value of a Lua expression as text, for the tests of the interface
// scripts' host.
#pragma once

#include <lua.hpp>

#include <string>

#include "frontend/slua.h"

namespace zarn_testing {

// tostring of the expression evaluated in `lua`; "?" when it gave no text.
inline std::string lua_text(frontend::TLUA& lua, const std::string& expression) {
  lua.ToLua("__text = tostring(" + expression + ")");
  lua_State* L = lua.State();
  lua_getglobal(L, "__text");
  std::string out = lua_isstring(L, -1) ? lua_tostring(L, -1) : "?";
  lua_pop(L, 1);
  return out;
}

}  // namespace zarn_testing
