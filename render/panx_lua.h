// The PANX Lua API (module PANX_Lua).
//
// The interface scripts build and drive the element tree through the
// functions that PANX_RegisterLua puts into a Lua 5.1 state: panx_create,
// panx_set, panx_get, panx_setcallback and the rest, addressing elements by
// their registry id, with every property and callback number a Lua constant
// (PANX_Constants, run when the state opens).  A bad call goes to SError
// with the function's source name and leaves everything as it was; the
// script goes on.
//
// Lua unwinds with longjmp, which would skip C++ destructors.  So every
// registered function works in three steps: it copies its arguments out of
// the Lua stack into a call record that lives outside its stack frame,
// using only Lua calls that cannot raise; it runs the C++ body on that
// record with no Lua call of its own, catching every C++ exception; and it
// pushes the results (or raises the caught exception's text as a Lua error)
// with no C++ object alive in its frame.  Callback texts that a body causes
// (HIDDEN from PROP_VISIBLE, ...) run nested through lua_pcall, so no Lua
// error ever leaves them, and their own API calls take the next call record.
//
// Custom list item data given as a Lua table or value is written out as a
// Lua literal (PANX_LuaLiteral): strings are quoted, never run as source.
//
// TPANX_LuaState is a host of its own: a Lua state opened with the base,
// string, table, math, io and debug libraries, the constants, these
// functions and the helpers the scripts expect of their host (True, False,
// FROMPANX_KEYDOWN, FROMPANX_KEYUP, PANX_SORTTABLE).  It runs callback texts
// and PANXStart's texts; tools and tests use it, and the client's host
// registers the same functions into its own state.
#pragma once

#include "render/panx_desktop.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct lua_State;

namespace render {

// The constants text: "TYPE_ELEMENT=0;TYPE_LABEL=1;..." with no spaces.
std::string PANX_Constants();

// Registers the PANX functions as globals of the state.
void PANX_RegisterLua(lua_State* L);

// The stack value at index as a Lua literal: numbers, booleans, strings
// (quoted) and tables of them (keys in a fixed order, nesting up to 8
// levels); nil for nil.  False (with the reason in error) for functions,
// userdata, threads, cycles and deeper tables.  Raises no Lua error.
bool PANX_LuaLiteral(lua_State* L, int index, std::string& out, std::string& error);

// The order that PANX_SORTTABLE handed to PANX_sortcallback last (the
// SORTINDEX values of the sorted table).
const std::vector<std::int32_t>& PANX_SortOrder();

class TPANX_LuaState : public TPANX_LuaHost, public TPANX_StartHost {
 public:
  TPANX_LuaState();
  ~TPANX_LuaState() override;
  TPANX_LuaState(const TPANX_LuaState&) = delete;
  TPANX_LuaState& operator=(const TPANX_LuaState&) = delete;

  // Closes an open state and opens a new one (libraries, constants,
  // functions, helpers).
  void Open() override;
  void Close();
  bool IsOpen() const { return FState != nullptr; }
  lua_State* State() const { return FState; }

  // Runs lua\<name>.lua through the data-file hook; a missing file or a Lua
  // error goes to the error hook.
  void Include(const std::string& name) override;
  // Runs a text; a blank text or a closed state does nothing; a Lua error
  // goes to the error hook and never to the caller.
  void ToLua(const std::string& text) override;
  // The same, telling whether it ran without error; error gets the message.
  bool Run(const std::string& text, std::string* error = nullptr, const std::string& chunk_name = "PANX");

  // Receives every Lua error message (UTF-8).  Empty: the messages go to
  // the debug log.
  std::function<void(const std::string&)> ErrorCallback;

 private:
  void Report(const std::string& message);
  lua_State* FState = nullptr;
};

}  // namespace render
