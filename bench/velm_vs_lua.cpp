// The script machine against Lua 5.1 on the same algorithms, in the same
// run: a counting loop, recursive Fibonacci, and building a list of
// integers and summing it.  The machine runs hand-assembled code as the
// script compiler lays it out (body variables on the parameter stack, for
// loops through FOR_TO and FOR_IN); Lua runs the plain source.  Each
// benchmark reports its result as a counter, so both sides are seen to
// compute the same thing.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/velmdatstr.h"
#include "script/velminterpret.h"
#include "script/velmprocessor.h"
#include "script/velmthreads.h"

namespace {

using namespace script;

// Assembles "NAME operands" lines ("label:" and "@label" for positions)
// into the code area.
void load_code(const std::vector<std::string>& lines) {
  std::vector<std::int32_t> code;
  std::map<std::string, std::int32_t> labels;
  std::vector<std::pair<std::size_t, std::string>> fixes;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string name;
    in >> name;
    if (name.back() == ':') {
      labels[name.substr(0, name.size() - 1)] = std::int32_t(code.size());
      continue;
    }
    std::int32_t op = 0;
    for (std::int32_t k = 1; k <= kOpcodeCount; ++k)
      if (name == instrstrings[k]) op = k;
    if (op == 0) throw std::runtime_error("unknown opcode " + name);
    code.push_back(op);
    const std::int32_t words = operand_words(instrparam[op]);
    for (std::int32_t i = 0; i < words; ++i) {
      std::string w;
      if (!(in >> w)) w = "0";
      if (w[0] == '@') {
        fixes.emplace_back(code.size(), w.substr(1));
        code.push_back(0);
      } else {
        code.push_back(std::stoi(w));
      }
    }
  }
  for (const auto& [at, label] : fixes) code[at] = labels.at(label);
  kill_threads();
  prg.fill(0);
  std::copy(code.begin(), code.end(), prg.begin());
  addrp = std::int32_t(code.size());
}

// Runs the loaded code as one thread from position 0 with n as its body
// variable 1; the value it leaves in A.
std::int64_t run_vm(std::int32_t n) {
  static ttrigger body;
  tmythread* t = start_thread(&body);
  set_int(t->A, n);
  t->pstack[0] = t->A;
  t->A = tvalue{};
  t->psp = 1;
  VELM_run(*t);
  const std::int64_t r = to_int(t->A);
  remove_threads();
  return r;
}

struct Lua {
  lua_State* L = luaL_newstate();
  explicit Lua(const char* source) {
    luaL_openlibs(L);
    if (luaL_dostring(L, source) != 0) throw std::runtime_error(lua_tostring(L, -1));
  }
  ~Lua() { lua_close(L); }
  std::int64_t call(const char* fn, std::int32_t n) {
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

// s := 0; for i := 1 to n do s := s + i; result s.
const std::vector<std::string> kLoopCode = {
    "LD_INT 0", "PPUSH", "PPUSH",                                      // s (2), i (3)
    "LD_ADDR_VAR 0 3", "PUSH", "LD_INT 0", "ST_TO_ADDR",               // i := 1 - 1
    "LD_ADDR_VAR 0 3", "PUSH", "LD_VAR 0 1", "PUSH",                   // address of i, limit n
    "loop:", "FOR_TO", "IFFALSE @done",
    "LD_ADDR_VAR 0 2", "PUSH", "LD_VAR 0 2", "PUSH", "LD_VAR 0 3", "PLUS", "ST_TO_ADDR",
    "GO @loop",
    "done:", "PPOPN 0", "LD_VAR 0 2", "END",
};

// function fib(n): if n < 2 then result := n else result := fib(n-1) + fib(n-2).
const std::vector<std::string> kFibCode = {
    "LD_VAR 0 1", "PPUSH", "CALL @fib 0 1", "END",
    "fib:", "PPUSH",  // the result variable 2
    "LD_VAR 0 1", "PUSH", "LD_INT 2", "LESS", "IFFALSE @rec",
    "LD_ADDR_VAR 0 2", "PUSH", "LD_VAR 0 1", "ST_TO_ADDR", "GO @ret",
    "rec:", "LD_ADDR_VAR 0 2", "PUSH",
    "LD_VAR 0 1", "PUSH", "LD_INT 1", "MINUS", "PPUSH", "CALL @fib 0 1", "PUSH",
    "LD_VAR 0 1", "PUSH", "LD_INT 2", "MINUS", "PPUSH", "CALL @fib 0 1",
    "PLUS", "ST_TO_ADDR",
    "ret:", "LD_VAR 0 2", "RET",
};

// l := []; for i := 1 to n do l := [i] ^ l; s := 0; for x in l do s := s + x;
// result s.  Prepending keeps each step short, as appending does in Lua.
const std::vector<std::string> kListCode = {
    "EMPTY", "PPUSH", "LD_INT 0", "PPUSH", "PPUSH", "PPUSH",          // l (2), i (3), s (4), x (5)
    "LD_ADDR_VAR 0 3", "PUSH", "LD_INT 0", "ST_TO_ADDR",
    "LD_ADDR_VAR 0 3", "PUSH", "LD_VAR 0 1", "PUSH",
    "build:", "FOR_TO", "IFFALSE @built",
    "LD_ADDR_VAR 0 2", "PUSH", "LD_VAR 0 3", "PUSH", "EMPTY", "LIST", "PUSH", "LD_VAR 0 2", "ADD", "ST_TO_ADDR",
    "GO @build",
    "built:", "POP", "POP",
    "LD_ADDR_VAR 0 5", "PUSH", "LD_VAR 0 2", "PUSH",
    "sum:", "FOR_IN", "IFFALSE @done",
    "LD_ADDR_VAR 0 4", "PUSH", "LD_VAR 0 4", "PUSH", "LD_VAR 0 5", "PLUS", "ST_TO_ADDR",
    "GO @sum",
    "done:", "POP", "POP", "LD_VAR 0 4", "END",
};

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

void vm(benchmark::State& state, const std::vector<std::string>& code, std::int32_t n) {
  load_code(code);
  std::int64_t r = 0;
  for (auto _ : state) benchmark::DoNotOptimize(r = run_vm(n));
  state.counters["result"] = double(r);
}

void lua(benchmark::State& state, const char* fn, std::int32_t n) {
  Lua l(kLuaSource);
  std::int64_t r = 0;
  for (auto _ : state) benchmark::DoNotOptimize(r = l.call(fn, n));
  state.counters["result"] = double(r);
}

void BM_Loop_VM(benchmark::State& s) { vm(s, kLoopCode, kLoop); }
void BM_Loop_Lua(benchmark::State& s) { lua(s, "count", kLoop); }
void BM_Fib_VM(benchmark::State& s) { vm(s, kFibCode, kFib); }
void BM_Fib_Lua(benchmark::State& s) { lua(s, "fib", kFib); }
void BM_List_VM(benchmark::State& s) { vm(s, kListCode, kList); }
void BM_List_Lua(benchmark::State& s) { lua(s, "list", kList); }

BENCHMARK(BM_Loop_VM)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Loop_Lua)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fib_VM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fib_Lua)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_VM)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_List_Lua)->Unit(benchmark::kMicrosecond);

}  // namespace
