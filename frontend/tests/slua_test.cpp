/*
 * Drives the Lua host TLUA from outside: texts go in through ToLua, ToLuaQueue, LoadScript or
 * include, and results are read back from globals of the state or from the collected error
 * reports. The LuaHost fixture gives each of its tests a freshly opened state, while the remaining
 * tests make their own host or start the whole interface. Handlers and hooks are plain functions
 * without a host argument, so some reach it through a global pointer that the test sets first. The
 * game folder, the hooks and the locale belong to the whole process, and the tests that change
 * them put them back.
 */
#include "frontend/slua.h"

#include "foundation/serrorhelper.h"
#include "foundation/text.h"
#include "platform/clipboard.h"
#include "platform/fs.h"
#include "render/panx_desktop.h"
#include "testing/files.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace frontend {
namespace {

// The string a Lua literal reads back as in a real Lua 5.1 state.
std::pair<bool, std::string> read_back(const std::string& literal) {
  // Uses a bare state, not TLUA, so the answer comes from the Lua parser alone. The type check
  // keeps out numbers, which lua_tolstring would turn into text; any failure gives false and an
  // empty string.
  lua_State* L = luaL_newstate();
  const std::string chunk = "return " + literal;
  bool ok = luaL_loadbuffer(L, chunk.data(), chunk.size(), "literal") == 0 && lua_pcall(L, 0, 1, 0) == 0 &&
            lua_type(L, -1) == LUA_TSTRING;
  std::string value;
  if (ok) {
    std::size_t n = 0;
    // The length is taken along so that a zero byte does not end the text, and the bytes are
    // copied before lua_close frees them.
    const char* p = lua_tolstring(L, -1, &n);
    value.assign(p, n);
  }
  lua_close(L);
  return {ok, value};
}

TEST(LuaStrings, SafeLiteralsArriveExact) {
  const std::vector<std::pair<std::string, std::string>> forms = {
      {"abc", "[[abc]]"},
      {"", "[[]]"},
      {"pass]", "[=[pass]]=]"},
      {"a[[b]]c", "[=[a[[b]]c]=]"},
      {"x]=", "[[x]=]]"},
      {"a]=]", "[==[a]=]]==]"},
  };
  // The literal needs a bracket level that its text cannot close. "pass]" at level 0 would end in
  // "]]]" and close one character early, so it takes level 1; "a]=]" also contains the level 1
  // closer and takes level 2. "x]=" holds neither trap and stays at level 0.
  for (const auto& [text, lua] : forms) EXPECT_EQ(TLUA::SafeAnsiString(text), lua) << text;
  // Peer names and chat lines ending in "]", brackets, quotes, line breaks of
  // every kind, Windows paths and error texts with backslashes, table text.
  const std::vector<std::string> texts = {
      "pass]", "]", "]]", "]]]", "[[[", "[[", "a]=]", "x[=[y]=]z", "\nleading", "\r\nleading",
      "cr\r", "a\r\nb\n\rc", "it's \"q\"", "C:\\Games\\save\\", "Access denied: C:\\x\\", "{x=os.exit()}",
      std::string("zero\0byte", 9), "\xC3\xA9t\xC3\xA9]",
  };
  // Lua drops a line break right after an opening long bracket and reads \r or \r\n inside it as
  // \n. The texts with line breaks therefore come back exact only if the literal allows for both.
  for (const std::string& text : texts) {
    const auto [ok, back] = read_back(TLUA::SafeAnsiString(text));
    EXPECT_TRUE(ok) << TLUA::SafeAnsiString(text);
    EXPECT_EQ(back, text) << TLUA::SafeAnsiString(text);
  }
  // The é comes out as the two UTF-8 bytes C3 A9, and the final "]" still asks for level 1.
  EXPECT_EQ(TLUA::SafeString_UTF8(u"\u00e9t\u00e9]"), "[=[\xC3\xA9t\xC3\xA9]]=]");
}

// A host that was never opened accepts texts and Close without running anything or failing.
TEST(LuaStrings, ClosedStateRunsNothing) {
  TLUA lua;
  EXPECT_FALSE(lua.IsOpen());
  lua.ToLua("FROMKQ_DOLOGOS()");
  lua.ToLua("   ");
  lua.Close();
  EXPECT_FALSE(lua.IsOpen());
}

// An open host with its errors and SError reports collected.
std::vector<std::string> g_errors, g_serrors;

// The collecting lists are globals because the callbacks capture nothing, so SetUp empties them
// before each test.
class LuaHost : public ::testing::Test {
 protected:
  void SetUp() override {
    g_errors.clear();
    g_serrors.clear();
    foundation::SetSErrorCallback([](const std::string& t, const std::string& m) { g_serrors.push_back(t + ": " + m); });
    lua_.Open();
    // The callback belongs to the host and not to the Lua state: a later Open on the same host
    // still reports through it.
    lua_.ErrorCallback = [](const std::string& e) { g_errors.push_back(e); };
  }
  void TearDown() override {
    lua_.Close();
    foundation::SetSErrorCallback(nullptr);
  }
  // A global of the state as text.
  std::string Global(const char* name) {
    lua_getglobal(lua_.State(), name);
    const char* p = lua_tostring(lua_.State(), -1);
    // Strings and numbers come back as text and booleans by name; anything else, a table included,
    // reads as "nil". The copy is made before the pop, after which Lua may free the string.
    std::string r = p ? p : lua_isboolean(lua_.State(), -1) ? (lua_toboolean(lua_.State(), -1) ? "true" : "false") : "nil";
    lua_pop(lua_.State(), 1);
    return r;
  }
  TLUA lua_;
};

TEST_F(LuaHost, OpenGivesTheSandboxAndTheHostFunctions) {
  // One chunk fills a global per group of functions, so a single failing call would leave the
  // later globals unset and put an entry in g_errors.
  lua_.ToLua(
      "a = tostring(os.exit) .. tostring(io.open) .. tostring(debug.getinfo) .. type(debug.traceback) .. "
      "type(os.clock);"
      "b = Int(2.7) .. Inc(1) .. Dec(5, 2) .. sign(-3) .. tostring(True) .. tostring(dofile('x') == nil);"
      "c = bwshr(-1, 28) .. ',' .. bwshl(1, 33) .. ',' .. bwnot(0) .. ',' .. bwand(12, 10) .. ',' .. bwor(12, 3) .. "
      "',' .. bwxor(5, 1);"
      "d = splitstringfirst('ab,cd,e', ',') .. '|' .. splitstringrest('ab,cd,e', ',') .. '|' .. "
      "splitstringfirst('abc', ';') .. '|' .. splitstringrest('abc', ';') .. '|';"
      "e = TYPE_LABEL .. type(panx_create) .. type(PANX_getkeystate) .. type(include);"
      "runstring('f = 1 + 1', 'g = 3');"
      "PANX_SORTTABLE({{SORTINDEX = 0, v = 3}, {SORTINDEX = 1, v = 1}, {SORTINDEX = 2, v = 2}}, "
      "function(x, y) return x.v < y.v end)");
  EXPECT_THAT(g_errors, ::testing::IsEmpty());
  EXPECT_EQ(Global("a"), "nilnilnilfunctionfunction");
  // Int(2.7) = 2, Inc(1) = 2, Dec(5, 2) = 3 and sign(-3) = -1 run together as "223-1", followed by
  // the two booleans.
  EXPECT_EQ(Global("b"), "223-1truetrue");
  // The bit functions work on 32 bits: -1 shifted right by 28 fills with zeros and leaves 15, a
  // left shift by 33 counts as 1 and gives 2, and bwnot(0) comes back signed as -1.
  EXPECT_EQ(Global("c"), "15,2,-1,8,15,4");
  // Without the separator in the text, the first part is the whole text and the rest is empty.
  EXPECT_EQ(Global("d"), "ab|cd,e|abc||");
  EXPECT_EQ(Global("e"), "1functionfunctionfunction");
  EXPECT_EQ(Global("f") + Global("g"), "23");
  // The list holds the SORTINDEX values in sorted order: the rows have v = 3, 1, 2, so row 1 comes
  // first, then 2, then 0.
  EXPECT_EQ(LUASortList(), (std::vector<std::int32_t>{1, 2, 0}));
}

TEST_F(LuaHost, MissionTextsRunWithoutSystemAccessOrBytecode) {
  // require, loadlib and loadfile are called, so they must still exist and answer nil; a missing
  // one would raise an error and fail the check on g_errors. The extra parentheses keep only the
  // first result for tostring.
  lua_.ToLua(
      "a = tostring(os.execute) .. tostring(os.remove) .. tostring(os.getenv) .. tostring(io.popen) .. "
      "tostring(io.open) .. tostring(package) .. tostring(debug.getinfo) .. tostring(debug.sethook) .. "
      "tostring((require('os'))) .. tostring((loadlib('x', 'y'))) .. tostring((loadfile('/etc/passwd')));"
      "local f, err = loadstring(string.dump(function() return 1 end)); b = tostring(f) .. ':' .. err;"
      "local g = loadstring('return 6 * 7'); c = g();"
      "local parts = {'return ', '5'}; local n = 0;"
      "local h = load(function() n = n + 1; return parts[n] end); d = h();"
      "local k, e2 = load(function() if n < 9 then n = 9; return string.char(27) .. 'Lua' end end); "
      "e = tostring(k) .. ':' .. e2;");
  EXPECT_THAT(g_errors, ::testing::IsEmpty());
  EXPECT_EQ(Global("a"), "nilnilnilnilnilnilnilnilnilnilnil");
  EXPECT_EQ(Global("b"), "nil:binary chunks are not accepted");
  EXPECT_EQ(Global("c"), "42");
  // load joins the pieces its reader returns until it gets nil: "return " and "5" make a chunk
  // that answers 5.
  EXPECT_EQ(Global("d"), "5");
  // The second reader hands over only byte 27 and "Lua", the opening of a precompiled chunk, so
  // load must check pieces from a reader as well as whole strings.
  EXPECT_EQ(Global("e"), "nil:binary chunks are not accepted");
  // A precompiled text handed to the host is refused before it is loaded.
  lua_.ToLua("x = string.dump(function() y = 1 end)");
  lua_getglobal(lua_.State(), "x");
  std::size_t n = 0;
  // Global would cut the dump at its first zero byte, so it is fetched with its length.
  const char* p = lua_tolstring(lua_.State(), -1, &n);
  const std::string bytecode(p, n);
  lua_pop(lua_.State(), 1);
  lua_.ToLua(bytecode, "chunk");
  EXPECT_EQ(Global("y"), "nil");
  ASSERT_EQ(g_errors.size(), 1u);
  // The number tells the stage: in these tests 3 marks a text that does not load, 0 one that fails
  // while running, and 4 a failed registration.
  EXPECT_EQ(g_errors[0], "LUAError (3): binary chunks are not accepted\rTask: <chunk>");
}

TEST_F(LuaHost, ErrorsAreFormattedAndNeverReachTheCaller) {
  lua_.ToLua("x()");
  ASSERT_EQ(g_errors.size(), 1u);
  // rfind with position 0 matches only at the start, so this compares a prefix and leaves the
  // traceback after it open.
  EXPECT_EQ(g_errors[0].rfind("LUAError (0): [String]:1: attempt to call global 'x' (a nil value)", 0), 0u)
      << g_errors[0];
  // Lines within a report are parted by \r alone.
  EXPECT_EQ(g_errors[0].find('\n'), std::string::npos);
  EXPECT_THAT(g_errors[0], ::testing::EndsWith("\rTask: <x()>"));
  const std::string long_text = "y = = 1 --" + std::string(200, 'a');
  // Without a task name the report quotes the text itself, cut to 100 characters; this one has
  // 210.
  lua_.ToLua(long_text, {});
  ASSERT_EQ(g_errors.size(), 2u);
  EXPECT_EQ(g_errors[1].rfind("LUAError (3): [String]:1:", 0), 0u) << g_errors[1];
  EXPECT_THAT(g_errors[1], ::testing::EndsWith("Task: <" + long_text.substr(0, 100) + ">"));
  lua_.ToLua(" \r\n\t ");
  lua_.ToLua("include('menu.lua')");
  // Neither call adds an error: a text of white space is not run, and a refused include goes to
  // the SError callback instead.
  EXPECT_EQ(g_errors.size(), 2u);
  EXPECT_THAT(g_serrors, ::testing::ElementsAre("LUA_Include: dots are not allowed"));
  // With no receiver set, the report is passed to SError, so it is not lost.
  lua_.ErrorCallback = nullptr;
  lua_.ToLua("error('plain')", "task");
  EXPECT_THAT(g_serrors.back(), ::testing::HasSubstr("CFE: LUAError (0): [String]:1: plain"));
}

TEST_F(LuaHost, TickRunsAtMost120TimesASecond) {
  lua_.ToLua("n = 0; t = ''; PANX_register_tick_callback('n = n + 1; t = t .. \"%FrameTime;\"')");
  // Time adds up until it reaches 1/120 s (about 0.0083). Of four steps of 0.005 the second and
  // fourth run with 0.01 each, and the single step of 0.05 runs at once, which makes three runs.
  for (int i = 0; i < 4; ++i) lua_.Tick(0.005);
  lua_.Tick(0.05);
  EXPECT_EQ(Global("n"), "3");
  // %FrameTime; is replaced by the time gathered since the last run, not by the length of the last
  // step.
  EXPECT_EQ(Global("t"), "0.01;0.01;0.05;");
  lua_.ToLuaQueue("q = 'queued'", "task");
  EXPECT_EQ(Global("q"), "nil");
  lua_.Tick(0.02);
  EXPECT_EQ(Global("q"), "queued");
  lua_.Open();  // a fresh state drops the tick texts
  lua_.Tick(0.02);
  // If the tick text had survived, it would also have failed here on adding to a nil n.
  EXPECT_EQ(Global("n"), "nil");
}

TEST_F(LuaHost, ScriptFilesRunAsSourceTextOnly) {
  const std::string old_dir = platform::game_dir();
  const zarn_testing::TempFolder dir("slua_bin_");
  std::filesystem::create_directories(dir / "lua");
  platform::set_game_dir(dir.string());
  lua_.ToLua("bytecode = string.dump(function() z = 2 end)");
  lua_getglobal(lua_.State(), "bytecode");
  std::size_t n = 0;
  const char* p = lua_tolstring(lua_.State(), -1, &n);
  // Written with an explicit length because bytecode holds zero bytes. The temporary stream closes
  // at the end of the statement, so the file is complete before LoadScript reads it.
  std::ofstream(dir / "lua" / "compiled.lua", std::ios::binary).write(p, std::streamsize(n));
  lua_pop(lua_.State(), 1);
  std::ofstream(dir / "lua" / "plain.lua", std::ios::binary) << "w = 3\n";
  lua_.LoadScript("compiled.lua");
  lua_.LoadScript("plain.lua");
  // Put back before the checks, since a failed ASSERT leaves the test at once and would keep the
  // temporary folder for later tests.
  platform::set_game_dir(old_dir);
  EXPECT_EQ(Global("z"), "nil");
  EXPECT_EQ(Global("w"), "3");
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_EQ(g_errors[0].rfind("LUAError (3): binary chunks are not accepted\rTask: <", 0), 0u) << g_errors[0];
}

TEST_F(LuaHost, SortErrorsGoToLuadebugTxt) {
  const std::string old_dir = platform::game_dir();
  const zarn_testing::TempFolder dir("slua_");
  platform::set_game_dir(dir.string());
  // The rows have no v, so the comparison of two nils fails inside the sort. The same call runs
  // twice to show how the second report is appended.
  lua_.ToLua("PANX_SORTTABLE({{SORTINDEX = 0}, {SORTINDEX = 1}}, function(a, b) return a.v < b.v end)");
  lua_.ToLua("PANX_SORTTABLE({{SORTINDEX = 0}, {SORTINDEX = 1}}, function(a, b) return a.v < b.v end)");
  std::ifstream in(dir / "luadebug.txt", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  platform::set_game_dir(old_dir);
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF\r\n\r\n\r\nLUAError (0): ", 0), 0u) << text;
  EXPECT_THAT(text, ::testing::HasSubstr("\r\n\r\nPANX_SORTTABLE({{SORTINDEX = 0}"));
  // The search starts behind the first mark of three bytes: appending must not write another one
  // into the file.
  EXPECT_EQ(text.find("\xEF\xBB\xBF", 3), std::string::npos);
  // The log file is an addition; each failed sort still reaches the error callback as well.
  EXPECT_EQ(g_errors.size(), 2u);
}

// Handlers that fail in every way a C++ function can.
int throws_std(lua_State*) { throw std::runtime_error("disk on fire"); }
// An int carries no message, so the report can only say "unknown exception".
int throws_other(lua_State*) { throw 42; }
// luaL_error does not return; it unwinds to the nearest protected call, so the host has to let
// Lua's own errors pass through its exception handling.
int raises(lua_State* L) { return luaL_error(L, "raised %d", 7); }
int answer_one(lua_State* L) {
  lua_pushnumber(L, 1);
  return 1;
}
int answer_two(lua_State* L) {
  lua_pushnumber(L, 2);
  return 1;
}

TEST_F(LuaHost, HandlersThatThrowRaiseLuaErrorsAndTheStateGoesOn) {
  lua_.RegFunc("thrower", throws_std);
  lua_.RegFunc("thrower2", throws_other);
  lua_.RegFunc("raiser", raises);
  lua_.RegFunc("answer", answer_one);
  lua_.RegFunc("answer", answer_two);  // registering again replaces
  lua_.ToLua("ok, e = pcall(thrower); ok2, e2 = pcall(raiser); a = answer()");
  EXPECT_THAT(g_errors, ::testing::IsEmpty());
  // A C++ exception becomes a Lua error with the handler's name in front, which pcall can catch;
  // an error raised by Lua itself, as in the next check, keeps its text unchanged.
  EXPECT_EQ(Global("ok") + "|" + Global("e"), "false|thrower: disk on fire");
  EXPECT_EQ(Global("ok2") + "|" + Global("e2"), "false|raised 7");
  EXPECT_EQ(Global("a"), "2");
  lua_.ToLua("thrower2()", "task");
  lua_.ToLua("runstring('thrower()'); after = 1");  // a nested run fails, the outer goes on
  ASSERT_EQ(g_errors.size(), 2u);
  EXPECT_EQ(g_errors[0].rfind("LUAError (0): thrower2: unknown exception\rstack traceback:", 0), 0u) << g_errors[0];
  // C functions appear in the traceback as [APP] instead of Lua's usual [C].
  EXPECT_THAT(g_errors[0], ::testing::HasSubstr("[APP]: in function 'thrower2'"));
  EXPECT_EQ(g_errors[0].find("[C]"), std::string::npos);
  EXPECT_THAT(g_errors[0], ::testing::EndsWith("\rTask: <task>"));
  EXPECT_EQ(g_errors[1].rfind("LUAError (0): thrower: disk on fire", 0), 0u) << g_errors[1];
  EXPECT_EQ(Global("after"), "1");
  // An error receiver that throws loses its report; the caller never sees it.
  lua_.ErrorCallback = [](const std::string&) { throw std::runtime_error("receiver down"); };
  EXPECT_NO_THROW(lua_.ToLua("thrower()"));
  lua_.ToLua("b = 3");
  EXPECT_EQ(Global("b"), "3");
  // A game registration that throws is reported; the state still opens sandboxed.
  lua_.ErrorCallback = [](const std::string& e) { g_errors.push_back(e); };
  g_errors.clear();
  LUA_CustomRegister = [] { throw std::runtime_error("no game API"); };
  // The callback was set again before this Open, so the failed registration is caught and reported
  // while the state is opening.
  lua_.Open();
  LUA_CustomRegister = nullptr;
  EXPECT_THAT(g_errors, ::testing::ElementsAre("LUAError (4): registration failed: no game API"));
  lua_.ToLua("c = tostring(io.open) .. tostring(os.exit) .. type(bwand)");
  EXPECT_EQ(Global("c"), "nilnilfunction");
}

// A Lua C function receives only the state, so handlers find their host here. A test must set it
// before any of them runs and clears it at its end.
TLUA* g_queue_host = nullptr;
int queue_text(lua_State* L) {
  g_queue_host->ToLuaQueue(LUA_ToANSIString(L, 1), "again");
  return 0;
}

TEST_F(LuaHost, TextsQueuedByWorkersRunInOrderOnTheNextTick) {
  g_queue_host = &lua_;
  lua_.RegFunc("queue_text", queue_text);
  lua_.ToLua("count = 0; last = {}");
  constexpr int kWorkers = 4, kTexts = 300;
  // Counts the workers still queueing, so the loop below keeps ticking until the last one has
  // finished.
  std::atomic<int> running{kWorkers};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([this, w, &running] {
      for (int i = 0; i < kTexts; ++i)
        lua_.ToLuaQueue("count = count + 1; if (last[" + std::to_string(w) + "] or -1) ~= " + std::to_string(i - 1) +
                            " then out_of_order = true end; last[" + std::to_string(w) + "] = " + std::to_string(i),
                        "worker");
      --running;
    });
  while (running > 0) lua_.Tick(0.01);  // ticks race the workers
  for (std::thread& t : workers) t.join();
  // Picks up texts queued after the last tick of the race. Without it the count could fall short
  // of 4 * 300 = 1200.
  lua_.Tick(0.01);
  EXPECT_EQ(Global("count"), std::to_string(kWorkers * kTexts));
  EXPECT_EQ(Global("out_of_order"), "nil");
  EXPECT_THAT(g_errors, ::testing::IsEmpty());
  // A queued text that queues again does not block; its text runs a tick later.
  lua_.ToLuaQueue("first = 1; queue_text('second = 1')", "");
  lua_.ToLuaQueue("error('queued fault')", "the worker's task");
  lua_.Tick(0.01);
  // The text queued during the tick has not run yet, so second is still nil. Running it in the
  // same tick would let a text that queues itself again keep the tick from ending.
  EXPECT_EQ(Global("first") + Global("second"), "1nil");
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_THAT(g_errors[0], ::testing::EndsWith("\rTask: <the worker's task>"));
  lua_.Tick(0.01);
  EXPECT_EQ(Global("second"), "1");
  // Close drops what is queued.
  lua_.ToLuaQueue("dropped = 1", "");
  // Nothing ticks between queueing and Close, so the text could only run if it outlived the old
  // state.
  lua_.Close();
  lua_.Open();
  lua_.Tick(0.01);
  EXPECT_EQ(Global("dropped"), "nil");
  g_queue_host = nullptr;
}

// A modal window opened by a handler runs frames, and with them the Lua
// tick, until it closes.
int modal(lua_State*) {
  // Queued from within a running tick, so it tests that the nested Tick takes new texts without
  // running the outer tick's texts again.
  g_queue_host->ToLuaQueue("inner_queued = (inner_queued or 0) + 1", "modal");
  g_queue_host->Tick(0.02);
  g_queue_host->Tick(0.02);
  return 0;
}

TEST_F(LuaHost, TheTickRunsAgainFromAModalWindowOfAHandler) {
  g_queue_host = &lua_;
  lua_.RegFunc("modal", modal);
  lua_.ToLua("ticks = 0; PANX_register_tick_callback('ticks = ticks + 1; if ticks == 1 then modal() end')");
  lua_.ToLuaQueue("outer_queued = (outer_queued or 0) + 1", "");
  // The outer run sets ticks to 1 and calls modal, whose two nested ticks raise it to 3. Only the
  // run that sees 1 opens the window, so the nesting ends there.
  lua_.Tick(0.02);
  EXPECT_EQ(Global("ticks"), "3");
  EXPECT_EQ(Global("inner_queued") + Global("outer_queued"), "11");  // each queued text ran once
  lua_.Tick(0.02);
  EXPECT_EQ(Global("ticks") + Global("inner_queued") + Global("outer_queued"), "411");
  EXPECT_THAT(g_errors, ::testing::IsEmpty());
  g_queue_host = nullptr;
}

std::vector<std::string> g_included;

TEST_F(LuaHost, IncludeTakesNamesWithoutDotsThroughTheHookOrFromDisk) {
  CustomInclude = [](const std::string& name) { g_included.push_back(name); };
  g_included.clear();
  lua_.ToLua("include('menu/options', 5, {}, nil, 'a/b\\\\c'); include('menu.lua'); include('../x')");
  CustomInclude = nullptr;
  // Slashes become backslashes and the number 5 becomes text, while the table and nil are skipped.
  // Both names with dots are refused before the hook sees them.
  EXPECT_THAT(g_included, ::testing::ElementsAre("menu\\options", "5", "a\\b\\c"));
  EXPECT_THAT(g_serrors, ::testing::ElementsAre("LUA_Include: dots are not allowed", "LUA_Include: dots are not allowed"));
  // Without the hook: lua\<name>.lua of the game folder.
  const std::string old_dir = platform::game_dir();
  const zarn_testing::TempFolder dir("slua_inc_");
  std::filesystem::create_directories(dir / "lua" / "menu");
  std::ofstream(dir / "lua" / "menu" / "options.lua", std::ios::binary) << "opt = (opt or 0) + 1\n";
  platform::set_game_dir(dir.string());
  // Both spellings lead to the same file, and it runs on each include, hence opt = 2. The missing
  // file reports an error.
  lua_.ToLua("include('menu/options'); include('menu\\\\options'); include('menu/missing')");
  platform::set_game_dir(old_dir);
  EXPECT_EQ(Global("opt"), "2");
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_THAT(g_errors[0], ::testing::HasSubstr("missing.lua"));
}

// The registration hook runs before the sandbox narrows os, so it still
// reaches os.setlocale.
TLUA* g_locale_host = nullptr;

TEST(LuaHostLocale, NumbersStayInTheCFormWhateverTheScriptsAskFor) {
  // The test needs a locale other than "C" that is installed; without C.UTF-8 it stops here, as
  // its requests would prove nothing.
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  std::setlocale(LC_ALL, "C");
  TLUA lua;
  g_locale_host = &lua;
  // The checks run inside the hook and leave their results in globals, which are read after Open,
  // when os.setlocale is gone.
  LUA_CustomRegister = [] {
    g_locale_host->ToLua(
        "a = os.setlocale('C.UTF-8'); b = os.setlocale('C.UTF-8', 'numeric'); c = os.setlocale(nil, 'numeric');"
        "d = tostring(os.setlocale('xx_NOWHERE')); e = os.setlocale(nil, 'ctype'); n = tonumber('0.5') * 2 .. ''");
  };
  lua.Open();
  LUA_CustomRegister = nullptr;
  const auto global = [&lua](const char* name) {
    lua_getglobal(lua.State(), name);
    const char* p = lua_tostring(lua.State(), -1);
    std::string r = p ? p : "nil";
    lua_pop(lua.State(), 1);
    return r;
  };
  // With mixed categories setlocale answers with a list of all of them: the request took effect
  // except for LC_NUMERIC, which stays at C.
  EXPECT_THAT(global("a"), ::testing::HasSubstr("LC_NUMERIC=C;"));
  // In order: a numeric request answers C, a query confirms it, an unknown locale gives nil, ctype
  // did change, and "0.5" still parses with a point, so doubling it gives 1.
  EXPECT_EQ(global("b") + "|" + global("c") + "|" + global("d") + "|" + global("e") + "|" + global("n"),
            "C|C|nil|C.UTF-8|1");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  lua.ToLua("f = tostring(os.setlocale) .. type(os.locale)");
  EXPECT_EQ(global("f"), "nilstring");
  // A change from elsewhere is undone by the next Lua tick.
  std::setlocale(LC_NUMERIC, "C.UTF-8");
  lua.Tick(0.02);
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  // The locale is shared by the whole process, so it is reset for the tests that follow.
  std::setlocale(LC_ALL, "C");
  lua.Close();
}

TEST(LuaHostPanx, StartShowsErrorsInTheErrorWindow) {
  SLuaInit();
  render::PANXStart(640, 480, false);  // no lua\menu.lua here: the first error
  ASSERT_TRUE(LUAScript->IsOpen());
  EXPECT_THAT(foundation::utf16_to_utf8(LUAErrorText()), ::testing::HasSubstr("menu.lua"));
  LUAScript->ToLua("panx_debug(2); x()");
  EXPECT_THAT(foundation::utf16_to_utf8(LUAErrorText()), ::testing::HasSubstr("attempt to call global 'x'"));
  LUAScript->ToLua("panx_debug(3)");
  // The clipboard text has \r\n where the error text has \r, so it is longer by one character per
  // \r: "a\rb" grows from 3 to 4.
  const std::u16string clip = foundation::utf8_to_utf16(platform::clipboard_text());
  EXPECT_NE(clip.find(u"\r\n"), std::u16string::npos);
  EXPECT_EQ(clip.size(), LUAErrorText().size() + std::size_t(std::count(LUAErrorText().begin(), LUAErrorText().end(), u'\r')));
  // Calls the restart check while Lua is still running this handler, when replacing the state
  // would pull it from under the caller.
  LUAScript->RegFunc("restart_check", [](lua_State* L) {
    lua_pushboolean(L, render::PANX_Restart_Check());  // as a frame run from a handler would
    return 1;
  });
  LUAScript->ToLua("panx_debug(0); inside = restart_check()");
  EXPECT_TRUE(render::PANX_RestartRequested());
  lua_getglobal(LUAScript->State(), "inside");
  EXPECT_FALSE(lua_toboolean(LUAScript->State(), -1));  // the restart waited for the handler
  lua_pop(LUAScript->State(), 1);
  EXPECT_TRUE(render::PANXDesktop != nullptr);
  // No handler is running now, so the same check carries out the restart that was held back.
  EXPECT_TRUE(render::PANX_Restart_Check());
  render::PANXClose();
  SLuaDone();
}

}  // namespace
}  // namespace frontend
