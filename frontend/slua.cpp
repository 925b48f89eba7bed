/*
 * Embeds the interface's Lua state: opens and restricts it, runs texts and files in it, and turns
 * failures into reports. Text arrives through ToLua, the tick list or the queue and ends in Run,
 * where run_protected loads and calls it; an error returns as a string, passes through
 * format_error and reaches Report, then the error window once that callback is set. In the other
 * direction Lua enters C++ through barrier, which turns exceptions into Lua errors. SLuaInit comes
 * first, then Open; Close drops the state and every function registered in it.
 */
#include "frontend/slua.h"

#include "foundation/pdebug.h"
#include "foundation/serrorhelper.h"
#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "platform/clipboard.h"
#include "platform/fs.h"
#include "render/panx_desktop.h"
#include "render/panx_label.h"
#include "render/panx_listbox.h"
#include "render/panx_lua.h"
#include "render/panx_scrollbar.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <exception>
#include <fstream>
#include <iterator>
#include <utility>

namespace frontend {

TLUA* LUAScript = nullptr;
void (*LUA_CustomRegister)() = nullptr;
void (*CustomInclude)(const std::string& name) = nullptr;
// Set by panx_debug(4) and read by LUAErrorDialog. Neither reopening the state nor rebuilding the
// error window clears it.
bool IgnoreAllLUAErrors = false;

namespace {

// Copies the stretches between matches and resumes behind each match, so inserted text is not
// searched again. The search text must not be empty, because the position would then never
// advance.
std::string replace_all(std::string s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  for (;;) {
    size_t hit = s.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(s, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
  }
  out.append(s, pos, std::string::npos);
  return out;
}

// Blank: nothing but blanks and control characters.
bool is_blank(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

std::string number_text(lua_Number d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, LUA_NUMBER_FMT, d);
  return buf;
}

// CR, LF and CR LF each end one line. A final break adds no empty line, so "a\r\nb\r" gives "a"
// and "b", while an empty text still gives one empty line.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// ---- Protected run --------------------------------------------------------------------------------

// Everything a run needs, kept outside the frames that Lua may unwind.
struct TRun {
  const char* text;
  std::size_t length;
  const char* chunk;
  bool is_file;
  // Stays 0 when the chunk loaded but failed while running, so the number in the report tells a
  // load error from a runtime error.
  int load_status;
  bool failed;
  std::string* error;
};

// Called from a frame that Lua entered, which no C++ exception may cross. If the copy runs out of
// memory the message is lost, but the caller has already set failed, so the run still counts as
// one.
void copy_error(TRun& r, const char* p, std::size_t n) noexcept {
  try {
    r.error->assign(p, n);
  } catch (...) {
  }
}

// Run under lua_cpcall: nothing raised here leaves it.  Loads the chunk,
// calls it with _TRACEBACK as the error handler and copies the message of a
// failure.
int run_protected(lua_State* L) {
  TRun& r = *static_cast<TRun*>(lua_touserdata(L, 1));
  // The run record was the only argument; with the stack emptied, the chunk lands at index 1 and
  // the handler can be placed relative to it.
  lua_settop(L, 0);
  if (r.is_file) {
    r.load_status = luaL_loadfile(L, r.chunk);
  } else if (r.length > 0 && r.text[0] == LUA_SIGNATURE[0]) {
    // Precompiled chunks bypass the parser's checks; only source text runs.
    lua_pushstring(L, "binary chunks are not accepted");
    r.load_status = LUA_ERRSYNTAX;
  } else {
    r.load_status = luaL_loadbuffer(L, r.text, r.length, r.chunk);
  }
  int status = r.load_status;
  if (status == 0) {
    lua_getfield(L, LUA_GLOBALSINDEX, "_TRACEBACK");
    // Scripts can overwrite the global _TRACEBACK. A value that is not a function is replaced by
    // nil, which keeps the stack shape the same in both cases: handler at 1, chunk at 2. The nil
    // then selects 0, a call without a handler.
    if (!lua_isfunction(L, -1)) {
      lua_pop(L, 1);
      lua_pushnil(L);
    }
    lua_insert(L, 1);  // the handler below the chunk
    status = lua_pcall(L, 0, LUA_MULTRET, lua_isnil(L, 1) ? 0 : 1);
  }
  if (status == 0) return 0;
  r.failed = true;
  if (lua_type(L, -1) == LUA_TSTRING) {
    std::size_t n = 0;
    const char* p = lua_tolstring(L, -1, &n);
    copy_error(r, p, n);
  } else {
    static const char kNoText[] = "(error object is not a string)";
    copy_error(r, kNoText, sizeof kNoText - 1);
  }
  return 0;
}

// The error text as the host reports it.
std::string format_error(int load_status, const std::string& error, std::string_view task) {
  std::string s = "LUAError (" + std::to_string(load_status) + "): " + error;
  if (!task.empty()) s += "\rTask: <" + std::string(task.substr(0, 100)) + ">";
  s = replace_all(replace_all(s, "\r\n", "\r"), "\n", "\r");
  s = replace_all(s, "[string \"DoString\"]", "[String]");
  return replace_all(s, "[C]", "[APP]");
}

// luadebug.txt of the game folder: the errors of the table sort.
void append_luadebug(const std::string& error, std::string_view task) {
  const std::string path = platform::host_path("luadebug.txt");
  std::string old;
  {
    std::ifstream in(path, std::ios::binary);
    if (in) old.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string out = old.empty() ? std::string("\xEF\xBB\xBF\r\n") : old;
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
  out += "\r\n\r\n";
  for (const std::string& line : split_lines(error)) out += line + "\r\n";
  out += "\r\n";
  for (const std::string& line : split_lines(std::string(task))) out += line + "\r\n";
  std::string temp;
  std::FILE* f = platform::create_temp_beside(path, temp);
  if (!f) {
    foundation::DebugLog(foundation::LOG_DX, "luadebug.txt: unable to write " + path);
    return;
  }
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size() && platform::sync_file(f);
  std::fclose(f);
  if (!ok || !platform::replace_with_temp(temp, path)) {
    foundation::DebugLog(foundation::LOG_DX, "luadebug.txt: unable to write " + path);
    std::remove(temp.c_str());
  }
}

// ---- The barrier of every registered function ---------------------------------------------------
//
// A registered function runs inside a closure (upvalues: the function in a
// userdata, its name) that catches every C++ exception and raises it as a
// Lua error once the exception object is gone.  A Lua error raised by the
// function itself passes through untouched: no C++ object of the barrier is
// alive at that moment.

char g_barrier_text[512];

bool guarded_call(lua_State* L, lua_CFunction f, int& results) noexcept {
  try {
    results = f(L);
    return true;
  } catch (const std::exception& e) {
    std::snprintf(g_barrier_text, sizeof g_barrier_text, "%s", e.what());
  } catch (...) {
    std::snprintf(g_barrier_text, sizeof g_barrier_text, "%s", "unknown exception");
  }
  return false;
}

// Upvalue 1 holds the bytes of the function pointer and upvalue 2 the Lua name, in the order
// push_guarded stores them. The function runs in this closure's own call, so it sees the script's
// arguments unchanged and LUA_CalledName can read upvalue 2 from inside it.
int barrier(lua_State* L) {
  lua_CFunction f = nullptr;
  std::memcpy(&f, lua_touserdata(L, lua_upvalueindex(1)), sizeof f);
  int results = 0;
  if (guarded_call(L, f, results)) return results;
  lua_pushfstring(L, "%s: %s", lua_tostring(L, lua_upvalueindex(2)), g_barrier_text);
  return lua_error(L);
}

// Sets global `name` to `f` behind the barrier; may raise (memory).
void push_guarded(lua_State* L, const char* name, lua_CFunction f) {
  std::memcpy(lua_newuserdata(L, sizeof f), &f, sizeof f);
  lua_pushstring(L, name);
  lua_pushcclosure(L, barrier, 2);
}

void register_guarded(lua_State* L, const char* name, lua_CFunction f) {
  push_guarded(L, name, f);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}

struct TRegistration {
  const char* name;
  lua_CFunction func;
};

// Creating the userdata, string and closure can raise on low memory, so registration goes through
// lua_cpcall. Outside a protected call such an error would end in panic.
int register_one(lua_State* L) {
  const TRegistration& r = *static_cast<const TRegistration*>(lua_touserdata(L, 1));
  register_guarded(L, r.name, r.func);
  return 0;
}

// ---- Numbers stay in the "C" form -------------------------------------------------------------------
//
// Lua reads and writes numbers through the C library, which follows
// LC_NUMERIC: with a decimal comma, "0.5" would no longer read as a number.

void keep_numeric_c() {
  const char* now = std::setlocale(LC_NUMERIC, nullptr);
  if (!now || std::strcmp(now, "C") != 0) std::setlocale(LC_NUMERIC, "C");
}

// os.setlocale(locale, category) as Lua's own, except that LC_NUMERIC goes
// back to "C" after every change; the result is the locale then in force.
int host_setlocale(lua_State* L) {
  // Must keep the same order as the names below, because luaL_checkoption returns an index into
  // the names that is used here. A missing second argument selects "all".
  static const int categories[] = {LC_ALL, LC_COLLATE, LC_CTYPE, LC_MONETARY, LC_NUMERIC, LC_TIME};
  static const char* const names[] = {"all", "collate", "ctype", "monetary", "numeric", "time", nullptr};
  const char* wanted = luaL_optstring(L, 1, nullptr);
  const int category = categories[luaL_checkoption(L, 2, "all", names)];
  if (wanted && !std::setlocale(category, wanted)) {
    lua_pushnil(L);
    return 1;
  }
  // Setting "all" moves LC_NUMERIC too, so it is put back before the locale is asked for again.
  // os.setlocale("", "numeric") therefore answers "C" when the change succeeds, and a refused
  // locale answers nil before anything has changed.
  keep_numeric_c();
  const char* now = std::setlocale(category, nullptr);
  if (now)
    lua_pushstring(L, now);
  else
    lua_pushnil(L);
  return 1;
}

// ---- The host's Lua functions ----------------------------------------------------------------------
//
// Each reads its arguments with calls that cannot raise (numbers are
// formatted here, not converted inside Lua), does its work in a noexcept
// helper and pushes its result from a buffer that lives outside the frame.

std::vector<std::int32_t> g_sort_list;
// Pushing a string can raise a memory error, which would skip the destructor of a local string.
// The split functions therefore leave their result here first.
std::string g_result;
char g_owner_key;  // its address keys the owning TLUA in the registry

// The TLUA whose state this is (lookups that cannot raise).
TLUA* owner_of(lua_State* L) {
  // Raw access with a light userdata key allocates nothing and runs no metamethod, so it cannot
  // raise. A state without an owner entry gives null, which callers have to test. Storing the
  // entry in set_owner can allocate, which is why Open runs that one protected.
  lua_pushlightuserdata(L, &g_owner_key);
  lua_rawget(L, LUA_REGISTRYINDEX);
  TLUA* t = static_cast<TLUA*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return t;
}

int set_owner(lua_State* L) {
  void* owner = lua_touserdata(L, 1);
  lua_pushlightuserdata(L, &g_owner_key);
  lua_pushlightuserdata(L, owner);
  lua_rawset(L, LUA_REGISTRYINDEX);
  return 0;
}

// Strings and numbers of the stack, in order; other values as nothing.
struct TArgs {
  // Both lists have one entry per stack slot. A value of another type adds an empty, unusable
  // entry, so index i always stands for argument i + 1.
  std::vector<std::string> text;
  std::vector<bool> usable;
};

bool read_args(lua_State* L, TArgs& a, bool numbers_too) noexcept {
  try {
    const int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) {
      const int t = lua_type(L, i);
      if (t == LUA_TSTRING) {
        std::size_t len = 0;
        const char* p = lua_tolstring(L, i, &len);
        a.text.emplace_back(p, len);
        a.usable.push_back(true);
      } else if (t == LUA_TNUMBER && numbers_too) {
        a.text.push_back(number_text(lua_tonumber(L, i)));
        a.usable.push_back(true);
      } else {
        a.text.emplace_back();
        a.usable.push_back(false);
      }
    }
    return true;
  } catch (...) {
    return false;
  }
}

void do_include(lua_State* L) noexcept {
  try {
    TArgs a;
    if (!read_args(L, a, true)) return;
    TLUA* owner = owner_of(L);
    for (std::size_t i = 0; i < a.text.size(); ++i)
      if (a.usable[i]) LUA_IncludeInto(owner, a.text[i]);
  } catch (const std::exception& e) {
    foundation::SError("include", e.what());
  } catch (...) {
  }
}

int host_include(lua_State* L) {
  do_include(L);
  return 0;
}

void do_runstring(lua_State* L) noexcept {
  try {
    TArgs a;
    if (!read_args(L, a, false)) return;
    TLUA* owner = owner_of(L);
    // ToLua reports a failing text itself, so neither the later texts nor the calling script is
    // stopped by it. Numbers are not run, unlike in include, where a number may serve as a name.
    for (std::size_t i = 0; i < a.text.size(); ++i)
      if (a.usable[i] && owner) owner->ToLua(a.text[i]);
  } catch (...) {
  }
}

int host_runstring(lua_State* L) {
  do_runstring(L);
  return 0;
}

// Both texts as UTF-16: first = the part before sep, rest = from one code
// unit past the start of sep; found tells whether sep occurs.
bool do_split(lua_State* L, bool first) noexcept {
  try {
    TArgs a;
    if (!read_args(L, a, true)) return false;
    a.text.resize(std::max<std::size_t>(a.text.size(), 2));
    const std::u16string s = foundation::utf8_to_utf16(a.text[0]);
    const std::u16string sep = foundation::utf8_to_utf16(a.text[1]);
    const std::size_t at = sep.empty() ? std::u16string::npos : s.find(sep);
    if (first)
      g_result = at == std::u16string::npos ? a.text[0] : foundation::utf16_to_utf8(s.substr(0, at));
    else
      g_result = at == std::u16string::npos ? std::string() : foundation::utf16_to_utf8(s.substr(at + 1));
    return true;
  } catch (...) {
    return false;
  }
}

int host_splitstringfirst(lua_State* L) {
  if (!do_split(L, true)) g_result.clear();
  lua_pushlstring(L, g_result.data(), g_result.size());
  return 1;
}

int host_splitstringrest(lua_State* L) {
  if (!do_split(L, false)) g_result.clear();
  lua_pushlstring(L, g_result.data(), g_result.size());
  return 1;
}

void hide_error_window() noexcept;
void debug_clipboard() noexcept;

// The numbers are those in the click texts of MakeLUADebug, so both places must change together. A
// missing or non-numeric argument reads as 0 and restarts, while an unlisted number does nothing.
int host_panx_debug(lua_State* L) {
  switch (LUA_ToInt(L, 1)) {
    case 0: render::PANX_Restart(); break;
    // Ends the process at once, without destructors or atexit handlers.
    case 1: std::_Exit(0);
    case 2: hide_error_window(); break;
    case 3: debug_clipboard(); break;
    case 4:
      IgnoreAllLUAErrors = true;
      hide_error_window();
      break;
    default: break;
  }
  return 0;
}

void do_register_tick(lua_State* L) noexcept {
  try {
    TArgs a;
    TLUA* owner = owner_of(L);
    if (!read_args(L, a, true) || a.text.empty() || !owner) return;
    // Stores script text, not a function. Tick runs it later, with %frametime replaced by the
    // elapsed seconds, and Open empties the list, so scripts must register again after a reload.
    owner->TickCallbackList.push_back(a.text[0]);
  } catch (...) {
  }
}

int host_register_tick_callback(lua_State* L) {
  do_register_tick(L);
  return 0;
}

void sort_clear() noexcept { g_sort_list.clear(); }
bool sort_add(double v) noexcept {
  try {
    g_sort_list.push_back(std::int32_t(std::uint32_t(std::int64_t(std::fmod(std::trunc(v), 4294967296.0)))));
    return true;
  } catch (...) {
    return false;
  }
}

// Fills the list that LUASortList returns. It is cleared first, so an argument that is not a table
// leaves it empty. In the loop only the value is popped, because lua_next needs the key to find
// the next entry. Running out of memory comes back from sort_add as false and is raised here,
// where no C++ object is alive.
int host_sortcallback(lua_State* L) {
  sort_clear();
  if (!lua_istable(L, 1)) return 0;
  lua_pushnil(L);
  while (lua_next(L, 1) != 0) {
    if (lua_type(L, -1) == LUA_TNUMBER && !sort_add(lua_tonumber(L, -1))) {
      lua_pushstring(L, "PANX_sortcallback: out of memory");
      return lua_error(L);
    }
    lua_pop(L, 1);
  }
  return 0;
}

// The bit functions work on 32 unsigned bits and return a signed number, so bwnot(0) is -1 and
// bwshl(1, 31) is -2147483648. Right shifts fill with zeros: bwshr(-1, 28) is 15. Shift counts use
// their low five bits, so shifting by 32 leaves the value as it is.
std::int32_t as_int(std::uint32_t v) { return static_cast<std::int32_t>(v); }
std::uint32_t uarg(lua_State* L, int i) { return static_cast<std::uint32_t>(LUA_ToInt(L, i)); }

int bw_not(lua_State* L) {
  lua_pushnumber(L, as_int(~uarg(L, 1)));
  return 1;
}
int bw_and(lua_State* L) {
  lua_pushnumber(L, as_int(uarg(L, 1) & uarg(L, 2)));
  return 1;
}
int bw_or(lua_State* L) {
  lua_pushnumber(L, as_int(uarg(L, 1) | uarg(L, 2)));
  return 1;
}
int bw_xor(lua_State* L) {
  lua_pushnumber(L, as_int(uarg(L, 1) ^ uarg(L, 2)));
  return 1;
}
int bw_shl(lua_State* L) {
  lua_pushnumber(L, as_int(uarg(L, 1) << (uarg(L, 2) & 31)));
  return 1;
}
int bw_shr(lua_State* L) {
  lua_pushnumber(L, as_int(uarg(L, 1) >> (uarg(L, 2) & 31)));
  return 1;
}

// Reached only by an error raised outside every protected call. Lua 5.1 ends the process once this
// returns, so the message has to be out by then.
int panic(lua_State* L) {
  const char* p = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(error object is not a string)";
  foundation::SError("LUAPanic", p);
  foundation::DebugLog(foundation::LOG_DX, std::string("LUAPanic: ") + p, true);
  return 0;
}

// Libraries and names, run under lua_cpcall.
int open_libs(lua_State* L) {
  // os is a library of its own in 5.1; the interface scripts expect it.
  const lua_CFunction libs[] = {luaopen_base, luaopen_string, luaopen_table, luaopen_math,
                                luaopen_io,   luaopen_os,     luaopen_debug};
  for (lua_CFunction lib : libs) {
    // Lua 5.1 requires library openers to be called through Lua rather than as plain C functions,
    // since some of them set up their function environment.
    lua_pushcfunction(L, lib);
    lua_pushstring(L, "");
    lua_call(L, 1, 0);
  }
  // The error handler of every protected run, as the interface scripts know it.
  lua_getfield(L, LUA_GLOBALSINDEX, "debug");
  // Kept under a global name of its own, because kSandbox later replaces the debug table while
  // run_protected goes on looking for _TRACEBACK.
  lua_getfield(L, -1, "traceback");
  lua_setfield(L, LUA_GLOBALSINDEX, "_TRACEBACK");
  lua_pop(L, 1);
  lua_getfield(L, LUA_GLOBALSINDEX, "os");
  // Replaced before kSandbox runs, so that its os.setlocale("en") already goes through
  // host_setlocale and leaves LC_NUMERIC alone.
  push_guarded(L, "setlocale", host_setlocale);
  lua_setfield(L, -2, "setlocale");
  lua_pop(L, 1);
  return 0;
}

// The toolkit registers its functions itself: each global C function of its
// names ("panx_", any case) is put behind the barrier as well.
void guard_toolkit_functions(lua_State* L) {
  // The names are gathered in a table first, and the globals change only after the walk with
  // lua_next has ended.
  lua_newtable(L);
  const int names = lua_gettop(L);
  int count = 0;
  lua_pushnil(L);
  while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
    bool plain = lua_type(L, -2) == LUA_TSTRING && lua_iscfunction(L, -1);
    // A C function with an upvalue is left alone: it is behind the barrier already or depends on
    // its own closure data, which registering the bare function pointer would lose. The type test
    // on the key comes before lua_tostring, because converting a numeric key in place would
    // confuse lua_next.
    if (plain && lua_getupvalue(L, -1, 1)) {
      lua_pop(L, 1);
      plain = false;
    }
    if (plain && strncasecmp(lua_tostring(L, -2), "panx_", 5) == 0) {
      lua_pushvalue(L, -2);
      lua_rawseti(L, names, ++count);
    }
    lua_pop(L, 1);
  }
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, names, i);
    // The pointer stays valid because the string remains on the stack until the last pop of this
    // round.
    const char* name = lua_tostring(L, -1);
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    const lua_CFunction f = lua_tocfunction(L, -1);
    lua_pop(L, 1);
    register_guarded(L, name, f);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

// The toolkit's functions must exist before guard_toolkit_functions looks for them. The host's own
// functions follow, so on an equal name the host's one replaces the toolkit's.
int register_first(lua_State* L) {
  register_guarded(L, "include", host_include);
  render::PANX_RegisterLua(L);
  guard_toolkit_functions(L);
  register_guarded(L, "runstring", host_runstring);
  register_guarded(L, "panx_debug", host_panx_debug);
  register_guarded(L, "splitstringfirst", host_splitstringfirst);
  register_guarded(L, "splitstringrest", host_splitstringrest);
  register_guarded(L, "PANX_register_tick_callback", host_register_tick_callback);
  register_guarded(L, "PANX_sortcallback", host_sortcallback);
  return 0;
}

int register_bits(lua_State* L) {
  register_guarded(L, "bwnot", bw_not);
  register_guarded(L, "bwand", bw_and);
  register_guarded(L, "bwor", bw_or);
  register_guarded(L, "bwxor", bw_xor);
  register_guarded(L, "bwshl", bw_shl);
  register_guarded(L, "bwshr", bw_shr);
  return 0;
}

// Each entry runs as a chunk of its own, in this order; locals do not carry over, which is why
// temp is a global. The os entries are picked from the full table before it is replaced, leaving
// clock, date, difftime, time and the locale string. Of debug only traceback remains, and io
// becomes empty. load joins its pieces and passes them to the wrapped loadstring, so the test for
// byte 27 covers both.
const char* const kSandbox[] = {
    "function Tick(FrameTime) end;",
    "function Int(value) return math.floor(value); end;",
    "function Inc(value,amount) value=value+(amount or 1); return value; end;",
    "function Dec(value,amount) value=value-(amount or 1); return value; end;",
    "function sign(value) if value < 0 then return -1; else return 1; end; end;",
    "True = true;False = false;TRUE = true; FALSE = false;",
    "function dofile(filename) end;",
    "function loadfile(filename) end;",
    "function loadlib(libname,funcname) end;",
    "function require (packagename) end;",
    // The loaders take source text only (a chunk beginning with ESC is precompiled).
    "do local text_loader = loadstring; "
    "loadstring = function(s, name) if type(s) == 'string' and string.byte(s, 1) == 27 then "
    "return nil, 'binary chunks are not accepted' end; return text_loader(s, name) end; "
    "load = function(reader, name) if type(reader) ~= 'function' then return nil, 'reader function expected' end; "
    "local parts = {}; while true do local piece = reader(); if piece == nil or piece == '' then break end; "
    "if type(piece) ~= 'string' then return nil, 'reader function must return a string' end; "
    "parts[#parts + 1] = piece end; return loadstring(table.concat(parts), name) end; end;",
    "os.setlocale(\"en\")",
    "temp = {clock = os.clock, date = os.date, difftime = os.difftime, time = os.time, locale = os.setlocale(nil)};",
    "os = temp;",
    "io = {};",
    "temp = {traceback = debug.traceback};",
    "debug = temp;",
};

// PANX_SORTTABLE sorts the rows in place and hands over only their SORTINDEX values: rows 1, 2, 3
// sorted into the order 3, 1, 2 pass {3, 1, 2} to PANX_sortcallback. The empty key handlers let a
// key event run before a script defines its own.
const char* const kHelpers[] = {
    ("function PANX_SORTTABLE(DATA,SORTFUNC) table.sort(DATA,SORTFUNC); local r = {}; for i = 1, "
     "table.getn(DATA) do r[i] = DATA[i].SORTINDEX; end; PANX_sortcallback(r); end;"),
    "function FROMPANX_KEYUP(KEY)  end;",
    "function FROMPANX_KEYDOWN(KEY)  end;",
};

// ---- The error window ---------------------------------------------------------------------------

std::u16string g_collected;  // every error since program start, each followed by CR
// Unlike g_collected, this starts empty again with each MakeLUADebug, so a rebuilt window shows
// only new errors while the clipboard still gets the full history.
std::u16string g_shown;      // the errors since the window was built
std::int32_t g_background = -1, g_listbox = -1;

template <class T>
T* element_of(std::int32_t id) {
  if (id < 1 || !render::PANXDesktop) return nullptr;
  return dynamic_cast<T*>(render::PANX_Registry.GetElement(id));
}

render::TPANX_Colour rgba(int r, int g, int b, int a) { return render::SetColour(r / 255.f, g / 255.f, b / 255.f, a / 255.f); }

void hide_error_window() noexcept {
  if (render::TPANX_Element* bg = element_of<render::TPANX_Element>(g_background)) bg->SetVisible(false);
}

void debug_clipboard() noexcept {
  try {
    std::u16string text;
    for (char16_t c : g_collected) {
      text += c;
      if (c == u'\r') text += u'\n';
    }
    platform::set_clipboard_text(foundation::utf16_to_utf8(text));
  } catch (...) {
  }
}

void panx_err(const std::string& error) { LUAErrorDialog(foundation::utf8_to_utf16(error)); }

// The host as the toolkit sees it.
class TPANXHost final : public render::TPANX_LuaHost, public render::TPANX_StartHost {
 public:
  void ToLua(const std::string& text) override {
    if (LUAScript) LUAScript->ToLua(text);
  }
  std::string SafeString_UTF8(std::u16string_view text) override { return TLUA::SafeString_UTF8(text); }
  void Open() override {
    if (!LUAScript) return;
    LUAScript->Open();
    // Set after Open has returned, so errors during the very first opening go to SError. On a
    // later opening the callback is still in place from before.
    LUAScript->ErrorCallback = &panx_err;
  }
  void MakeLUADebug() override { frontend::MakeLUADebug(); }
  void Include(const std::string& name) override { LUA_Include(name); }
  bool Busy() const override { return LUAScript && LUAScript->Active(); }
};
TPANXHost g_panx_host;

}  // namespace

// ---- Strings --------------------------------------------------------------------------------------------

std::string TLUA::SafeAnsiString(std::string_view text) { return foundation::LuaLongString(text); }

std::string TLUA::SafeString_UTF8(std::u16string_view text) {
  return SafeAnsiString(foundation::utf16_to_utf8(text));
}

// Going through code page 1252 loses the characters that page lacks. Apostrophes become backquotes
// and LFs are dropped while CRs stay: "it's\r\nok" becomes "it`s\rok".
std::u16string TLUA::SafeString_WIDE(std::u16string_view text) {
  std::string s = foundation::utf16_to_cp1252(text);
  std::replace(s.begin(), s.end(), '\'', '`');
  s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
  return foundation::cp1252_to_utf16(s);
}

std::string TLUA::SafeString3_ASCII(std::u16string_view text) {
  std::string s = foundation::utf16_to_cp1252(text);
  std::replace(s.begin(), s.end(), '\'', '`');
  return s;
}

// A backslash starts an escape inside a Lua string literal, so a path written into script text
// needs forward slashes.
std::string TLUA::FixFilename(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

// ---- TLUA ------------------------------------------------------------------------------------------------

TLUA::TLUA() = default;

TLUA::~TLUA() { Close(); }

// Must not be called while Run is on the stack, because lua_close frees the state the running
// script still uses. Texts still queued are dropped, under the lock because other threads may be
// adding to them.
void TLUA::Close() {
  if (FLua) lua_close(FLua);
  FLua = nullptr;
  FOpen = false;
  std::lock_guard<std::recursive_mutex> lock(FMutex);
  FQueue.clear();
}

void TLUA::Report(const std::string& formatted) noexcept {
  try {
    // format_error joins lines with CR; each becomes a log entry of its own, while the receiver
    // gets the text whole.
    for (const std::string& line : split_lines(formatted)) foundation::DebugLog(foundation::LOG_DX, line);
    if (ErrorCallback)
      ErrorCallback(formatted);
    else
      foundation::SError("CFE", formatted);
  } catch (...) {
    // A receiver that fails loses this report; the caller still goes on.
  }
}

// The order matters. The owner is stored before any script runs, since include and runstring look
// it up. Constants and host functions come next, then LUA_CustomRegister, and only then the
// restricting texts. The bit functions and helpers come last. A step that fails is skipped and
// opening goes on.
void TLUA::Open() {
  if (FOpen) Close();
  TickCallbackList.clear();
  FLua = luaL_newstate();
  if (!FLua) {
    Report("LUAError (4): unable to open a Lua state");
    return;
  }
  lua_atpanic(FLua, panic);
  // A failed protected call leaves its error message on the stack; clearing the stack gives the
  // next step an empty one.
  if (lua_cpcall(FLua, set_owner, this) != 0) lua_settop(FLua, 0);
  if (lua_cpcall(FLua, open_libs, nullptr) != 0) lua_settop(FLua, 0);
  // Has to precede the first ToLua, which only logs the text while the state is not marked open.
  FOpen = true;
  ToLua(render::PANX_Constants());
  if (lua_cpcall(FLua, register_first, nullptr) != 0) lua_settop(FLua, 0);
  if (LUA_CustomRegister) {
    try {
      LUA_CustomRegister();
    } catch (const std::exception& e) {
      Report(std::string("LUAError (4): registration failed: ") + e.what());
    }
  }
  for (const char* text : kSandbox) ToLua(text);
  if (lua_cpcall(FLua, register_bits, nullptr) != 0) lua_settop(FLua, 0);
  for (const char* text : kHelpers) ToLua(text);
}

void TLUA::Run(void* run) {
  TRun& r = *static_cast<TRun*>(run);
  // Counts nested runs, as when a script calls runstring, and returns to its old value on each way
  // out because errors do not leave lua_cpcall.
  ++FActive;
  const int status = lua_cpcall(FLua, run_protected, &r);
  --FActive;
  // Errors of the script itself are caught inside run_protected, so a status here means that
  // run_protected failed, and its message is replaced by a fixed one.
  if (status != 0) {
    r.failed = true;
    *r.error = "LUAError: out of memory";
    lua_settop(FLua, 0);
  }
}

void TLUA::ToLua(std::string_view text, std::string_view task_name) {
  if (is_blank(text)) return;
  if (!FOpen) {
    foundation::DebugLog(foundation::LOG_DX, "ToLua (no Lua state): " + std::string(text));
    return;
  }
  std::string error;
  const std::string chunk_text(text);
  TRun r{chunk_text.data(), chunk_text.size(), "DoString", false, 0, false, &error};
  Run(&r);
  if (!r.failed) return;
  // A run without a task name reports its own text as the task. The PANX_SORTTABLE test looks at
  // this value too, so a sort started under another task name is not written to luadebug.txt.
  const std::string_view task = task_name.empty() ? text : task_name;
  const std::string formatted = format_error(r.load_status, error, task);
  if (task.find("PANX_SORTTABLE") != std::string_view::npos) append_luadebug(formatted, task);
  Report(formatted);
}

void TLUA::ToLuaQueue(std::string_view text, std::string_view task_name) {
  if (!FOpen) return;
  std::lock_guard<std::recursive_mutex> lock(FMutex);
  // Text and task name go in as two neighbouring entries under one lock. Tick reads them in steps
  // of two, so the list must keep an even length.
  FQueue.emplace_back(text);
  FQueue.emplace_back(task_name);
}

void TLUA::LoadScript(const std::string& file_name) {
  if (!FOpen) return;
  const std::string path = platform::host_path("lua\\" + file_name);
  std::string error;
  {
    std::ifstream in(path, std::ios::binary);
    char first = 0;
    // luaL_loadfile would accept a precompiled file, and the signature test in run_protected looks
    // only at texts in memory, so the first byte is read here. A missing file passes this test and
    // is then reported by the loader.
    if (in.get(first) && first == LUA_SIGNATURE[0]) {
      Report(format_error(LUA_ERRSYNTAX, "binary chunks are not accepted", path));
      return;
    }
  }
  TRun r{nullptr, 0, path.c_str(), true, 0, false, &error};
  Run(&r);
  if (r.failed) Report(format_error(r.load_status, error, path));
}

// Needs only the state, not the open flag. Registrations disappear with the state, so functions
// that should survive a reload belong in LUA_CustomRegister, which Open calls each time.
void TLUA::RegFunc(const char* name, lua_CFunction func) {
  if (!FLua) return;
  TRegistration r{name, func};
  if (lua_cpcall(FLua, register_one, &r) != 0) {
    lua_settop(FLua, 0);
    Report(std::string("LUAError (4): unable to register ") + name);
  }
}

void TLUA::Tick(double frame_time) {
  if (!FOpen) return;
  // Short frames add up until 1/120 second, about 8.3 ms, is reached. With 5 ms frames the first
  // call returns here and the second runs everything with 0.01. Queued texts wait for the same
  // moment.
  FAccumulator += frame_time;
  if (FAccumulator < 1.0 / 120) return;
  // The frame time is printed into script text below; with a decimal comma, one argument would
  // turn into two.
  keep_numeric_c();
  ToLua("collectgarbage()");
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.12g", FAccumulator);
  // A callback added during this pass waits for the next tick. The second condition in the loop
  // covers a list that became shorter meanwhile, and each text is copied because growing the list
  // can move its strings.
  const std::size_t count = TickCallbackList.size();
  for (std::size_t i = 0; i < count && i < TickCallbackList.size(); ++i) {
    std::string text = TickCallbackList[i];
    std::string folded = text;
    // Only ASCII letters are folded, so positions found in the folded copy also fit the original.
    // The 10 added to each hit is the length of "%frametime": "Tick(%FrameTime)" becomes
    // "Tick(0.01)".
    for (char& c : folded)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    std::string out;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = folded.find("%frametime", pos)) != std::string::npos; pos = hit + 10)
      out.append(text, pos, hit - pos).append(buf);
    out.append(text, pos, std::string::npos);
    ToLua(out);
    if (!FOpen) return;
  }
  FAccumulator = 0;
  // Taken whole under the lock and run without it: a worker never waits for
  // Lua, and a text queued meanwhile (also by a queued text) runs next tick.
  std::vector<std::string> queued;
  {
    std::lock_guard<std::recursive_mutex> lock(FMutex);
    queued.swap(FQueue);
  }
  for (std::size_t k = 0; k + 1 < queued.size() && FOpen; k += 2) ToLua(queued[k], queued[k + 1]);
}

// ---- Module routines --------------------------------------------------------------------------------------

std::string LUA_ToANSIString(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TSTRING: return std::string(lua_tostring(L, index));
    // lua_tostring would turn the number in the stack slot into a string; formatting it here
    // leaves the slot as it was.
    case LUA_TNUMBER: return number_text(lua_tonumber(L, index));
    default: return {};
  }
}

const char* LUA_CalledName(lua_State* L) {
  return lua_type(L, lua_upvalueindex(2)) == LUA_TSTRING ? lua_tostring(L, lua_upvalueindex(2)) : nullptr;
}

// Truncates toward zero and wraps modulo 2^32 into the signed range: 2.9 gives 2, 4294967295 gives
// -1 and 3000000000 gives -1294967296. Numeric strings count as numbers; other values, infinities
// and NaN give 0.
std::int32_t LUA_ToInt(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TNUMBER && !lua_isnumber(L, index)) return 0;
  const double d = std::trunc(lua_tonumber(L, index));
  if (!std::isfinite(d)) return 0;
  return std::int32_t(std::uint32_t(std::int64_t(std::fmod(d, 4294967296.0))));
}

void LUA_Include(std::string name) { LUA_IncludeInto(LUAScript, std::move(name)); }

// Names come without an extension, as any dot is refused, which also rules out "..". "menu/main"
// becomes "menu\main" and goes to CustomInclude as it is; without that hook, LoadScript gets
// "menu\main.lua" and looks below the lua folder.
void LUA_IncludeInto(TLUA* host, std::string name) {
  std::replace(name.begin(), name.end(), '/', '\\');
  if (name.find('.') != std::string::npos) {
    foundation::SError("LUA_Include", "dots are not allowed");
    foundation::DebugLog(foundation::LOG_DX, "LUA_Include: dots are not allowed (" + name + ")");
    return;
  }
  if (CustomInclude)
    CustomInclude(name);
  else if (host)
    host->LoadScript(name + ".lua");
}

const std::vector<std::int32_t>& LUASortList() { return g_sort_list; }
void LUASortListClear() { sort_clear(); }

const std::u16string& LUAErrorText() { return g_collected; }

// Builds the window hidden; LUAErrorDialog shows it. The ids are reset first, so when no desktop
// exists errors find no elements.
void MakeLUADebug() {
  using namespace render;
  g_shown.clear();
  g_background = g_listbox = -1;
  TPANX_Desktop* desk = PANXDesktop;
  if (!desk) return;
  TPANX_Element* bg = PANX_Create_Element(0, desk);
  if (!bg) return;
  g_background = bg->FID;
  bg->SetXYWH(0, 0, desk->FW, desk->FH);
  bg->FAnchor = {true, true, true, true};
  bg->FColour = rgba(100, 100, 100, 150);
  bg->SetVisible(false);

  TPANX_Element* dlg = PANX_Create_Element(0, bg);
  dlg->SetXYWH(50, 50, bg->FW - 100, bg->FH - 100);
  dlg->FAnchor = {true, true, true, true};
  dlg->FColour = rgba(20, 20, 20, 127);
  dlg->FBevel = true;
  dlg->FBevelCol1 = dlg->FBevelCol2 = rgba(0, 0, 0, 200);

  auto* title = dynamic_cast<TPANX_Label*>(PANX_Create_Element(1, dlg));
  title->SetXYWH(0, 0, dlg->FW, 30);
  title->FAnchor = {true, true, true, false};
  title->SetText(u"LUA ERROR");
  title->SetTC(tcUpper);
  title->FTA = ahCenter;
  title->FTAV = avMiddle;
  title->SetFontName("Trebuchet MS_70_Fixed_16_2.DFF;0.5;0.2;0.6;0");
  title->FFont.Colour = rgba(255, 255, 255, 255);
  title->FColour = rgba(10, 10, 10, 127);

  auto* list = dynamic_cast<TPANX_Listbox*>(PANX_Create_Element(4, dlg));
  g_listbox = list->FID;
  // The list starts at 20 and ends at FW - 33, one pixel before the 12 pixel scrollbar at FW - 32.
  // It ends 50 above the dialog's bottom edge, which leaves room for the 30 pixel buttons placed
  // 10 below it.
  list->SetXYWH(20, 35, dlg->FW - 53, dlg->FH - 85);
  list->FAnchor = {true, true, true, true};
  list->SetFontName("Courier New_70_Fixed_16_2.DFF;0.3;0.25;0.6;1");
  list->FFont.Colour = rgba(255, 255, 255, 255);
  list->FShadowText = true;
  list->FColour = rgba(20, 20, 20, 200);
  list->SetWrap(true);
  list->FNoMouseEvent = true;
  list->FBevel = true;
  list->SetText(u"");

  TPANX_Element* bar = PANX_Create_Element(5, dlg);
  bar->SetXYWH(dlg->FW - 32, 35, 12, dlg->FH - 85);
  bar->FAnchor = {false, true, true, true};
  bar->FColour = rgba(60, 60, 60, 127);
  bar->FColour2 = rgba(255, 255, 255, 255);
  bar->SetTexture("scrollbar.png");
  list->SetScrollbar(bar->FID, 0);

  static const char* const captions[] = {"Reload PANX", "Close Application", "Hide", "Ignore All Errors",
                                         "Clipboard"};
  // Runs parallel to the captions, but the numbers are not the indexes: "Ignore All Errors" sends
  // 4 and "Clipboard" sends 3.
  static const char* const clicks[] = {"panx_debug(0);", "panx_debug(1);", "panx_debug(2);", "panx_debug(4);",
                                       "panx_debug(3);"};
  for (int i = 0; i < 5; ++i) {
    auto* b = dynamic_cast<TPANX_Label*>(PANX_Create_Element(1, dlg));
    b->SetXYWH(list->FX + i * 155, list->FY + list->FH + 10, 150, 30);
    b->FAnchor = {true, false, false, true};
    b->SetFontName("Tahoma_70_Fixed_16_2.DFF;0.29;0.1;0.6;2");
    b->FColour = rgba(45, 45, 45, 255);
    b->FBevel = true;
    b->FBevelCol1 = rgba(62, 62, 62, 255);
    b->FBevelCol2 = rgba(22, 22, 22, 255);
    b->FTA = ahCenter;
    b->SetText(foundation::cp1252_to_utf16(captions[i]));
    const std::string id = std::to_string(b->FID);
    b->FCallback_MOUSECLICK = clicks[i];
    // Pressing swaps the two bevel greys, 62 and 22, and the release text swaps them back, so the
    // button looks pushed in. The values must match the bevel colours set above.
    b->FCallback_MOUSEDOWN = "set_Colour(" + id + ",PROP_BEVEL_COL1,{red=22,green=22,blue=22,alpha=255});set_Colour(" +
                             id + ",PROP_BEVEL_COL2,{red=62,green=62,blue=62,alpha=255});";
    b->FCallback_MOUSEUPANY = "set_Colour(" + id +
                              ",PROP_BEVEL_COL1,{red=62,green=62,blue=62,alpha=255});set_Colour(" + id +
                              ",PROP_BEVEL_COL2,{red=22,green=22,blue=22,alpha=255});";
  }

  auto* copy = dynamic_cast<TPANX_Label*>(PANX_Create_Element(1, dlg));
  copy->SetXYWH(20, dlg->FH - 50, dlg->FW - 40, 50);
  copy->FAnchor = {true, true, false, true};
  copy->SetFontName("Tahoma_70_Fixed_16_2.DFF;0.29;0.01;0.6;2");
  copy->FFont.Colour = rgba(255, 255, 255, 255);
  copy->FColour = rgba(0, 0, 0, 0);
  copy->SetVisible(false);

  bg->SetXYWH(0, 0, PANX_DESKTOP_DEF_WIDTH, PANX_DESKTOP_DEF_HEIGHT);
}

// With no desktop, or while errors are ignored, the error is dropped and does not reach the
// clipboard history either. After errors "a" and "b" g_collected holds "a\rb\r" and g_shown
// "a\rb". A window not yet built only means that nothing is displayed.
void LUAErrorDialog(const std::u16string& error) {
  if (!render::PANXDesktop || IgnoreAllLUAErrors) return;
  g_collected += error + u"\r";
  g_shown = g_shown.empty() ? error : g_shown + u"\r" + error;
  if (auto* list = element_of<render::TPANX_Listbox>(g_listbox)) list->SetText(g_shown);
  if (render::TPANX_Element* bg = element_of<render::TPANX_Element>(g_background)) {
    bg->SetVisible(true);
    bg->BringToFront();
  }
}

// Creates the host object but opens no state; that happens when Open is called, for instance
// through the start host installed here. A second call keeps the existing object.
void SLuaInit() {
  if (!LUAScript) LUAScript = new TLUA;
  render::PANXLua = &g_panx_host;
  render::PANXStartHost = &g_panx_host;
}

void SLuaDone() {
  // Each hook is cleared only if it still points to this host, so one installed by other code
  // stays. Deleting the object afterwards closes its state.
  if (render::PANXLua == &g_panx_host) render::PANXLua = nullptr;
  if (render::PANXStartHost == &g_panx_host) render::PANXStartHost = nullptr;
  delete LUAScript;
  LUAScript = nullptr;
}

}  // namespace frontend
