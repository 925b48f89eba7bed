// The value of a Lua expression as text, for the tests of the interface
// scripts' host.
#pragma once

#include <lua.hpp>

#include <string>
#include <vector>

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

// The texts a test's recorder appended to the Lua table `calls` since the
// last look, in order; the table is emptied.
inline std::vector<std::string> lua_recorded_calls(frontend::TLUA& lua) {
  const std::string all = lua_text(lua, "table.concat(calls, '|')");
  lua.ToLua("calls = {}");
  std::vector<std::string> out;
  for (std::size_t start = 0; !all.empty();) {
    const std::size_t end = all.find('|', start);
    out.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace zarn_testing
