// A mission script in a real game: loaded from code.bin bytes, run by the
// game tick (DoGameTick through the scenario kit), with a unit killed by a
// real attack whose death reaches the script's handler.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "script/tests/velm_asm.h"
#include "script/velmcodefile.h"
#include "script/velmidents.h"
#include "testing/scenario.h"
#include "world/udatstr_units.h"

namespace {

using namespace velm_test;
using zarn_testing::Scenario;
using zarn_testing::TestWorld;

// Built-ins of the script, each writing a line to the trace:
//   1 Note(v)   "tick <game tick> count <v>"
//   2 Wait(t)   the thread waits t ticks
//   3 Every(v)  "every <game tick> count <v>"
//   4 Died(u)   "died <u> at <game tick> in table <whether the unit is still there>"
class Builtins : public BuiltinCaller {
 public:
  std::vector<std::string> trace;

  void call(std::int32_t n, tvalue&, tmythread& t) override {
    const std::int32_t v = to_int(t.pstack[std::size_t(t.psp - 1)]);
    const std::string now = std::to_string(simulation::tick);
    switch (n) {
      case 1: trace.push_back("tick " + now + " count " + std::to_string(v)); break;
      case 2:
        t.waiting.typ = wait_time;
        t.waiting.time = v;
        break;
      case 3: trace.push_back("every " + now + " count " + std::to_string(v)); break;
      case 4:
        trace.push_back("died " + std::to_string(v) + " at " + now + " in table " +
                        std::to_string(v >= 1 && v <= world::njednotek && world::jednotky[v] != nullptr));
        break;
      default: break;
    }
  }
  const char* name(std::int32_t) override { return "Test"; }
  std::int32_t arity(std::int32_t) override { return 1; }
};

// The starting block counts the script ticks in module variable 1, noting
// each, and waits a tick between counts; a task every 10 ticks notes the
// count; the UnitDestroyed handler notes the unit and keeps it in global 1.
const std::vector<std::string> mission = {
    "start:",     "loop:",        "LD_ADDR_LOC 1", "PUSH",          "LD_LOC 1",  "INC",      "ST_TO_ADDR",
    "PPUSH",      "CALL_KQ 1",    "LD_INT 1",      "PPUSH",         "CALL_KQ 2", "GO @loop", "every:",
    "LD_LOC 1",   "PPUSH",        "CALL_KQ 3",     "END",           "died:",     "LD_VAR 0 1", "PPUSH",
    "CALL_KQ 4",  "LD_ADDR_GLOB 1", "PUSH",        "LD_VAR 0 1",    "ST_TO_ADDR", "PPOPN 0", "END"};

std::vector<std::uint8_t> mission_file() {
  const Program p = assemble(mission);
  CodeImage im;
  im.has_starting = true;
  im.starting.start = p.labels.at("start");
  CodeFileTrigger every;
  every.start = p.labels.at("every");
  every.periode = 10;
  im.triggers.push_back(every);
  CodeFileTrigger died;
  died.start = p.labels.at("died");
  im.events.emplace_back(SE_UnitDestroyed, died);
  im.code = p.code;
  im.globals = {"killed"};
  im.locals = {"$Mission:count"};
  return write_code_image(im);
}

struct GameRun {
  std::vector<std::string> trace;
  std::vector<std::uint32_t> sums;
  std::string killed;
  std::int32_t ticks = 0;
};

GameRun play() {
  GameRun r;
  Builtins builtins;
  {
    Scenario game({.width = 30, .height = 20, .seed = 5, .relief = 0});
    game.add("human 1 at 8,8 class 1\n"
             "human 2 at 11,8 class 1 nation 2 health 30\n");
    game.order(3, '>', 'A', {1}, TestWorld::on_unit(2));
    // The mission's code.bin, read as a mission start reads it.
    reset_machine();
    const std::vector<std::uint8_t> bytes = mission_file();
    install_code_image(read_code_image(bytes.data(), bytes.size(), "Missions\\test\\code.bin"));
    compiled = true;
    prepare_vars();
    clear_triggers();
    SetBuiltinCaller(&builtins);
    const bool dead = game.run_until([] { return world::jednotky[2] == nullptr; }, 2000);
    EXPECT_TRUE(dead) << "the attacked unit still lives";
    game.run(12);
    r.trace = builtins.trace;
    r.sums = game.sums();
    r.killed = to_string(globvars[0]);
    r.ticks = std::int32_t(game.sums().size());
    reset_machine();
  }
  destroy_ranges();
  return r;
}

TEST(ScriptScenario, ThreadsTriggersAndADeathHandlerRunInsideTheGameTick) {
  const GameRun r = play();
  ASSERT_FALSE(r.trace.empty());
  // The counting thread notes once a script tick, from the first tick on.
  std::int32_t counts = 0, everies = 0;
  std::string died;
  std::size_t died_at = 0;
  for (std::size_t i = 0; i < r.trace.size(); ++i) {
    const std::string& line = r.trace[i];
    if (line.rfind("tick ", 0) == 0) {
      ++counts;
      EXPECT_EQ(line, "tick " + std::to_string(counts - 1) + " count " + std::to_string(counts)) << i;
    } else if (line.rfind("every ", 0) == 0) {
      ++everies;
      // A trigger's thread runs after the threads made before it.
      EXPECT_EQ(line, "every " + std::to_string(everies * 10) + " count " + std::to_string(everies * 10 + 1));
    } else {
      died = line;
      died_at = i;
    }
  }
  EXPECT_EQ(counts, r.ticks);
  EXPECT_EQ(everies, r.ticks / 10);
  // The death reached the handler while the unit was still in the table,
  // in the unit steps of a tick: after its script step (which ran before
  // the tick count advanced) and before the next tick's.
  ASSERT_NE(died_at, 0u);
  const std::string tick = died.substr(died.find(" at ") + 4, died.find(" in ") - died.find(" at ") - 4);
  EXPECT_EQ(died, "died 2 at " + tick + " in table 1");
  std::size_t before = died_at, after = died_at;
  while (before > 0 && r.trace[before].rfind("tick ", 0) != 0) --before;
  while (after < r.trace.size() && r.trace[after].rfind("tick ", 0) != 0) ++after;
  EXPECT_EQ(r.trace[before].rfind("tick " + std::to_string(std::stoi(tick) - 1) + " ", 0), 0u) << r.trace[before];
  ASSERT_LT(after, r.trace.size());
  EXPECT_EQ(r.trace[after].rfind("tick " + tick + " ", 0), 0u) << r.trace[after];
  EXPECT_EQ(r.killed, "2");
}

TEST(ScriptScenario, TwoRunsGiveTheSameChecksumsAndTrace) {
  const GameRun a = play();
  const GameRun b = play();
  EXPECT_EQ(a.sums, b.sums);
  EXPECT_EQ(a.trace, b.trace);
}

}  // namespace
