// A mission script in a real game: loaded from code.bin bytes, run by the
// game tick (DoGameTick through the scenario kit), with a unit killed by a
// real attack whose death reaches the script's handler.  The second half
// starts the mission as LoadGame does, from a mission folder's code.bin in
// an archive, and runs it on the real built-ins.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/pak.h"
#include "foundation/urandom.h"
#include "script/tests/velm_asm.h"
#include "script/velmcodefile.h"
#include "script/velmidents.h"
#include "script/velmtags.h"
#include "simulation/ureplay.h"
#include "testing/archives.h"
#include "testing/scenario.h"
#include "world/u_msg.h"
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

// ---- A mission folder's code.bin on the real built-ins ----------------------------------

// Built-ins and built-in variables of the mission below.
constexpr std::int32_t kWait = 67, kSetTag = 109, kGetTag = 110, kRaiseVelmEvent = 427, kTickVar = 1;

std::vector<std::string> set_tag(std::int32_t index, const std::string& load_value) {
  return {"LD_INT " + std::to_string(index), "PPUSH", load_value, "PPUSH", "CALL_KQ " + std::to_string(kSetTag)};
}

// The starting block counts in global 1 once a script tick (Wait(1)
// between counts); a task every 10 ticks keeps the count as tag <time>; the
// UnitDestroyed handler keeps the unit, the time and the count as tags -1,
// -2, -3, raises VelmEvent 77, and keeps as tag -5 what the VelmEvent
// handler (tag -4 := its id) left by the time RaiseVelmEvent returned.
CodeImage real_mission() {
  const std::string tick = "LD_KQVAR " + std::to_string(kTickVar);
  std::vector<std::string> code = {"start:", "LD_ADDR_GLOB 1", "PUSH", "LD_GLOB 1", "INC", "ST_TO_ADDR",
                                   "LD_INT 1", "PPUSH", "CALL_KQ " + std::to_string(kWait), "GO @start",
                                   "every:"};
  auto add = [&](const std::vector<std::string>& more) { code.insert(code.end(), more.begin(), more.end()); };
  add({tick, "PPUSH", "LD_GLOB 1", "PPUSH", "CALL_KQ " + std::to_string(kSetTag), "END", "died:"});
  add(set_tag(-1, "LD_VAR 0 1"));
  add(set_tag(-2, tick));
  add(set_tag(-3, "LD_GLOB 1"));
  add({"LD_INT 77", "PPUSH", "CALL_KQ " + std::to_string(kRaiseVelmEvent)});
  add({"LD_INT -5", "PPUSH", "LD_INT -4", "PPUSH", "CALL_KQ " + std::to_string(kGetTag), "PPUSH",
       "CALL_KQ " + std::to_string(kSetTag), "END", "velm:"});
  add(set_tag(-4, "LD_VAR 0 1"));
  add({"END"});
  const Program p = assemble(code);
  CodeImage im;
  im.has_starting = true;
  im.starting.start = p.labels.at("start");
  CodeFileTrigger every;
  every.start = p.labels.at("every");
  every.periode = 10;
  im.triggers.push_back(every);
  CodeFileTrigger died, velm;
  died.start = p.labels.at("died");
  velm.start = p.labels.at("velm");
  im.events.emplace_back(SE_UnitDestroyed, died);
  im.events.emplace_back(SE_VelmEvent, velm);
  im.code = p.code;
  im.globals = {"count"};
  im.nglob = 1;
  return im;
}

using zarn_testing::MissionArchive;

struct MissionRun {
  std::map<std::int32_t, std::int32_t> tags;
  std::vector<std::uint32_t> sums;
  std::int32_t death_tick = -1;
  bool started_compiled = false, started_before_tick = true;
  std::int32_t nglob_at_start = 0;
};

class TagsAtDeath : public EventWatcher {
 public:
  std::int32_t death_tick = -1;
  void event_raised(std::int32_t event, const std::int32_t* values, std::size_t count) override {
    if (event == SE_UnitDestroyed && count == 1 && values[0] == 2) death_tick = std::int32_t(simulation::tick);
  }
};

MissionRun play_mission(const MissionArchive& archive) {
  MissionRun r;
  SetTag(5, 5);  // the mission start clears the tags
  TagsAtDeath watcher;
  AddEventWatcher(&watcher);
  {
    Scenario game({.width = 30, .height = 20, .seed = 5, .relief = 0, .archives = {archive.name()}, .mission = "Test"});
    r.started_compiled = compiled;
    r.started_before_tick = started;
    r.nglob_at_start = nglob;
    game.add("human 1 at 8,8 class 1\n"
             "human 2 at 11,8 class 1 nation 2 health 30\n");
    game.order(3, '>', 'A', {1}, TestWorld::on_unit(2));
    const bool dead = game.run_until([] { return world::jednotky[2] == nullptr; }, 2000);
    EXPECT_TRUE(dead) << "the attacked unit still lives";
    game.run(12);
    for (const ttag* t = tags; t != nullptr; t = t->next) r.tags[t->index] = t->value;
    r.sums = game.sums();
  }
  RemoveEventWatcher(&watcher);
  r.death_tick = watcher.death_tick;
  return r;
}

TEST(ScriptScenario, AMissionsCodeBinLoadsAtTheStartAndRunsOnTheRealBuiltins) {
  reset_machine();
  destroy_ranges();
  const MissionArchive archive("test", write_code_image(real_mission()));
  const MissionRun r = play_mission(archive);
  // Loaded and prepared by the mission start; launched by the first tick.
  EXPECT_TRUE(r.started_compiled);
  EXPECT_FALSE(r.started_before_tick);
  EXPECT_EQ(r.nglob_at_start, 1);
  EXPECT_EQ(r.tags.count(5), 0u);
  const std::int32_t ticks = std::int32_t(r.sums.size());
  ASSERT_GT(ticks, 20);
  // The task's thread runs after the counting thread of the same tick.
  for (std::int32_t t = 10; t < ticks; t += 10) EXPECT_EQ(r.tags.at(t), t + 1) << t;
  // The handler ran at the death, in the unit steps of the tick: after
  // that tick's script step, and nested VelmEvent ran inside RaiseVelmEvent.
  ASSERT_GT(r.death_tick, 3);
  EXPECT_EQ(r.tags.at(-1), 2);
  EXPECT_EQ(r.tags.at(-2), r.death_tick);
  EXPECT_EQ(r.tags.at(-3), r.death_tick);
  EXPECT_EQ(r.tags.at(-4), 77);
  EXPECT_EQ(r.tags.at(-5), 77);
  // The mission's end closed the machine.
  EXPECT_FALSE(compiled);
  EXPECT_EQ(threads, nullptr);
  EXPECT_EQ(globvars, nullptr);
  EXPECT_EQ(nglob, 0);
  EXPECT_EQ(startingblock, nullptr);
  EXPECT_EQ(triggers, nullptr);
  EXPECT_EQ(global_range, nullptr);
  EXPECT_EQ(addrp, 0);
  // A second mission after it runs the same.
  const MissionRun again = play_mission(archive);
  EXPECT_EQ(again.sums, r.sums);
  EXPECT_EQ(again.tags, r.tags);
}

TEST(ScriptScenario, ADamagedCodeBinStopsTheMissionStartWithItsFault) {
  reset_machine();
  std::vector<std::uint8_t> bytes = write_code_image(real_mission());
  bytes.resize(bytes.size() - 3);
  const MissionArchive archive("test", bytes);
  try {
    Scenario game({.width = 30, .height = 20, .seed = 5, .relief = 0, .archives = {archive.name()}, .mission = "test"});
    ADD_FAILURE() << "the mission started";
  } catch (const foundation::Exception& e) {
    EXPECT_STREQ(e.what(), "Unexpected end of file (VELM_load_bin)");
  }
  EXPECT_FALSE(compiled);
  EXPECT_EQ(threads, nullptr);
}

TEST(ScriptScenario, AMissionWithoutCodeBinOrModulesRunsWithoutAScript) {
  reset_machine();
  const MissionArchive archive("test", {});
  Scenario game({.width = 30, .height = 20, .seed = 5, .relief = 0, .archives = {archive.name()}, .mission = "test"});
  EXPECT_FALSE(compiled);
  game.run(3);
  EXPECT_EQ(threads, nullptr);
}

// ---- A recorded game played back ------------------------------------------------------------

// The starting block re-seeds with the built-in, draws at once and again
// some ticks later, and keeps the draws as tags 1 and 2.
std::vector<std::uint8_t> reseeding_mission(std::int32_t reseed) {
  constexpr std::int32_t kRand = 12;
  const auto keep_draw = [](std::int32_t tag) {
    return std::vector<std::string>{"LD_INT " + std::to_string(tag), "PPUSH", "LD_INT 1", "PPUSH",
                                    "LD_INT 1000000000", "PPUSH", "CALL_KQ " + std::to_string(kRand),
                                    "PPUSH", "CALL_KQ " + std::to_string(kSetTag)};
  };
  std::vector<std::string> code = {"start:", "LD_INT 2", "PPUSH", "CALL_KQ " + std::to_string(kWait),
                                   "CALL_KQ " + std::to_string(reseed)};
  const auto add = [&](const std::vector<std::string>& more) { code.insert(code.end(), more.begin(), more.end()); };
  add(keep_draw(1));
  add({"LD_INT 3", "PPUSH", "CALL_KQ " + std::to_string(kWait)});
  add(keep_draw(2));
  add({"END"});
  const Program p = assemble(code);
  CodeImage im;
  im.has_starting = true;
  im.starting.start = p.labels.at("start");
  im.code = p.code;
  return write_code_image(im);
}

struct ReplayedRun {
  std::int32_t seed_lines = 0;  // recorded at the re-seed
  std::map<std::int32_t, std::int32_t> tags;
  std::vector<std::int32_t> seeds;
  std::vector<std::uint32_t> sums;
};

// A game of the mission, recorded (its replay file left in `replay`) or
// played back from `replay`.  With `long_seeds` orders at tick 0 give the
// streams seeds so long that their record at the re-seed takes two lines.
ReplayedRun play_reseeding(const MissionArchive& archive, std::string& replay, bool playback, bool long_seeds) {
  ReplayedRun r;
  {
    Scenario game({.width = 30, .height = 20, .seed = 5, .relief = 0, .archives = {archive.name()}, .mission = "Test"});
    game.add("human 1 at 8,8 class 1\n");
    if (playback) {
      simulation::ReplayFilename = replay.substr(std::string("Replays\\").size());
    } else {
      simulation::ReplayEnabled = true;
      if (long_seeds) {
        std::string first = "000000&R", second = "000000&R" + std::string(11, ';');
        for (int k = 1; k <= 11; ++k) first += std::to_string(-2147483600 + k) + ";";
        for (int k = 12; k <= 22; ++k) second += std::to_string(-2147483600 + k) + ";";
        game.message(first);
        game.message(second);
      }
    }
    simulation::ReplayStartMission("Test");
    EXPECT_EQ(simulation::ReplayPlaying, playback);
    game.run(10);
    for (std::int32_t i = 0; i < simulation::ReplaySystem.FData.Count(); ++i)
      if (simulation::ReplaySystem.FData[i].rfind("000002&R", 0) == 0) ++r.seed_lines;
    for (const ttag* t = tags; t != nullptr; t = t->next) r.tags[t->index] = t->value;
    for (int k = 1; k <= foundation::kRandomStreams; ++k) r.seeds.push_back(foundation::randomseeds[std::size_t(k)]);
    r.sums = game.sums();
    if (!playback) replay = simulation::ReplaySystem.Save();
    simulation::ReplayPlaying = false;  // as the mission's close leaves it
  }
  return r;
}

TEST(ScriptScenario, AReplayDrawsAfterAScriptReseedAsTheRecordedGameDid) {
  const struct {
    const char* name;
    std::int32_t builtin;
    bool long_seeds;
    std::int32_t seed_lines;  // 0: one or two, as the clock's seeds come
  } cases[] = {{"Randomize", 10, false, 1}, {"RandomizeAll", 11, false, 0}, {"Randomize, two seed lines", 10, true, 2}};
  zarn_testing::TempGameFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_machine();
    destroy_ranges();
    const MissionArchive archive("test", reseeding_mission(c.builtin));
    std::string replay;
    const ReplayedRun recorded = play_reseeding(archive, replay, false, c.long_seeds);
    ASSERT_FALSE(replay.empty());
    ASSERT_EQ(recorded.tags.size(), 2u);
    if (c.seed_lines != 0) {
      EXPECT_EQ(recorded.seed_lines, c.seed_lines);
    } else {
      EXPECT_GE(recorded.seed_lines, 1);
    }
    const ReplayedRun played = play_reseeding(archive, replay, true, c.long_seeds);
    EXPECT_EQ(played.tags, recorded.tags);
    EXPECT_EQ(played.seeds, recorded.seeds);
    EXPECT_EQ(played.sums, recorded.sums);
  }
}

}  // namespace
