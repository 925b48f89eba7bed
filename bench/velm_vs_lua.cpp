// The script machine against Lua 5.1 on the same algorithms, in the same
// run: a counting loop, recursive Fibonacci, building a list of integers by
// appending and summing it, building a string by appending numbers, and
// calling a small function.  The machine runs what the script compiler makes
// of the VELM source of each case (a function called from the starting
// block); Lua runs the same algorithm as plain source.  Each benchmark
// reports its result as a counter, so both sides are seen to compute the
// same thing.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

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
    // As the machine's 32-bit integers wrap.
    const auto r = std::int64_t(std::int32_t(std::uint32_t(std::uint64_t(std::int64_t(lua_tonumber(L, -1))))));
    lua_pop(L, 1);
    return r;
  }
};

constexpr std::int32_t kLoop = 10000000;
constexpr std::int32_t kFib = 27;
constexpr std::int32_t kList = 100000;
constexpr std::int32_t kString = 100000;
constexpr std::int32_t kCalls = 1000000;

// Each source defines the function of its case; the starting block calls it
// with the case's size.
std::string program(const std::string& functions, const char* fn, std::int32_t n) {
  return "var r;\n" + functions + "starting r := " + fn + "(" + std::to_string(n) + ");\n";
}

// The sum wraps at 32 bits in the machine; the counter shows both sides so.
const std::string kLoopSource = program(
    "function count(n); var s, i;\n"
    "begin s := 0; for i := 1 to n do s := s + i; result := s end;\n",
    "count", kLoop);

const std::string kFibSource = program(
    "function fib(n);\n"
    "begin if n < 2 then result := n else result := fib(n - 1) + fib(n - 2) end;\n",
    "fib", kFib);

// Appends each element, then sums the list.
const std::string kListSource = program(
    "function list(n); var l, i, s, x;\n"
    "begin l := []; for i := 1 to n do l := l ^ [i];\n"
    "  s := 0; for x in l do s := s + x; result := s end;\n",
    "list", kList);

// Appends the decimal text of each number; the result is the length (a
// string's integer value).
const std::string kStringSource = program(
    "function text(n); var s, i;\n"
    "begin s := ''; for i := 1 to n do s := s & i; result := s + 0 end;\n",
    "text", kString);

const std::string kCallsSource = program(
    "function inc(x);\n"
    "begin result := x + 1 end;\n"
    "function calls(n); var s, i;\n"
    "begin s := 0; for i := 1 to n do s := inc(s); result := s end;\n",
    "calls", kCalls);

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
function text(n) local s = '' for i = 1, n do s = s .. i end return #s end
function inc(x) return x + 1 end
function calls(n) local s = 0 for i = 1, n do s = inc(s) end return s end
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
void BM_String_VM(benchmark::State& s) { vm(s, kStringSource); }
void BM_String_Lua(benchmark::State& s) { lua(s, "text", kString); }
void BM_Calls_VM(benchmark::State& s) { vm(s, kCallsSource); }
void BM_Calls_Lua(benchmark::State& s) { lua(s, "calls", kCalls); }

BENCHMARK(BM_Loop_VM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Loop_Lua)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fib_VM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fib_Lua)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_VM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Lua)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_String_VM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_String_Lua)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calls_VM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calls_Lua)->Unit(benchmark::kMillisecond);

// Prints the runs as the console does, then per case how many times faster
// the machine is than Lua (Lua's time over the machine's).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations == 0) continue;
      std::string name = r.benchmark_name();
      const double t = r.real_accumulated_time / double(r.iterations);
      if (name.ends_with("_VM")) vm_[name.substr(3, name.size() - 6)] = t;
      else if (name.ends_with("_Lua")) lua_[name.substr(3, name.size() - 7)] = t;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, t] : vm_)
      if (const auto l = lua_.find(name); l != lua_.end() && t > 0)
        std::printf("%-8s Lua time / VM time = %.2f\n", name.c_str(), l->second / t);
  }

 private:
  std::map<std::string, double> vm_, lua_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
