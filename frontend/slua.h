// The Lua host: the one Lua state of the menus and the in-game interface.
//
// The game talks to its interface scripts by building Lua source text, a
// call of a FROMKQ_ function with its arguments, and running it in the state
// (ToLua); the scripts talk to the game through the C functions registered
// in the state.  PANXStart opens the state through the toolkit's start-up
// hook (the host installs itself as render::PANXStartHost and
// render::PANXLua when the module starts): Open loads the base, string,
// table, math, io, os and debug libraries, runs the PANX constants,
// registers the PANX functions and the host's own (include, runstring,
// panx_debug, splitstringfirst, splitstringrest,
// PANX_register_tick_callback, PANX_sortcallback, the bit functions),
// calls the game's registration hook and then narrows the libraries to the
// interface scripts' sandbox (os keeps clock, date, difftime and time, io is
// empty, debug keeps traceback; dofile, loadfile and require do nothing).
// Only source text runs: a text, a file, or a chunk given to loadstring or
// load that begins with the precompiled-chunk signature (ESC) is refused
// with "binary chunks are not accepted".  Mission scripts and commands run
// in this same sandbox, so they reach files only through include and the
// data layers.
//
// Every text runs protected: a Lua error is formatted ("LUAError (status):
// message", CR, "Task: <...>") and handed to ErrorCallback, or without one
// to SError under "CFE"; it is also left on the display log channel.  It
// never reaches the caller.  Lua unwinds with longjmp, so the host's C
// functions read their arguments without raising calls, keep no C++ object
// alive across a call that may raise, and catch every C++ exception.
//
// Texts handed to Lua as string literals (SafeAnsiString) read back exactly:
// long brackets of the lowest level that the text cannot close ("pass]"
// gives "[=[pass]]=]"), or a quoted string with escapes for a text holding
// CR (foundation::LuaLongString).  Engine data spliced into Lua source goes
// through it, so a name or chat line never runs as code.
//
// Every registered function (the host's and RegFunc's) runs behind a
// barrier: a C++ exception it lets out becomes a Lua error "<name>:
// <message>", reported like any other.  While a text runs (Active), a PANX
// restart request waits, so the state is never closed under a handler.
// The tick takes the queue whole under the lock and runs it unlocked.
// Lua reads and writes numbers through the C library: os.setlocale sends
// LC_NUMERIC back to "C" after every change, and so does every Lua tick.
//
// While the state is closed a text is not run; the host leaves it on the
// display log channel so that a call made before the start can be seen.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;
typedef int (*lua_CFunction)(lua_State* L);

namespace frontend {

class TLUA {
 public:
  using TErrorCallback = void (*)(const std::string& error);

  TLUA();
  ~TLUA();
  TLUA(const TLUA&) = delete;
  TLUA& operator=(const TLUA&) = delete;

  bool IsOpen() const { return FOpen; }
  lua_State* State() const { return FLua; }

  // Closes an open state and opens a prepared one (see above).
  void Open();
  // Closes the state when it is open and drops the queued texts; the tick
  // texts stay until the next Open.
  void Close();

  // Runs the text unless it is blank or the state is closed.  The task names
  // the text in an error report (empty: the text itself).
  void ToLua(std::string_view text, std::string_view task_name = {});
  // The same for other threads: the text runs at the next Lua tick.
  void ToLuaQueue(std::string_view text, std::string_view task_name = {});
  // Runs lua\<file name> of the game folder as a file chunk.
  void LoadScript(const std::string& file_name);
  // Sets global Name to Func behind the barrier; again replaces it.
  void RegFunc(const char* name, lua_CFunction func);
  // Whether a text or script of this state is running (nested runs count).
  bool Active() const { return FActive > 0; }

  // Once a frame with the frame's duration in seconds: at most 120 times a
  // second a full collection, the tick texts (%frametime replaced, in any
  // case) and the queued texts.
  void Tick(double frame_time);

  TErrorCallback ErrorCallback = nullptr;
  std::vector<std::string> TickCallbackList;

  // The 8-bit text as a Lua string literal that reads back exactly.
  static std::string SafeAnsiString(std::string_view text);
  // The wide text, converted to UTF-8, as such a literal.
  static std::string SafeString_UTF8(std::u16string_view text);
  // 8-bit, every "'" turned into "`", every LF removed (no brackets).
  static std::u16string SafeString_WIDE(std::u16string_view text);
  // 8-bit, every "'" turned into "`" (no brackets).
  static std::string SafeString3_ASCII(std::u16string_view text);
  // Every "\" turned into "/".
  static std::string FixFilename(std::string_view text);

 private:
  void Report(const std::string& formatted) noexcept;
  void Run(void* run);  // a prepared protected run
  int FActive = 0;
  bool FOpen = false;
  lua_State* FLua = nullptr;
  double FAccumulator = 0;
  std::recursive_mutex FMutex;
  std::vector<std::string> FQueue;  // text, task, text, task, ...
};

// The Lua state of the menus, made (closed) at module start.
extern TLUA* LUAScript;

// The game's registration, run by Open after the host's own names.
extern void (*LUA_CustomRegister)();
// The game's script lookup, used by LUA_Include when set.
extern void (*CustomInclude)(const std::string& name);

// The value at a stack slot as an 8-bit string up to its first zero byte
// (a number in Lua's text form; anything else empty).  Raises no Lua error.
std::string LUA_ToANSIString(lua_State* L, int index);
// The name under which the running registered function (behind the
// barrier) was registered; nullptr outside one.
const char* LUA_CalledName(lua_State* L);
// The number at a stack slot with its fraction dropped (0 for a non-number),
// keeping the low 32 bits.
std::int32_t LUA_ToInt(lua_State* L, int index);

// Runs a script by name, without extension: "/" becomes "\", a name with a
// dot is refused ("dots are not allowed"), CustomInclude or
// lua\<name>.lua of the game folder.
void LUA_Include(std::string name);
// The same into a given host (the include function of its own state).
void LUA_IncludeInto(TLUA* host, std::string name);

// The order that PANX_SORTTABLE handed to PANX_sortcallback last.
const std::vector<std::int32_t>& LUASortList();
// Empties it, so that a sort that fails leaves no order behind.
void LUASortListClear();

// The Lua error window on the PANX desktop: built at every PANX start,
// shown with every error until "Ignore All Errors".
void MakeLUADebug();
void LUAErrorDialog(const std::u16string& error);
// Every error since program start, each followed by CR.
const std::u16string& LUAErrorText();
extern bool IgnoreAllLUAErrors;

// Module start and end: LUAScript, and the host installed into the toolkit.
void SLuaInit();
void SLuaDone();

}  // namespace frontend
