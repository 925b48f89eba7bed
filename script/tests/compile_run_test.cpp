// Sources compiled by the real compiler and run in a small game through the
// rig: what each construct computes, with the game tick driving the script.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/pdebug.h"
#include "platform/fs.h"
#include "script/velm_events.h"
#include "testing/deep_stack.h"
#include "testing/files.h"
#include "testing/velm_rig.h"

namespace {

using zarn_testing::VelmRig;
namespace fs = std::filesystem;

// One construct, a whole program that uses it, and the text expected for r. Strings appear without
// quotes and lists in brackets.
struct RunCase {
  const char* what;
  const char* source;  // the starting block fills r
  const char* result;
};

TEST(VelmCompileRun, EachConstructComputesItsResult) {
  // Most programs are built so that a wrong path shows in the result. In the case row x runs from
  // 0 to 6 and gives e, a, a, b, b, nothing for the empty branch 5, then e. The exit row stops at
  // 5, since exit leaves both loops and the assignment of -1 after them. Where a value is copied
  // and then grown, the copy must stay as it was, and a loop over a list that is being appended to
  // visits just the three elements it began with.
  const std::vector<RunCase> cases = {
      {"if else", "var r; starting if 2 > 1 then r := 'yes' else r := 'no';", "yes"},
      {"while with break and continue",
       "var r, i; starting begin r := []; i := 0;"
       " while true do begin i := i + 1; if i = 2 then continue; if i > 4 then break; r := r ^ [i] end end;",
       "[1,3,4]"},
      {"repeat until", "var r; starting begin r := 0; repeat r := r + 3 until r > 10 end;", "12"},
      {"for to and downto", "var r, i; starting begin r := ''; for i := 1 to 3 do r := r & i; for i = 3 downto 1 do r := r & i end;",
       "123321"},
      {"for in leaves the list", "var r, l, x; starting begin l := [5, 6, 7]; r := 0; for x in l do r := r + x; r := [r, l] end;",
       "[18,[5,6,7]]"},
      {"for with an empty range", "var r, i; starting begin r := 0; for i := 5 to 4 do r := 1 end;", "0"},
      {"case branches", "var r, x; starting begin r := ''; for x := 0 to 6 do case x of 1, 2: r := r & 'a'; 3..4: r := r & 'b'; 5: ; else r := r & 'e'; end end;",
       "eaabbe"},
      {"exit from nested for loops", "var r, i, j; starting begin r := 0; for i := 1 to 3 do for j := 1 to 3 do begin r := r + 1; if r = 5 then exit end; r := -1 end;",
       "5"},
      {"recursion", "var r; function fact(n); begin if n <= 1 then result := 1 else result := n * fact(n - 1) end;"
                    " starting r := fact(10);", "3628800"},
      {"mutual recursion across the module", "var r;"
       " function even(n); begin if n = 0 then result := true else result := odd(n - 1) end;"
       " function odd(n); begin if n = 0 then result := false else result := even(n - 1) end;"
       " starting r := [even(10), odd(7), even(3)];", "[1,1,0]"},
      {"var parameter on a module variable", "var r; function inc(var v); begin v := v + 1 end; starting begin r := 1; inc(r); inc(r) end;", "3"},
      {"var parameter on a task variable", "var r; function swap(var a, var b); var t; begin t := a; a := b; b := t end;"
       " starting begin end; every 1 do var p, q; begin p := 1; q := 2; swap(p, q); r := [p, q] end;", "[2,1]"},
      {"var parameter on a function's local, passed on", "var r;"
       " function set(var v, x); begin v := x end;"
       " function pass(var v); begin set(v, 7) end;"
       " function outer; var mine; begin mine := 1; pass(mine); result := mine end;"
       " starting r := outer;", "7"},
      {"nested function calls itself and sees the task's variable",
       "var r; every 1 do var n; function down(k); begin n := n + k; if k > 0 then down(k - 1) end;"
       " begin n := 0; down(4); r := n end;", "10"},
      {"nested siblings call each other and see the enclosing function",
       "var r; function outer(x); var acc;"
       "   function add(k); begin acc := acc + k end;"
       "   function twice(k); begin add(k); add(k) end;"
       " begin acc := x; twice(5); result := acc end;"
       " starting r := outer(1);", "11"},
      {"nested function two levels deep reaches both frames",
       "var r; function a(x); var va;"
       "   function b(y); var vb;"
       "     function c; begin result := va * 100 + vb * 10 + y end;"
       "   begin vb := 2; result := c end;"
       " begin va := x; result := b(3) end;"
       " starting r := a(4);", "423"},
      {"strings grown in place stay values",
       "var r, s, t, i; starting begin s := 'a'; t := s; for i := 1 to 3 do s := s & i;"
       " s := s & s; s := s & 2.5; s := s & [1]; s := s & t; r := [s, t] end;",
       "[a123a1232.5[1]a,a]"},
      {"lists grown at the end stay values",
       "var r, l, m, i, x; starting begin l := []; for i := 1 to 3 do begin l := l ^ [i]; if i = 2 then m := l end;"
       " l := l ^ [l]; for x in m do l := l ^ [x]; r := [l, m] end;",
       "[[1,2,3,[1,2,3],1,2],[1,2]]"},
      {"a call's plain argument of every kind", "var r, i; function id(x); begin result := x end;"
       " starting begin i := 3; i := id(i); r := 'a'; r := id(r); r := [r, id(2.5), i] end;", "[a,2.5,3]"},
      {"appending to the list being walked", "var r, x; starting begin r := [1, 2, 3]; for x in r do r := r ^ [x] end;",
       "[1,2,3,1,2,3]"},
  };
  // Every program gets a rig of its own, as they all use the name r.
  for (const RunCase& c : cases) {
    VelmRig rig;
    ASSERT_TRUE(rig.compile(c.source)) << c.what << ": " << rig.error();
    // Three ticks, not one, because no trigger fires at tick 0 and some rows do their work in an
    // every block.
    rig.run(3);
    EXPECT_EQ(rig.local("r"), c.result) << c.what;
    // The result alone is not enough: a run-time error is reported and the thread goes on, so the
    // reports have to be empty too.
    EXPECT_EQ(rig.reports(), std::vector<std::string>{}) << c.what;
  }
}

TEST(VelmCompileRun, TasksRunByPeriodOffsetConditionAndMark) {
  VelmRig rig;
  // A task is disabled when it fires and runs again only through enable in its own body. The
  // counters are never set beforehand, so the program also relies on an unset variable counting as
  // 0.
  ASSERT_TRUE(rig.compile("var every1, every3, cond, mk, switch;\n"
                          "every 1 do begin every1 := every1 + 1; enable end;\n"
                          "every 3 + 1 do begin every3 := every3 + 1; enable end;\n"
                          "trigger every1 >= 5 do cond := cond + 1;\n"
                          "every 1 marked 7 do begin mk := mk + 1; enable end;\n"
                          "every 1 do begin switch := switch + 1; if switch = 2 then disable(7); enable end;\n"))
      << rig.error();
  // Eleven ticks, 0 to 10, which leaves ten on which a task of period 1 can fire.
  rig.run(11);
  // The first script tick is tick 0, when no trigger fires.
  EXPECT_EQ(rig.local("every1"), "10");
  // Period 3 with offset 1 first fires at 3 + 1 = 4, not at tick 1.
  EXPECT_EQ(rig.local("every3"), "3");  // ticks 4, 7 and 10
  EXPECT_EQ(rig.local("cond"), "1");  // it disables itself and is not enabled again
  // In tick 2 the marked task enables itself before the switch task disables mark 7, so the later
  // call wins. With the tasks in the other order the count would differ.
  EXPECT_EQ(rig.local("mk"), "2");  // ticks 1 and 2: the switch task runs after it
  EXPECT_EQ(rig.local("switch"), "10");
}

TEST(VelmCompileRun, EventHandlerGetsItsParameters) {
  // Looks for the first event with two parameters in the event table and uses its name in the
  // source, so the test does not depend on the number of one particular event.
  std::int32_t event = 0, params = 0;
  for (std::int32_t e = 1; e <= script::velm_event_count && event == 0; ++e)
    if (script::sevent_params[e] == 2) event = e, params = 2;
  ASSERT_NE(event, 0);
  VelmRig rig;
  const std::string name = script::sevent_names[event];
  ASSERT_TRUE(rig.compile("var got; on " + name + "(a, b) do var c; begin c := a * 10 + b; got := got ^ [c] end;"))
      << rig.error();
  // Starts the program before the events are raised.
  rig.run(1);
  // The handler works out 3 * 10 + 4 = 34 and then 5 * 10 + 6 = 56. The list shows that both calls
  // ran to their end, in order, and that appending to a variable never set starts a new list.
  script::VELM_event2(event, 3, 4);
  script::VELM_event2(event, 5, 6);
  EXPECT_EQ(rig.local("got"), "[34,56]");
  (void)params;
}

TEST(VelmCompileRun, AnEventThatRaisesItselfStopsAtTheNestingBound) {
  VelmRig rig;
  // The handler raises the next event before it counts itself, so no count is made until the
  // innermost raise has been refused. deepest is set before the raise and so keeps the highest id
  // that was handled.
  ASSERT_TRUE(rig.compile("var deepest, after; on VelmEvent(id) do begin deepest := id; RaiseVelmEvent(id + 1);"
                          " after := after + 1 end;"))
      << rig.error();
  rig.run(1);
  // Each handler runs inside the raise made by the one before it, so the nesting uses up native
  // stack; the helper provides enough for the bound to be reached first.
  zarn_testing::run_on_deep_stack([] { script::VELM_event1(script::SE_VelmEvent, 1); });
  EXPECT_EQ(rig.local("deepest"), std::to_string(script::kMaxEventNesting));
  EXPECT_EQ(rig.local("after"), std::to_string(script::kMaxEventNesting));  // every handler finished
  // Only the one raise beyond the bound is reported, and the handlers around it carry on.
  ASSERT_EQ(rig.reports().size(), 1u);
  EXPECT_TRUE(rig.reports()[0].ends_with(": event nesting overflow, event VelmEvent not raised!")) << rig.reports()[0];
}

TEST(VelmCompileRun, ModulesKeepTheirOwnNamesAndShareExports) {
  VelmRig rig;
  // A and C both declare x, so mixing up their names would show in the values. B carries false and
  // is left out, otherwise its text would make the compile fail. twice comes from the library and
  // shared links A to C.
  ASSERT_TRUE(rig.compile({{"A", "var x; export shared; starting begin x := 1; shared := twice(21) end;"},
                           {"B", "this does not compile", false},
                           {"C", "var x; every 1 do x := shared + 1;"}},
                          {{"Lib", "export function twice(n); begin result := n * 2 end;"}}))
      << rig.error();
  // The first tick runs the starting block, which sets shared to 42; the second fires the task in
  // C, which stores 43 in its own x.
  rig.run(2);
  EXPECT_EQ(rig.local("x", "A"), "1");
  EXPECT_EQ(rig.local("x", "C"), "43");
  EXPECT_EQ(rig.exported("shared"), "42");
}

TEST(VelmCompileRun, ErrorsNameTheRightSource) {
  VelmRig rig;
  // The second starting block stands in C, and the disabled B between them must not shift the name
  // or the line in the message.
  EXPECT_FALSE(rig.compile({{"A", "starting ;"}, {"B", "", false}, {"C", "starting ;\n\n  x := 1;"}}));
  // The error is noticed with the line's end in the look-ahead.
  EXPECT_EQ(rig.error(), "Compiling error at C line 2: 'starting' block redefined!");
  // The y of module A is not visible in the library, so the name stays undefined there and the
  // error comes from linking, not from compiling.
  EXPECT_FALSE(rig.compile({{"A", "var y;"}}, {{"Lib", "\nstarting y := 2;"}}));
  EXPECT_EQ(rig.error(), "Linking error at Lib line 2: undefined identifier 'y'!");
  // A second compile after a failed one starts clean.
  EXPECT_TRUE(rig.compile("var r; starting r := 5;")) << rig.error();
  rig.run(1);
  EXPECT_EQ(rig.local("r"), "5");
}

TEST(VelmCompileRun, RuntimeReportsLeaveTheThreadRunning) {
  VelmRig rig;
  // The second assignment is there to show that the thread goes on after the report, with 0 as the
  // result of the division.
  ASSERT_TRUE(rig.compile("var r, s; starting begin r := 5 div 0; s := 1 end;")) << rig.error();
  rig.run(2);
  EXPECT_EQ(rig.local("r"), "0");
  EXPECT_EQ(rig.local("s"), "1");
  ASSERT_EQ(rig.reports().size(), 1u);
  EXPECT_NE(rig.reports()[0].find("division by zero (div), result counts as 0!"), std::string::npos);
}

// The script log (channel 11) of a run, written into a game folder of its own.
class ScriptLog {
 public:
  // The old game folder is remembered before it is replaced, and the log is opened after the
  // switch so that its files land in the temporary folder.
  ScriptLog() : dir_("velm_log_"), old_dir_(platform::game_dir()) {
    platform::set_game_dir(dir_.string());
    foundation::PDebugInit({});
  }
  // Undoes the constructor in reverse. The log is closed while its folder still exists, as dir_ is
  // removed only after this body has run.
  ~ScriptLog() {
    foundation::PDebugDone();
    platform::set_game_dir(old_dir_);
  }
  // A copy would close the log and restore the folder a second time.
  ScriptLog(const ScriptLog&) = delete;
  ScriptLog& operator=(const ScriptLog&) = delete;

  // Its lines so far, the empty ones left out.
  std::vector<std::string> lines() const {
    // Lines may still be buffered, so they are written out before the files are read.
    foundation::FlushLog();
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_ / "debug")) {
      // Other logs can share the folder; only files with SyncLog in their name are taken.
      if (e.path().filename().string().find("SyncLog") == std::string::npos) continue;
      std::istringstream text(zarn_testing::read_file(e.path()));
      for (std::string line; std::getline(text, line);) {
        // getline removes the line feed alone, so the carriage return of a CR LF ending is cut
        // here; without that, blank lines would not count as empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
      }
    }
    return out;
  }

 private:
  zarn_testing::TempFolder dir_;
  std::string old_dir_;
};

TEST(VelmCompileRun, LongRunsFinishAndWarnOnceInTheScriptLog) {
  // Declared before the rig and so destroyed after it, which keeps the log open for as long as the
  // rig exists.
  ScriptLog log;
  VelmRig rig;
  // fib(27) makes some 12 million instructions, the loop over 500 million.
  ASSERT_TRUE(rig.compile("var r, i;"
                          " function SumTo(n); var k; begin result := 0; for k := 1 to n do result := result + k end;"
                          " function fib(n); begin if n < 2 then result := n else result := fib(n - 1) + fib(n - 2) end;"
                          " starting begin DebugLog(SumTo(1000000)); DebugLog(fib(27));"
                          "   r := 0; i := 0; while i < 30000000 do begin i := i + 1; r := r + 2 end; DebugLog(r) end;"))
      << rig.error();
  rig.run(1);
  const std::vector<std::string> lines = log.lines();
  // Three values and one warning. The last loop passes the 100 million mark several times over, so
  // a warning repeated at each mark would give more lines.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "1784293664");  // 500000500000 kept to 32 bits
  EXPECT_EQ(lines[1], "196418");
  // The warning stands between the second and third values because the sum and fib(27) together
  // stay below the mark, which is crossed during the loop.
  EXPECT_TRUE(lines[2].starts_with("Warning at ")) << lines[2];
  EXPECT_TRUE(lines[2].ends_with(": a thread has run 100000000 instructions without waiting")) << lines[2];
  // 30000000 rounds of adding 2, which shows that the warning did not cut the loop short.
  EXPECT_EQ(lines[3], "60000000");
  EXPECT_EQ(rig.reports(), std::vector<std::string>{});
}

TEST(VelmCompileRun, AThreadThatWaitsCountsAfresh) {
  ScriptLog log;
  VelmRig rig;
  // Some 78 million instructions between waits, 234 million in all.
  ASSERT_TRUE(rig.compile("var r, i, k; starting for k := 1 to 3 do begin"
                          "   i := 0; while i < 6000000 do i := i + 1; r := r + 1; Wait(1) end;"))
      << rig.error();
  // Leaves ticks to spare for three rounds with a wait of one tick after each.
  rig.run(6);
  EXPECT_EQ(rig.local("r"), "3");
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

TEST(VelmCompileRun, TwoRunsAgree) {
  // Builds and destroys a whole rig per call, so the second run starts from a new world. EXPECT is
  // used because an ASSERT cannot stand in a function that returns a value.
  auto once = [] {
    VelmRig rig({.units = "human 1 at 8,8 class 1\n"});
    EXPECT_TRUE(rig.compile("var r; every 2 do begin r := r ^ [r mod 7 * 3 + 1]; enable end;")) << rig.error();
    rig.run(9);
    return std::make_pair(rig.local("r"), rig.sums());
  };
  // Compares the script's variable as well as the rig's sums, so a difference outside the script
  // would be caught too.
  EXPECT_EQ(once(), once());
}

}  // namespace
