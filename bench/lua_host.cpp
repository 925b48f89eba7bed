// The Lua host's cost per engine call: one ToLua that parses and runs a call
// of a FROMKQ_ callback with a table constructor, as the engine hands its
// lists and records to the interface scripts.
#include "foundation/sluastrhelper.h"
#include "frontend/slua.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One record as the save and mission lists write it: numbers, flags and
// readable texts as safe literals.
std::string record(int i) {
  std::string s;
  foundation::LUASTR_Add(s, "ID", std::int32_t(i));
  foundation::LUASTR_Add(s, "NAME", u"Save game " + std::u16string(1, char16_t(u'A' + i % 26)), true);
  foundation::LUASTR_Add(s, "MISSION", u"The crossing at the northern ford]", true);
  foundation::LUASTR_Add(s, "DATE", u"2026-12-30 18:45", true);
  foundation::LUASTR_Add(s, "TIME", std::int32_t(3600 + i));
  foundation::LUASTR_Add(s, "DIFFICULTY", std::int32_t(i % 3));
  foundation::LUASTR_Add(s, "CAMPAIGN", i % 2 == 0);
  foundation::LUASTR_Add(s, "MULTI", false);
  foundation::LUASTR_TABLE_ADD(s, "PICTURE", "W=256,H=128,FILE=[[%profile%\\saves\\shot.png]]");
  return s;
}

class Host {
 public:
  Host() {
    lua_.Open();
    lua_.ToLua("function FROMKQ_SAVELIST_ADD(T) last = T.NAME end; function FROMKQ_LIST(L) n = table.getn(L) end");
  }
  ~Host() { lua_.Close(); }
  frontend::TLUA& lua() { return lua_; }

 private:
  frontend::TLUA lua_;
};

// A call without a table: the floor of every ToLua.
void BM_ToLuaPlainCall(benchmark::State& state) {
  Host host;
  const std::string text = "FROMKQ_SAVELIST_ADD({NAME=1});";
  for (auto _ : state) host.lua().ToLua(text, "bench");
  state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}
BENCHMARK(BM_ToLuaPlainCall);

// One record of nine fields.
void BM_ToLuaTableText(benchmark::State& state) {
  Host host;
  const std::string text = "FROMKQ_SAVELIST_ADD({" + record(7) + "});";
  for (auto _ : state) host.lua().ToLua(text, "bench");
  state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}
BENCHMARK(BM_ToLuaTableText);

// A list of records in one call, as a whole save list is handed over.
void BM_ToLuaTableList(benchmark::State& state) {
  Host host;
  std::string items;
  for (int i = 0; i < state.range(0); ++i) foundation::LUASTR_ARRAY_ADD(items, i, "{" + record(i) + "}");
  const std::string text = "FROMKQ_LIST({" + items + "});";
  for (auto _ : state) host.lua().ToLua(text, "bench");
  state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ToLuaTableList)->Arg(10)->Arg(100);

// A thousand calls of a registered function (through its exception barrier)
// in one text.
void BM_RegisteredCalls(benchmark::State& state) {
  Host host;
  const std::string text = "local x = 0; for i = 1, 1000 do x = x + bwand(i, 7) end";
  for (auto _ : state) host.lua().ToLua(text, "bench");
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RegisteredCalls);

// Building the text of one record (the engine's side of the call).
void BM_BuildTableText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(record(7));
}
BENCHMARK(BM_BuildTableText);

}  // namespace
