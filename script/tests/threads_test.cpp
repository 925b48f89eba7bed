#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "script/tests/velm_asm.h"
#include "world/uview.h"

namespace {

using namespace velm_test;

// Built-ins of the trace tests, on the calling thread:
//   1 Log(x)        appends "<game tick>:<x>" to the trace
//   2 Wait(t)       wait kind 1
//   3 DWait(t)      wait kind 5
//   4 Say(sound)    wait kind 3 for the sound, when the thread is in sync mode
//   5 WaitForMc(id) wait kind 4
//   6 ExclusiveOn   7 ExclusiveOff
class TraceBuiltins : public BuiltinCaller {
 public:
  std::vector<std::string> trace;
  void call(std::int32_t n, tvalue&, tmythread& t) override {
    const tvalue& arg = t.pstack[std::size_t(t.psp > 0 ? t.psp - 1 : 0)];
    switch (n) {
      case 1: trace.push_back(std::to_string(simulation::tick) + ":" + to_string(arg)); break;
      case 2: t.waiting = {wait_time, to_int(arg), 0}; break;
      case 3: t.waiting = {wait_dwait, to_int(arg), 0}; break;
      case 4:
        if (t.sync) t.waiting = {wait_dialog, 5, to_int(arg)};
        break;
      case 5: t.waiting = {wait_mc, 0, to_int(arg)}; break;
      case 6: exclusive_thread = &t; break;
      case 7: exclusive_thread = nullptr; break;
      default: break;
    }
  }
  const char* name(std::int32_t) override { return "Test"; }
  std::int32_t arity(std::int32_t n) override { return n <= 5 ? 1 : 0; }
};

// A view whose sounds play while their number is in `playing`.
class SoundView : public world::GameView {
 public:
  std::set<std::int32_t> playing;
  SoundView() : previous_(&world::view()) { world::set_view(this); }
  ~SoundView() override { world::set_view(previous_); }
  bool Sound_Playing(std::int32_t id) override { return playing.count(id) != 0; }

 private:
  world::GameView* previous_;
};

// Code lines that call built-in n with the integer argument x.
std::vector<std::string> call(std::int32_t n, std::int32_t x) {
  return {"LD_INT " + std::to_string(x), "PPUSH", "CALL_KQ " + std::to_string(n)};
}

std::vector<std::string> seq(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> c;
  for (const auto& p : parts) c.insert(c.end(), p.begin(), p.end());
  return c;
}

std::int32_t thread_count() {
  std::int32_t n = 0;
  for (tmythread* t = threads; t != nullptr; t = t->next) ++n;
  return n;
}

class ScriptTick : public ::testing::Test {
 protected:
  TraceBuiltins builtins;

  void SetUp() override { reset_machine(); }
  void TearDown() override { reset_machine(); }

  // Loads the code; "start:" is the starting block when present, and each
  // label "tN:" the start of a periodic trigger (offset, period given).
  void program(const std::vector<std::string>& lines) {
    const Program p = assemble(lines);
    load(p);
    SetBuiltinCaller(&builtins);
    if (p.labels.count("start") != 0) {
      startingblock = new ttrigger;
      startingblock->start = p.labels.at("start");
      startingblock->enabled = true;
    }
    labels = p.labels;
  }
  ttrigger* trigger(const std::string& label, std::int32_t offset, std::int32_t period) {
    ttrigger* t = new_trigger(nullptr, labels.at(label));
    t->offset = offset;
    t->periode = period;
    t->enabled = true;
    return t;
  }
  // Script ticks from the current game tick up to `last`, the game tick
  // counting as DoGameTick does.
  void ticks_until(std::int32_t last) {
    for (; simulation::tick <= last; ++simulation::tick) VELM_tick();
  }
  std::map<std::string, std::int32_t> labels;
};

TEST_F(ScriptTick, NothingRunsWithoutAProgram) {
  program({"start:", "LD_INT 1", "PPUSH", "CALL_KQ 1", "END"});
  compiled = false;
  ticks_until(3);
  EXPECT_TRUE(builtins.trace.empty());
  EXPECT_FALSE(started);
}

TEST_F(ScriptTick, TheStartingBlockRunsOnTheFirstTickAndPeriodicTriggersWaitForTickOne) {
  program(seq({{"start:"}, call(1, 100), {"END", "t1:"}, call(1, 1), {"END"}}));
  trigger("t1", 0, 1);
  ticks_until(2);
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"0:100", "1:1", "2:1"}));
}

TEST_F(ScriptTick, APeriodicTriggerFiresAfterItsOffsetAtEachPeriod) {
  program(seq({{"t1:"}, call(1, 1), {"END"}}));
  trigger("t1", 0, 10);
  ticks_until(25);
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"10:1", "20:1"}));
}

TEST_F(ScriptTick, AnOffsetDelaysTheFirstFiring) {
  program(seq({{"t1:"}, call(1, 1), {"END"}}));
  trigger("t1", 4, 5);
  ticks_until(15);
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"9:1", "14:1"}));
}

TEST_F(ScriptTick, TheScriptTimeOffsetShiftsTheFirings) {
  program(seq({{"t1:"}, call(1, 1), {"END"}}));
  trigger("t1", 0, 10);
  VELMTickOffset = 3;
  ticks_until(18);
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"7:1", "17:1"}));
}

TEST_F(ScriptTick, APeriodOfZeroFiresEveryTick) {
  program(seq({{"t1:"}, call(1, 1), {"END"}}));
  trigger("t1", 1, 0);
  ticks_until(4);
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"2:1", "3:1", "4:1"}));
}

TEST_F(ScriptTick, ADisabledTriggerDoesNotFire) {
  // The task disables its own trigger, so it runs its body once.
  program(seq({{"t1:", "DISABLE"}, call(1, 1), {"END"}}));
  ttrigger* t = trigger("t1", 0, 1);
  ticks_until(3);
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"1:1"}));
  EXPECT_FALSE(t->enabled);
}

TEST_F(ScriptTick, MarkedTriggersAreSwitchedTogether) {
  // The starting block marks nothing itself: it disables mark 3 at once
  // and enables it again at tick 3.
  program(seq({{"start:", "LD_INT 3", "DISABLE_MARKED"}, call(2, 3), {"LD_INT 3", "ENABLE_MARKED", "END", "t1:"},
               call(1, 1), {"END", "t2:"}, call(1, 2), {"END"}}));
  trigger("t1", 0, 1)->mark = 3;
  trigger("t2", 0, 1)->mark = 4;
  event_triggers[5] = new ttrigger;
  event_triggers[5]->mark = 3;
  ticks_until(4);
  // At tick 3 the thread enables mark 3 after the triggers were examined.
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"1:2", "2:2", "3:2", "4:1", "4:2"}));
  EXPECT_TRUE(event_triggers[5]->enabled);
}

TEST_F(ScriptTick, MarkSetsTheThreadsTriggerMark) {
  program({"t1:", "LD_INT 9", "MARK", "DISABLE", "END"});
  ttrigger* t = trigger("t1", 0, 1);
  ticks_until(1);
  EXPECT_EQ(t->mark, 9);
}

TEST_F(ScriptTick, AThreadWithoutATriggerIgnoresEnableDisableAndMark) {
  program({"body:", "LD_INT 9", "MARK", "DISABLE", "ENABLE", "END"});
  tmythread* t = new_thread();
  run_thread(*t, nullptr);
  t->counter = labels.at("body");
  VELM_run(*t);
  EXPECT_FALSE(t->running);
  EXPECT_EQ(runtime_error_count(), 0);
}

struct WaitCase {
  const char* name;
  std::int32_t ticks;
  std::vector<std::string> trace;
};

class Waits : public ScriptTick, public ::testing::WithParamInterface<WaitCase> {};

const WaitCase kWaits[] = {
    {"WaitOneResumesOnTheNextTick", 1, {"0:1", "1:2"}},
    {"WaitZeroResumesOnTheNextTick", 0, {"0:1", "1:2"}},
    {"ANegativeWaitResumesOnTheNextTick", -5, {"0:1", "1:2"}},
    {"WaitThreeResumesThreeTicksLater", 3, {"0:1", "3:2"}},
};

TEST_P(Waits, ResumeAfterTheirTicks) {
  program(seq({{"start:"}, call(1, 1), call(2, GetParam().ticks), call(1, 2), {"END"}}));
  ticks_until(5);
  EXPECT_EQ(builtins.trace, GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Waits, ::testing::ValuesIn(kWaits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptTick, ASyncSpokenLineWaitsFiveTicksThenForTheSoundThenTheDialogueWait) {
  SoundView view;
  view.playing = {77};
  program(seq({{"start:"}, call(4, 77), call(1, 1), {"END"}}));
  dialog_wait = 2;
  ticks_until(6);
  tmythread* t = threads;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->waiting.typ, wait_sound);  // the five ticks are over, the sound plays on
  view.playing.clear();
  ticks_until(7);  // the sound ended: two ticks more
  EXPECT_EQ(t->waiting.typ, wait_time);
  ticks_until(8);
  EXPECT_TRUE(builtins.trace.empty());
  ticks_until(9);
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"9:1"}));
}

TEST_F(ScriptTick, WithoutDialogueWaitTheLineEndsWithItsSound) {
  SoundView view;
  program(seq({{"start:"}, call(4, 77), call(1, 1), {"END"}}));
  ticks_until(10);
  // Five ticks of the line (1..5), the sound is not playing at tick 6.
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"6:1"}));
}

TEST_F(ScriptTick, AnAsyncThreadDoesNotWaitForItsLine) {
  program(seq({{"start:", "ASYNC"}, call(4, 77), call(1, 1), {"END"}}));
  ticks_until(0);
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"0:1"}));
}

TEST_F(ScriptTick, SkippingTheDialogueEndsTheLinesFirstPhaseAtOnce) {
  SoundView view;
  program(seq({{"start:"}, call(4, 77), call(1, 1), {"END"}}));
  ticks_until(0);
  world::dialogue_skipped = true;
  ticks_until(1);  // kind 3 ends at once: kind 2
  ticks_until(2);  // the sound does not play: kind 0, runs
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"2:1"}));
}

TEST_F(ScriptTick, DWaitCountsDownAndEndsWhenTheDialogueIsSkipped) {
  program(seq({{"start:"}, call(3, 10), call(1, 1), {"END"}}));
  ticks_until(3);
  EXPECT_TRUE(builtins.trace.empty());
  world::dialogue_skipped = true;
  ticks_until(4);
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"4:1"}));
}

TEST_F(ScriptTick, WaitingForAnAiCommanderThatDoesNotExistEndsOnTheNextTick) {
  program(seq({{"start:"}, call(5, 12345), call(1, 1), {"END"}}));
  ticks_until(1);
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"1:1"}));
}

TEST_F(ScriptTick, AnExclusiveThreadShutsOutTriggersOtherThreadsAndTheirWaits) {
  // The starting block waits at tick 0; the trigger's thread takes the
  // machine at tick 1 and keeps it until tick 4.
  program(seq({{"start:"}, call(2, 2), call(1, 100), {"END", "t1:", "DISABLE", "CALL_KQ 6"}, call(1, 1),
               call(2, 3), call(1, 2), {"CALL_KQ 7"}, call(2, 1), call(1, 3), {"END", "t2:"}, call(1, 9),
               {"END"}}));
  trigger("t1", 0, 1);
  trigger("t2", 0, 1);
  ticks_until(6);
  // t2's thread of tick 1 comes after t1's in the list: shut out until t1
  // gives the machine back at tick 4, when it runs in the same pass.  The
  // starting block's wait stood still from tick 2 to 4.
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"1:1", "4:2", "4:9", "5:100", "5:3", "5:9", "6:9"}));
}

TEST_F(ScriptTick, AnEndedThreadIsFreedAtTheEndOfItsTick) {
  program(seq({{"start:"}, call(2, 2), {"END", "t1:"}, call(1, 1), {"END"}}));
  trigger("t1", 0, 1);
  ticks_until(0);
  EXPECT_EQ(thread_count(), 1);  // the starting block waits
  ticks_until(2);
  EXPECT_EQ(thread_count(), 0);
}

TEST_F(ScriptTick, AThreadEndedOutsideTheTickIsFreedByTheNextTick) {
  program({"body:", "END"});
  tmythread* t = start_thread(nullptr);
  t->counter = labels.at("body");
  compiled = true;
  started = true;
  VELM_run(*t);
  EXPECT_EQ(thread_count(), 1);
  ticks_until(0);
  EXPECT_EQ(thread_count(), 0);
}

TEST_F(ScriptTick, ThreadsRunInCreationOrder) {
  program(seq({{"start:"}, call(1, 0), call(2, 1), call(1, 10), {"END", "t1:"}, call(1, 1), {"END", "t2:"},
               call(1, 2), {"END"}}));
  trigger("t1", 0, 1);
  trigger("t2", 0, 1);
  ticks_until(1);
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"0:0", "1:10", "1:1", "1:2"}));
}

TEST_F(ScriptTick, ABuiltinErrorLeavesTheTickUnfinished) {
  class Failing : public TraceBuiltins {
   public:
    void call(std::int32_t n, tvalue& r, tmythread& t) override {
      if (n == 8) throw foundation::Exception("broken");
      TraceBuiltins::call(n, r, t);
    }
  } failing;
  program(seq({{"start:", "CALL_KQ 8", "GO @start", "t1:"}, call(1, 1), {"END"}}));
  SetBuiltinCaller(&failing);
  trigger("t1", 0, 1);
  EXPECT_THROW(VELM_tick(), foundation::Exception);
  EXPECT_EQ(thread_count(), 1);
  simulation::tick = 1;
  // The starting block fails again, first in the list: t1's thread waits.
  EXPECT_THROW(VELM_tick(), foundation::Exception);
  EXPECT_TRUE(failing.trace.empty());
  EXPECT_EQ(thread_count(), 2);
}

}  // namespace

namespace velm_spare_test {

using namespace script;

// Whether every byte of the cells is 0, as in a thread made new.
template <typename T, std::size_t N>
bool all_zero(const std::array<T, N>& cells) {
  const auto* b = reinterpret_cast<const unsigned char*>(cells.data());
  for (std::size_t i = 0; i < sizeof(T) * N; ++i)
    if (b[i] != 0) return false;
  return true;
}

TEST(SpareThreads, AReusedThreadIsClearedWhereverItsCellsWereTouched) {
  kill_threads();
  // Cells touched at the bottom, in the middle and at the very top, some
  // above the heights the thread ends with; strings and lists among them.
  for (const std::size_t at : {std::size_t(0), std::size_t(700), std::size_t(kStackSize - 1)}) {
    tmythread* t = new_thread();
    run_thread(*t, nullptr);
    t->pstack[at].typ = vk_string;
    t->pstack[at].stringval = strtomystr("kept");
    t->estack[at].typ = vk_list;
    t->estack[at].listval = new tlist;
    t->estack[at].listcount = 1;
    if (at != 0) {  // at 0 the string above is the bottom cell
      t->pstack[0].typ = vk_int;
      t->pstack[0].intval = 5;
    }
    t->estack[std::size_t(kStackSize / 2)].realval = 0.5;  // a stray payload byte
    t->cstack[at] = 7;
    t->esp = 1;
    t->psp = 1;
    t->csp = 0;
    t->A.typ = vk_string;
    t->A.stringval = strtomystr("A");
    t->running = false;
    remove_threads();
    tmythread* again = new_thread();
    EXPECT_EQ(again, t) << at;  // taken from the spares
    EXPECT_TRUE(all_zero(again->pstack)) << at;
    EXPECT_TRUE(all_zero(again->estack)) << at;
    EXPECT_TRUE(all_zero(again->cstack)) << at;
    EXPECT_EQ(again->A.typ, vk_none);
    kill_threads();
  }
}

}  // namespace velm_spare_test
