// The script machine against Lua 5.1 on the same algorithms, in the same
// run: a counting loop, recursive Fibonacci, and building a list of
// integers and summing it.  The machine runs what the script compiler makes
// of the VELM source of each case (a function called from the starting
// block); Lua runs the same algorithm as plain source.  Each benchmark
// reports its result as a counter, so both sides are seen to compute the
// same thing.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <stdexcept>
#include <string>

#include "script/velmcompile.h"
#include "script/velmdatstr.h"
#include "script/velmdriver.h"
#include "script/velmidents.h"
#include "script/velmlex.h"
#include "script/velmprocessor.h"
#include "script/velmthreads.h"
#include "script/velmvalue.h"

namespace {

using namespace script;

// Compiles and links the source as the one module "Bench" and makes its
// variables ready, as a mission start does.
void load_program(const std::string& source) {
  kill_threads();
  InitCompiler();
  prepare_unit_identifiers();
  set_source_names({"+Bench"}, {});
  module_number = 0;
  try {
    compile_text(source, "Bench");
    CloseCompiler();
    link();
  } catch (const VelmCompileError& e) {
    CloseLinker();
    throw std::runtime_error(e.message());
  }
  CloseLinker();
  take_variable_counts();
  const std::int32_t g = nglob, x = nexp, l = nloc;
  free_vars();
  nglob = g;
  nexp = x;
  nloc = l;
  prepare_vars();
  clear_triggers();
}

// The module variable r's cell.
tvalue& result_cell() {
  const tident* i = find_ident(local_range->idents, "$Bench:r");
  if (i == nullptr || i->addr < 1 || i->addr > nloc) throw std::runtime_error("no variable r");
  return locvars[i->addr - 1];
}

// Runs the starting block as one thread; the value it leaves in r.  Kept
// out of line, as Lua::call, so that a profile shows one run of each side.
[[gnu::noinline]] std::int64_t run_vm(tvalue& r) {
  tmythread* t = start_thread(startingblock);
  VELM_run(*t);
  remove_threads();
  return to_int(r);
}

struct Lua {
  lua_State* L = luaL_newstate();
  explicit Lua(const char* source) {
    luaL_openlibs(L);
    if (luaL_dostring(L, source) != 0) throw std::runtime_error(lua_tostring(L, -1));
  }
  ~Lua() { lua_close(L); }
  [[gnu::noinline]] std::int64_t call(const char* fn, std::int32_t n) {
    lua_getglobal(L, fn);
    lua_pushinteger(L, n);
    if (lua_pcall(L, 1, 1, 0) != 0) throw std::runtime_error(lua_tostring(L, -1));
    const auto r = std::int64_t(lua_tonumber(L, -1));
    lua_pop(L, 1);
    return r;
  }
};

constexpr std::int32_t kLoop = 60000;  // the sum stays inside 32 bits
constexpr std::int32_t kFib = 24;
constexpr std::int32_t kList = 1000;

const std::string kLoopSource =
    "var r;\n"
    "function count(n); var s, i;\n"
    "begin s := 0; for i := 1 to n do s := s + i; result := s end;\n"
    "starting r := count(" + std::to_string(kLoop) + ");\n";

const std::string kFibSource =
    "var r;\n"
    "function fib(n);\n"
    "begin if n < 2 then result := n else result := fib(n - 1) + fib(n - 2) end;\n"
    "starting r := fib(" + std::to_string(kFib) + ");\n";

// Prepending keeps each step short, as appending does in Lua.
const std::string kListSource =
    "var r;\n"
    "function list(n); var l, i, s, x;\n"
    "begin l := []; for i := 1 to n do l := [i] ^ l;\n"
    "  s := 0; for x in l do s := s + x; result := s end;\n"
    "starting r := list(" + std::to_string(kList) + ");\n";

const char* kLuaSource = R"(
function count(n) local s = 0 for i = 1, n do s = s + i end return s end
function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end
function list(n)
  local l = {}
  for i = 1, n do l[#l + 1] = i end
  local s = 0
  for _, x in ipairs(l) do s = s + x end
  return s
end
)";

void vm(benchmark::State& state, const std::string& source) {
  load_program(source);
  tvalue& cell = result_cell();
  std::int64_t r = 0;
  for (auto _ : state) benchmark::DoNotOptimize(r = run_vm(cell));
  state.counters["result"] = double(r);
}

void lua(benchmark::State& state, const char* fn, std::int32_t n) {
  Lua l(kLuaSource);
  std::int64_t r = 0;
  for (auto _ : state) benchmark::DoNotOptimize(r = l.call(fn, n));
  state.counters["result"] = double(r);
}

void BM_Loop_VM(benchmark::State& s) { vm(s, kLoopSource); }
void BM_Loop_Lua(benchmark::State& s) { lua(s, "count", kLoop); }
void BM_Fib_VM(benchmark::State& s) { vm(s, kFibSource); }
void BM_Fib_Lua(benchmark::State& s) { lua(s, "fib", kFib); }
void BM_List_VM(benchmark::State& s) { vm(s, kListSource); }
void BM_List_Lua(benchmark::State& s) { lua(s, "list", kList); }

BENCHMARK(BM_Loop_VM)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Loop_Lua)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fib_VM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fib_Lua)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_VM)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_List_Lua)->Unit(benchmark::kMicrosecond);

}  // namespace
