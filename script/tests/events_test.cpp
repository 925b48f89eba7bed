/*
 * Runs small assembled programs on the script machine and checks when event handlers start, which
 * values they get and in what order they run. The program method loads the code and ties a label
 * such as on23 to the trigger of event 23; a test then raises events directly or through the test
 * built-ins. Builtins both serves CALL_KQ and is told of raised events, and it writes both to one
 * trace, so the order of the lines is what many tests compare. Ended threads stay in the list
 * until a script tick frees them, so thread counts depend on whether VELM_tick has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/text.h"
#include "script/tests/velm_asm.h"
#include "script/velm_events.h"
#include "testing/core_links.h"
#include "testing/deep_stack.h"

namespace {

using namespace velm_test;

// Built-ins of the tests, each writing a line to the trace:
//   1 Trace(v)        "<thread> v"
//   2 Raise(e, v)     raises event e with the one value v
//   3 Sleep(t)        the thread waits t ticks
//   4 Fail(v)         raises an error
//   5 Exclusive(on)   the thread takes the machine to itself, or gives it back
class Builtins : public BuiltinCaller, public EventWatcher {
 public:
  std::vector<std::string> trace;

  // The object registers its own address, so the destructor must take it out again before the
  // object is gone.
  Builtins() { AddEventWatcher(this); }
  ~Builtins() override { RemoveEventWatcher(this); }

  void call(std::int32_t n, tvalue&, tmythread& t) override {
    // Arguments are found from the top of the parameter stack, because a handler's own values lie
    // below them. With one such value and the two arguments of Raise, psp is 3, so arg(1) is
    // pstack[1] and arg(2) is pstack[2].
    auto arg = [&](std::int32_t i) { return to_int(t.pstack[std::size_t(t.psp - arity(n) + i - 1)]); };
    switch (n) {
      case 1: trace.push_back(name_of(&t) + " " + std::to_string(arg(1))); break;
      case 2: VELM_event1(arg(1), arg(2)); break;
      case 3:
        // Only the wait is noted here; the thread stops once the call returns and goes on in a
        // later VELM_tick.
        t.waiting.typ = wait_time;
        t.waiting.time = arg(1);
        break;
      case 4: throw foundation::Exception("failed at " + std::to_string(arg(1)));
      case 5: exclusive_thread = arg(1) != 0 ? &t : nullptr; break;
      default: break;
    }
  }
  const char* name(std::int32_t n) override { return n == 4 ? "Fail" : "Test"; }
  std::int32_t arity(std::int32_t n) override { return n == 2 ? 2 : 1; }

  void event_raised(std::int32_t event, const std::int32_t* values, std::size_t count) override {
    std::string line = "raised " + std::to_string(event);
    for (std::size_t i = 0; i < count; ++i) line += " " + std::to_string(values[i]);
    trace.push_back(line);
  }

  // Threads are named by their place in the thread list.
  static std::string name_of(const tmythread* t) {
    // The head of the list is t1. Numbers shift when earlier threads are freed, and a thread not
    // in the list gets the thread count plus one.
    std::int32_t k = 1;
    for (const tmythread* u = threads; u != nullptr && u != t; u = u->next) ++k;
    return "t" + std::to_string(k);
  }
};

class Events : public ::testing::Test {
 protected:
  zarn_testing::CoreLinks core_links_;

  void TearDown() override { reset_machine(); }

  // Loads the program and makes a handler at each label "on<event>".
  void program(const std::vector<std::string>& lines) {
    p = assemble(lines);
    load(p);
    SetBuiltinCaller(&builtins);
    for (const auto& [label, at] : p.labels) {
      // Labels that do not begin with "on" are plain code positions. After "on" a number must
      // follow, as std::stoi throws on anything else.
      if (label.rfind("on", 0) != 0) continue;
      const std::int32_t e = std::stoi(label.substr(2));
      event_triggers[e] = new ttrigger;
      event_triggers[e]->start = at;
      event_triggers[e]->enabled = true;
    }
  }

  std::int32_t thread_count() const {
    std::int32_t n = 0;
    for (const tmythread* t = threads; t != nullptr; t = t->next) ++n;
    return n;
  }

  // Runs the code at the label as a thread of its own.
  void run_at(const std::string& label) {
    ttrigger* t = new_trigger(nullptr, p.labels.at(label));
    VELM_run(*start_thread(t));
  }

  Builtins builtins;
  Program p;
};

// The handler of VelmEvent(id): traces id, raises VelmEvent(id + 1) while id
// is below 3, then traces id + 100.
const std::vector<std::string> nesting = {
    "on23:",          "LD_VAR 0 1", "PPUSH",   "CALL_KQ 1",  "LD_VAR 0 1", "PUSH", "LD_INT 3",
    "LESS",           "IFFALSE @done", "LD_INT 23", "PPUSH", "LD_VAR 0 1", "INC",  "PPUSH",
    "CALL_KQ 2",      "done:",      "LD_VAR 0 1", "PUSH",   "LD_INT 100", "PLUS", "PPUSH",
    "CALL_KQ 1",      "END"};

TEST_F(Events, NestedEventsRunTheirHandlersInsideTheRaisingBuiltin) {
  program(nesting);
  builtins.trace.push_back("before");
  // Ids 1 and 2 are below 3 and raise the next one; 3 is not. Each raise returns only after the
  // inner handler has ended, so the lines with 100 added come in reverse order: 103, 102, 101.
  VELM_event1(SE_VelmEvent, 1);
  builtins.trace.push_back("after");
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"before", "raised 23 1", "t1 1", "raised 23 2", "t2 2",
                                                      "raised 23 3", "t3 3", "t3 103", "t2 102", "t1 101",
                                                      "after"}));
  // Every handler has ended; the threads are freed by the next script tick.
  EXPECT_EQ(thread_count(), 3);
  for (const tmythread* t = threads; t != nullptr; t = t->next) EXPECT_FALSE(t->running);
  EXPECT_EQ(this_thread, nullptr);
  VELM_tick();
  EXPECT_EQ(thread_count(), 0);
}

TEST_F(Events, AHandlerThatWaitsGoesOnInLaterScriptTicks) {
  program({"on2:", "LD_INT 1", "PPUSH", "CALL_KQ 1", "LD_INT 2", "PPUSH", "CALL_KQ 3", "LD_INT 2", "PPUSH",
           "CALL_KQ 1", "END"});
  VELM_event1(SE_UnitDestroyed, 40);
  builtins.trace.push_back("raised back");
  // The handler waits 2 ticks after tracing 1, so tick 1 runs nothing and tick 2 traces the 2.
  for (std::int32_t tick = 1; tick <= 3; ++tick) {
    simulation::tick = tick;
    builtins.trace.push_back("tick " + std::to_string(tick));
    VELM_tick();
  }
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"raised 2 40", "t1 1", "raised back", "tick 1", "tick 2",
                                                      "t1 2", "tick 3"}));
  EXPECT_EQ(thread_count(), 0);
}

TEST_F(Events, EventsRaisedDuringTheScriptTickRunBeforeTheThreadsAfterTheRaiser) {
  // The starting block raises VelmEvent(7), then traces 1.
  program({"start:", "LD_INT 23", "PPUSH", "LD_INT 7", "PPUSH", "CALL_KQ 2", "LD_INT 1", "PPUSH", "CALL_KQ 1",
           "END", "on23:", "LD_VAR 0 1", "PPUSH", "CALL_KQ 1", "END"});
  startingblock = new ttrigger;
  startingblock->start = 0;
  VELM_tick();
  // The handler is the second thread, yet its line comes first: the raise runs it inside CALL_KQ
  // 2, before the starting block reaches its own trace.
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"raised 23 7", "t2 7", "t1 1"}));
  EXPECT_EQ(thread_count(), 0);
}

// One raise: the values given and the values the handler must see. The length of received is the
// event's declared count, so values not given show as 0 and extra ones are dropped: UnitDestroyed
// raised with 5 and 6 hands its handler only the 5.
struct ValuesCase {
  const char* name;
  std::int32_t event;
  std::vector<std::int32_t> values;
  std::vector<std::int32_t> received;  // the handler's variables 1..p
};

class EventValues : public Events, public ::testing::WithParamInterface<ValuesCase> {};

TEST_P(EventValues, TheHandlerReceivesItsDeclaredValuesMissingOnesAsZero) {
  const ValuesCase& c = GetParam();
  std::vector<std::string> code = {"on" + std::to_string(c.event) + ":"};
  for (std::size_t k = 1; k <= c.received.size(); ++k) {
    code.push_back("LD_VAR 0 " + std::to_string(k));
    code.push_back("PPUSH");
    code.push_back("CALL_KQ 1");
  }
  code.push_back("END");
  program(code);
  VELM_eventArray(c.event, c.values);
  std::vector<std::string> expected = {"raised " + std::to_string(c.event)};
  for (std::int32_t v : c.values) expected[0] += " " + std::to_string(v);
  for (std::int32_t v : c.received) expected.push_back("t1 " + std::to_string(v));
  EXPECT_EQ(builtins.trace, expected);
  ASSERT_NE(threads, nullptr);
  // The ended thread is still in the list with its values. psp equals the declared count, so
  // dropped values are not left on the stack and the trace calls have popped their arguments.
  EXPECT_EQ(threads->psp, sevent_params[c.event]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EventValues,
    ::testing::Values(
        ValuesCase{"AllValues", SE_McDone, {3, 4}, {3, 4}},
        ValuesCase{"EndTheMissionRaisedWithoutValues", SE_EndTheMissionRaised, {}, {0}},
        ValuesCase{"EvacuateVehicleWithTwoOfFour", SE_EvacuateVehicle, {11, 12}, {11, 12, 0, 0}},
        ValuesCase{"UnitDestroyedWithItsDriver", SE_UnitDestroyed, {5, 6}, {5}},
        ValuesCase{"VehicleRecycledWithEleven", SE_VehicleRecycled, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Events, AnEventWithoutAHandlerMakesNoThread) {
  program({"on2:", "END"});
  VELM_event1(SE_UnitGoesToRed, 5);
  EXPECT_EQ(thread_count(), 0);
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"raised 1 5"}));
}

TEST_F(Events, NothingRunsWhileNoProgramIsCompiled) {
  program({"on2:", "LD_INT 1", "PPUSH", "CALL_KQ 1", "END"});
  // The handler stays loaded and enabled; clearing compiled alone keeps the raise from making a
  // thread.
  compiled = false;
  VELM_event1(SE_UnitDestroyed, 5);
  EXPECT_EQ(thread_count(), 0);
}

TEST_F(Events, AHandlerThatDisablesItselfIsNotStartedAgainUntilEnabled) {
  program({"on2:", "LD_VAR 0 1", "PPUSH", "CALL_KQ 1", "DISABLE", "END", "enable:", "LD_INT 4", "ENABLE_MARKED",
           "END"});
  // ENABLE_MARKED takes its mark from the LD_INT 4 before it, so the trigger must carry the same
  // number.
  event_triggers[SE_UnitDestroyed]->mark = 4;
  VELM_event1(SE_UnitDestroyed, 1);
  VELM_event1(SE_UnitDestroyed, 2);
  EXPECT_EQ(thread_count(), 1);
  // ENABLE_MARKED with its mark switches it on again.
  run_at("enable");
  VELM_event1(SE_UnitDestroyed, 3);
  // The enabling code ran as t2, so the last handler is t3.
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"raised 2 1", "t1 1", "raised 2 2", "raised 2 3", "t3 3"}));
}

TEST_F(Events, WhileAThreadIsExclusiveRaisedEventsQueueInCreationOrder) {
  // The starting block takes the machine, waits a tick, then gives it back.
  program({"start:", "LD_INT 1", "PPUSH", "CALL_KQ 5", "LD_INT 1", "PPUSH", "CALL_KQ 3", "LD_INT 0", "PPUSH",
           "CALL_KQ 5", "LD_INT 0", "PPUSH", "CALL_KQ 1", "END", "on23:", "LD_VAR 0 1", "PPUSH", "CALL_KQ 1",
           "END"});
  startingblock = new ttrigger;
  // The starting block takes the machine and waits one tick. The two raises below reach the
  // watcher at once, but their threads do not run yet. On tick 1 the block goes first and gives
  // the machine back, and both handlers follow within the same tick.
  VELM_tick();
  ASSERT_NE(exclusive_thread, nullptr);
  VELM_event1(SE_VelmEvent, 1);
  VELM_event1(SE_VelmEvent, 2);
  builtins.trace.push_back("tick 1");
  simulation::tick = 1;
  VELM_tick();
  EXPECT_EQ(builtins.trace, (std::vector<std::string>{"raised 23 1", "raised 23 2", "tick 1", "t1 0", "t2 1",
                                                      "t3 2"}));
  EXPECT_EQ(exclusive_thread, nullptr);
  EXPECT_EQ(thread_count(), 0);
}

TEST_F(Events, AnErrorInsideAHandlerReachesTheRaisingCode) {
  program({"on23:", "LD_VAR 0 1", "PPUSH", "CALL_KQ 4", "END"});
  try {
    VELM_event1(SE_VelmEvent, 9);
    FAIL();
  } catch (const foundation::Exception& e) {
    // The machine puts the name of the built-in, taken from name(4), in front of the thrown
    // message.
    EXPECT_STREQ(e.what(), "VELM function \"Fail\" : failed at 9");
  }
  EXPECT_EQ(this_thread, nullptr);
}

TEST_F(Events, ARaiseNestedTooDeeplyIsReportedAndTheHandlersFinish) {
  // The handler of VelmEvent(id) raises VelmEvent(id + 1), then traces id.
  program({"on23:", "LD_INT 23", "PPUSH", "LD_VAR 0 1", "INC", "PPUSH", "CALL_KQ 2", "back:", "LD_VAR 0 1", "PPUSH",
           "CALL_KQ 1", "END"});
  for (std::int32_t round = 1; round <= 2; ++round) {
    builtins.trace.clear();
    // Each raise nests another run of the machine on the native stack, hence the deep stack.
    zarn_testing::run_on_deep_stack([] { VELM_event1(SE_VelmEvent, 1); });
    // Every raise is seen; the one past the deepest handler starts nothing.
    ASSERT_EQ(builtins.trace.size(), std::size_t(2 * kMaxEventNesting + 1));
    // With N for kMaxEventNesting the trace has N + 1 raises and N handler lines. Index N holds
    // the last raise; after it the handlers finish from the deepest, tN, back to t1.
    EXPECT_EQ(builtins.trace[kMaxEventNesting], "raised 23 " + std::to_string(kMaxEventNesting + 1));
    const std::string deepest = std::to_string(kMaxEventNesting);
    EXPECT_EQ(builtins.trace[kMaxEventNesting + 1], "t" + deepest + " " + deepest);
    EXPECT_EQ(builtins.trace.back(), "t1 1");
    EXPECT_EQ(thread_count(), kMaxEventNesting);
    EXPECT_EQ(runtime_error_count(), round);  // the depth was unwound after the first round
    // The address reported is the one after the raising CALL_KQ, which the label back marks.
    EXPECT_EQ(last_runtime_error(), "Runtime error at " + std::to_string(p.labels.at("back")) +
                                        ": event nesting overflow, event VelmEvent not raised!");
    EXPECT_EQ(this_thread, nullptr);
    VELM_tick();
    EXPECT_EQ(thread_count(), 0);
  }
}

TEST(EventTable, CountsAndNamesFollowTheEventNumbers) {
  EXPECT_STREQ(sevent_names[SE_UnitDestroyed], "UnitDestroyed");
  EXPECT_STREQ(sevent_names[SE_VehicleRecycled], "VehicleRecycled");
  EXPECT_EQ(sevent_params[SE_HumanDestroyed], 8);
  EXPECT_EQ(sevent_params[SE_EndTheMissionRaised], 1);
  EXPECT_EQ(sevent_params[SE_EvacuateVehicle], 4);
  EXPECT_STREQ(sevent_paramnames[SE_VehicleCaptured], "new_vehicle, old_vehicle, original_side, human");
  EXPECT_STREQ(sevent_paramnames[SE_EndTheMissionRaised], "");
  // Strictly rising names mean that the list is sorted ignoring case and has no duplicates.
  for (std::size_t i = 1; i < velm_event_list.size(); ++i)
    EXPECT_LT(foundation::compare_nocase(velm_event_list[i - 1].name, velm_event_list[i].name), 0);
}

TEST(EventTable, EventNamesAreFoundInAnyLetterCase) {
  struct Case {
    const char* name;
    bool found;
    std::int32_t number;
  };
  for (const Case& c : {Case{"UNITDESTROYED", true, 2}, Case{"unitdestroyed", true, 2}, Case{"McDone", true, 24},
                        Case{"VehicleRecycled", true, 69}, Case{"ApemanTamed", true, 17},
                        Case{"UnitDestroy", false, 0}, Case{"", false, 0}}) {
    // n starts at 0 and must still be 0 after a failed lookup. UnitDestroy fails because the whole
    // name must agree, not just its beginning.
    std::int32_t n = 0;
    EXPECT_EQ(is_velm_event(c.name, n), c.found) << c.name;
    EXPECT_EQ(n, c.number) << c.name;
  }
}

}  // namespace
