// Compile speed of a large generated mission (lines per second), against
// parsing a Lua file of the same size with Debian's Lua 5.1 in the same run
// (luaL_loadbuffer, which is what `luac -p` does); and of a module of many
// variables, each declared and then used, against Lua source of the same
// lines, to show that the rate does not fall with the number of names.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "script/velmdatstr.h"
#include "script/velmdriver.h"
#include "script/velmemit.h"
#include "script/velmidents.h"
#include "script/velmlex.h"
#include "script/velmprocessor.h"

namespace {

using namespace script;

std::int64_t count_lines(const std::string& s) {
  std::int64_t n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

// A mission of `functions` functions, tasks and expressions of every kind.
std::string velm_mission(int functions) {
  std::string s = "var total, items;\n";
  for (int i = 0; i < functions; ++i) {
    const std::string n = std::to_string(i);
    s += "function f" + n + "(a, var b);\n"
         "var k, acc;\n"
         "begin\n"
         "  acc := 0;\n"
         "  for k := 1 to a do\n"
         "    if k mod 3 = 0 then acc := acc + k * 2 else acc := acc - 1;\n"
         "  case acc of 1..10: b := 'small'; 11, 12: b := [acc, a]; else b := acc & ' units'; end;\n"
         "  while acc > 100 do begin acc := acc div 2; if acc = 7 then break end;\n"
         "  result := acc\n"
         "end;\n"
         "every " + std::to_string(i % 50 + 1) + " do var x;\n"
         "begin\n"
         "  total := total + f" + n + "(" + n + ", x);\n"
         "  items := items ^ [x];\n"
         "  enable\n"
         "end;\n";
  }
  s += "starting begin total := 0; items := [] end;\n";
  return s;
}

// Lua of about the same size and shape.
std::string lua_chunk(std::size_t bytes) {
  std::string s = "local total, items = 0, {}\n";
  for (int i = 0; s.size() < bytes; ++i) {
    const std::string n = std::to_string(i);
    s += "function f" + n + "(a, b)\n"
         "  local acc = 0\n"
         "  for k = 1, a do\n"
         "    if k % 3 == 0 then acc = acc + k * 2 else acc = acc - 1 end\n"
         "  end\n"
         "  if acc >= 1 and acc <= 10 then b = 'small' elseif acc == 11 or acc == 12 then b = {acc, a}\n"
         "  else b = acc .. ' units' end\n"
         "  while acc > 100 do acc = math.floor(acc / 2); if acc == 7 then break end end\n"
         "  return acc, b\n"
         "end\n"
         "function task" + n + "()\n"
         "  local r, x = f" + n + "(" + n + ", nil)\n"
         "  total = total + r\n"
         "  items[#items + 1] = x\n"
         "end\n";
  }
  return s;
}

// `count` module variables, one declaration a line, then a starting block
// that assigns every fourth from an earlier one (all of them would not fit
// the code area).
std::string velm_declarations(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "var v" + std::to_string(i) + ";\n";
  s += "starting begin\n";
  for (int i = 0; i < count; i += 4) s += "  v" + std::to_string(i) + " := v" + std::to_string(i / 2) + ";\n";
  s += "end;\n";
  return s;
}

// The same as Lua: globals set, then a function that assigns each.
std::string lua_declarations(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "v" + std::to_string(i) + " = 0\n";
  s += "function starting()\n";
  for (int i = 0; i < count; i += 4) s += "  v" + std::to_string(i) + " = v" + std::to_string(i / 2) + "\n";
  s += "end\n";
  return s;
}

void compile_once(const std::string& text) {
  InitCompiler();
  set_source_names({"+Bench"}, {});
  module_number = 0;
  compile_text(text, "Bench");
  CloseCompiler();
  link();
  CloseLinker();
}

void velm_compile(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    compile_once(text);
    benchmark::DoNotOptimize(addrp);
  }
  const std::int64_t lines = count_lines(text);
  state.counters["lines"] = double(lines);
  state.counters["bytes"] = double(text.size());
  state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
  destroy_triggers();
  destroy_pool();
  destroy_ranges();
}

void lua_parse(benchmark::State& state, const std::string& text) {
  lua_State* L = luaL_newstate();
  for (auto _ : state) {
    if (luaL_loadbuffer(L, text.data(), text.size(), "bench") != 0) state.SkipWithError(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  lua_close(L);
  const std::int64_t lines = count_lines(text);
  state.counters["lines"] = double(lines);
  state.counters["bytes"] = double(text.size());
  state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_VelmCompileMission(benchmark::State& state) { velm_compile(state, velm_mission(int(state.range(0)))); }
void BM_LuaParseSameSize(benchmark::State& state) {
  lua_parse(state, lua_chunk(velm_mission(int(state.range(0))).size()));
}
void BM_VelmCompileDeclarations(benchmark::State& state) {
  velm_compile(state, velm_declarations(int(state.range(0))));
}
void BM_LuaParseDeclarations(benchmark::State& state) { lua_parse(state, lua_declarations(int(state.range(0)))); }

BENCHMARK(BM_VelmCompileMission)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaParseSameSize)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VelmCompileDeclarations)->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaParseDeclarations)->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
