/*
 * Passes the interface scripts' chat wishes on without depending on the lobby itself: two calls
 * only flip a flag, the others store element ids or hand text to an optional hook. SIRCLuaRegister
 * must run after LUAScript exists, otherwise it registers nothing.
 */
#include "frontend/sirc_lua.h"

#include "frontend/slua.h"

extern "C" {
#include <lua.h>
}

namespace frontend {

bool WantIRCThread = false;
std::array<std::int32_t, 4> IRCBoxIds = {-1, -1, -1, -1};
void (*IRCBoxesChanged)() = nullptr;
void (*IRCSendText)(const std::string& text, const std::string& user) = nullptr;

namespace {

// The string at a stack slot as its bytes (the scripts' texts are UTF-8).
std::string lua_text(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TSTRING && lua_type(L, index) != LUA_TNUMBER) return {};
  std::size_t len = 0;
  const char* s = lua_tolstring(L, index, &len);
  return s ? std::string(s, len) : std::string();
}

int kq_irc_create(lua_State*) {
  WantIRCThread = true;
  return 0;
}

int kq_irc_destroy(lua_State*) {
  WantIRCThread = false;
  return 0;
}

int kq_irc_boxes(lua_State* L) {
  // Lua arguments 1 to 4 fill ids 0 to 3, and a missing or non-numeric one becomes -1. All four
  // are stored before the hook runs.
  for (int i = 0; i < 4; ++i) IRCBoxIds[std::size_t(i)] = lua_isnumber(L, i + 1) ? LUA_ToInt(L, i + 1) : -1;
  if (IRCBoxesChanged) IRCBoxesChanged();
  return 0;
}

int kq_irc_sendtext(lua_State* L) {
  const std::string text = lua_text(L, 1);
  if (text.empty() || !IRCSendText) return 0;
  IRCSendText(text, lua_text(L, 2));
  return 0;
}

}  // namespace

void SIRCLuaRegister() {
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_IRC_CREATE", kq_irc_create);
  LUAScript->RegFunc("KQ_IRC_DESTROY", kq_irc_destroy);
  LUAScript->RegFunc("KQ_IRC_BOXES", kq_irc_boxes);
  LUAScript->RegFunc("KQ_IRC_SENDTEXT", kq_irc_sendtext);
}

}  // namespace frontend
