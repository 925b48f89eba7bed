// The Lua host: the one Lua state of the menus and the in-game interface.
//
// The game talks to its interface scripts by building Lua source text, a
// call of a FROMKQ_ function with its arguments, and running it in the state
// (ToLua).  PANXStart opens the state, registers the game's Lua API and runs
// lua\menu.lua; shutdown closes it.
//
// Texts handed to Lua as string literals are written as long-bracket strings
// ("[[...]]"): every "[[" of the text becomes "((" and every "]]" becomes
// "))".  A text whose end would still close the brackets early (it ends in
// ']', as "pass]" would give "[[pass]]]") is enclosed with the lowest bracket
// level that the text cannot close ("[=[pass]]=]"), so every text gives
// valid Lua.
//
// The state never opens: a text given to a closed state is not run, and the
// host leaves it on the display log channel so that the start-up's first
// interface call can be seen.
#pragma once

#include <string>
#include <string_view>

namespace frontend {

class TLUA {
 public:
  virtual ~TLUA() = default;

  bool IsOpen() const { return open_; }

  // Runs the text unless it is blank or the state is closed; a Lua error
  // goes to the state's error handler.
  virtual void ToLua(std::string_view text, std::string_view task_name = {});

  // Closes the state when it is open and drops the queued texts.
  virtual void Close();

  // The 8-bit text as a Lua long-bracket string.
  static std::string SafeAnsiString(std::string_view text);
  // The wide text, converted to UTF-8, as a Lua long-bracket string.
  static std::string SafeString_UTF8(std::u16string_view text);

 protected:
  bool open_ = false;
};

// Encloses a text that holds no "[[" or "]]" in the lowest-level long
// brackets that it cannot close early.
std::string LuaLongBracket(std::string_view text);

// The Lua state of the menus, made (closed) at module start.
extern TLUA* LUAScript;

// Module start and end.
void SLuaInit();
void SLuaDone();

}  // namespace frontend
