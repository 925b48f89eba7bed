// The machine runs decoded code with fused instruction sequences; these
// cases check that it behaves exactly as one instruction at a time would:
// step counts, jumps into the middle of a sequence, changed code, and the
// kinds and errors that leave the fast form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/tests/velm_asm.h"
#include "script/velmvm.h"

namespace {

using namespace velm_test;

class DecodedCode : public ::testing::Test {
 protected:
  void SetUp() override { reset_machine(); }
  void TearDown() override { reset_machine(); }

  // Runs the loaded code as a body thread with at most `limit` steps, or one
  // step at a time; A's text, the counter and the stack heights.
  std::string run(std::int32_t limit, bool single) {
    if (startingblock == nullptr) startingblock = new ttrigger;
    tmythread* t = start_thread(startingblock);
    std::int32_t steps = 0;
    if (single) {
      while (steps < limit && t->running && t->waiting.typ == wait_none) {
        one_step(*t);
        ++steps;
      }
    } else {
      steps = run_steps(*t, limit);
    }
    std::string s = to_string(t->A) + " counter " + std::to_string(t->counter) + " steps " + std::to_string(steps) +
                    " esp " + std::to_string(t->esp) + " psp " + std::to_string(t->psp) + " last " +
                    std::to_string(lastVELM.load()) + " errors " + std::to_string(runtime_error_count()) + " " +
                    last_runtime_error();
    for (std::int32_t i = 0; i < 4; ++i)
      s += " g" + std::to_string(i + 1) + "=" + to_string(globvars[i]) + sharing(globvars[i]);
    s += " A" + sharing(t->A);
    for (std::int32_t i = 0; i < t->psp; ++i) s += " p" + std::to_string(i) + "=" + to_string(t->pstack[i]);
    kill_threads();
    return s;
  }

  // The references of each node of a list: how its nodes are shared.
  static std::string sharing(const tvalue& v) {
    if (v.typ != vk_list) return "";
    std::string s = "{";
    for (const tlist* p = v.listval; p != nullptr; p = p->next) s += std::to_string(p->refs) + ",";
    return s + "}";
  }

  // The same program run fast and one step at a time, for every budget up to
  // `budgets`: the results must agree.
  void expect_same(const std::vector<std::string>& lines, std::int32_t budgets) {
    const Program p = assemble(lines);
    for (std::int32_t limit = 1; limit <= budgets; ++limit) {
      SCOPED_TRACE("budget " + std::to_string(limit));
      load(p);
      const std::string fast = run(limit, false);
      load(p);
      const std::string single = run(limit, true);
      EXPECT_EQ(fast, single);
    }
  }
};

// s := 0; for i := 1 to 4 do s := s + i, with locals of the body.
const std::vector<std::string> kLoop = {
    "LD_INT 0", "PPUSH", "PPUSH",
    "LD_ADDR_VAR 0 2", "PUSH", "DOUBLE", "LD_INT 1", "DEC", "ST_TO_ADDR", "LD_INT 4", "PUSH",
    "loop:", "FOR_TO", "IFFALSE @done",
    "LD_ADDR_VAR 0 1", "PUSH", "LD_VAR 0 1", "PUSH", "LD_VAR 0 2", "PLUS", "ST_TO_ADDR",
    "GO @loop",
    "done:", "POP", "POP", "LD_VAR 0 1", "END",
};

TEST_F(DecodedCode, EveryBudgetStopsAtTheSameInstruction) {
  expect_same(kLoop, 60);
}

TEST_F(DecodedCode, FunctionsListsAndGlobalsAgreeWithSingleSteps) {
  // g1 := f(5) where f(n) = if n < 2 then n else f(n - 1) + n; g2 := [g1] ^ [1,2];
  // for g3 in g2 do g4 := g4 + g3.
  expect_same({"LD_ADDR_GLOB 1", "PUSH", "LD_INT 5", "PPUSH", "CALL @f 0 1", "ST_TO_ADDR",
               "LD_ADDR_GLOB 2", "PUSH", "LD_GLOB 1", "PUSH", "EMPTY", "LIST", "PUSH",
               "LD_INT 1", "PUSH", "LD_INT 2", "PUSH", "EMPTY", "LIST", "LIST", "ADD", "ST_TO_ADDR",
               "LD_ADDR_GLOB 4", "PUSH", "LD_INT 0", "ST_TO_ADDR",
               "LD_ADDR_GLOB 3", "PUSH", "LD_GLOB 2", "PUSH",
               "each:", "FOR_IN", "IFFALSE @out",
               "LD_ADDR_GLOB 4", "PUSH", "LD_GLOB 4", "PUSH", "LD_GLOB 3", "PLUS", "ST_TO_ADDR", "GO @each",
               "out:", "POP", "POP", "LD_GLOB 2", "END",
               "f:", "LD_INT 0", "PPUSH",
               "LD_VAR 0 1", "PUSH", "LD_INT 2", "LESS", "IFFALSE @rec",
               "LD_ADDR_VAR 0 2", "PUSH", "LD_VAR 0 1", "ST_TO_ADDR", "GO @ret",
               "rec:", "LD_ADDR_VAR 0 2", "PUSH", "LD_VAR 0 1", "PUSH", "LD_INT 1", "MINUS", "PPUSH",
               "CALL @f 0 1", "PUSH", "LD_VAR 0 1", "PLUS", "ST_TO_ADDR",
               "ret:", "LD_VAR 0 2", "RET"},
              400);
}

TEST_F(DecodedCode, OtherKindsAndErrorsLeaveTheFastFormWithTheSameResult) {
  struct Case {
    const char* what;
    std::vector<std::string> code;
  };
  const Case cases[] = {
      {"a real operand", {"LD_ADDR_GLOB 1", "PUSH", "LD_REAL 1.5", "ST_TO_ADDR",
                          "LD_ADDR_GLOB 2", "PUSH", "LD_GLOB 1", "PUSH", "LD_INT 2", "MUL", "ST_TO_ADDR", "END"}},
      {"division by zero inside a fused expression",
       {"LD_ADDR_GLOB 1", "PUSH", "LD_GLOB 2", "PUSH", "LD_INT 0", "DIV", "ST_TO_ADDR", "END"}},
      {"strings compared and branched on",
       {"LD_STRING 'abc'", "PUSH", "LD_INT 3", "EQUAL", "IFFALSE @no", "LD_INT 7", "END", "no:", "LD_INT 8", "END"}},
      {"a variable outside its area", {"LD_ADDR_GLOB 99", "PUSH", "LD_GLOB 98", "PUSH", "LD_INT 1", "PLUS",
                                        "ST_TO_ADDR", "END"}},
      {"a loop variable that is a list",
       {"LD_ADDR_GLOB 1", "PUSH", "EMPTY", "ST_TO_ADDR", "LD_ADDR_GLOB 1", "PUSH", "LD_INT 2", "PUSH",
        "l:", "FOR_TO", "IFFALSE @e", "GO @l", "e:", "LD_GLOB 1", "END"}},
      {"a call's value added and stored",
       {"LD_ADDR_GLOB 1", "PUSH", "LD_INT 2", "PUSH", "LD_INT 3", "PPUSH", "CALL @g 0 1", "PLUS", "ST_TO_ADDR",
        "GO @e", "e:", "LD_GLOB 1", "END", "g:", "LD_VAR 0 1", "RET"}},
      {"a real added to a call's value and stored",
       {"LD_ADDR_GLOB 1", "PUSH", "LD_REAL 2.5", "PUSH", "LD_INT 3", "PPUSH", "CALL @g 0 1", "PLUS", "ST_TO_ADDR",
        "END", "g:", "LD_VAR 0 1", "RET"}},
      {"expression stack underflow", {"PLUS", "END"}},
      {"return without a call", {"RET", "END"}},
      {"a sum stored, then a return without a call",
       {"LD_ADDR_GLOB 1", "PUSH", "LD_INT 1", "PUSH", "LD_INT 2", "NEG", "PLUS", "ST_TO_ADDR", "LD_GLOB 1", "RET",
        "END"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_same(c.code, 30);
  }
}

// The shapes the compiler gives functions, calls and loops: locals made by
// one constant pushed several times, a call's argument computed after a
// kept value or a pushed address, and FOR loops whose body is one
// assignment (run inside the loop's own handler).
TEST_F(DecodedCode, CompiledFunctionsAndLoopsAgreeWithSingleSteps) {
  struct Case {
    const char* what;
    std::vector<std::string> code;
    std::int32_t budgets;
  };
  const Case cases[] = {
      {"recursion as compiled",
       {"LD_ADDR_GLOB 1", "PUSH", "LD_INT 6", "PPUSH", "CALL @fib 0 1", "ST_TO_ADDR", "LD_GLOB 1", "END",
        "fib:", "LD_INT 0", "PPUSH", "PPUSH",
        "LD_VAR 0 1", "PUSH", "LD_INT 2", "LESS", "IFFALSE @rec",
        "LD_ADDR_VAR 0 2", "PUSH", "LD_VAR 0 1", "ST_TO_ADDR", "GO @ret",
        "rec:", "LD_ADDR_VAR 0 2", "PUSH", "LD_VAR 0 1", "PUSH", "LD_INT 1", "MINUS", "PPUSH", "CALL @fib 0 1",
        "PUSH", "LD_VAR 0 1", "PUSH", "LD_INT 2", "MINUS", "PPUSH", "CALL @fib 0 1", "PLUS", "ST_TO_ADDR",
        "ret:", "LD_VAR 0 2", "RET"},
       500},
      {"a callee with more locals than one entry makes, a call's value stored and returned",
       {"LD_ADDR_GLOB 1", "PUSH", "LD_INT 3", "PPUSH", "CALL @f 0 1", "ST_TO_ADDR", "LD_GLOB 1", "END",
        "f:", "LD_INT 7", "PPUSH", "PPUSH", "PPUSH", "PPUSH", "PPUSH", "PPUSH", "PPUSH", "PPUSH", "PPUSH", "PPUSH",
        "LD_ADDR_VAR 0 2", "PUSH", "LD_VAR 0 1", "PUSH", "LD_VAR 0 9", "MUL", "ST_TO_ADDR",
        "LD_ADDR_VAR 0 3", "PUSH", "LD_VAR 0 2", "PPUSH", "CALL @g 0 1", "ST_TO_ADDR", "GO @ret",
        "ret:", "LD_VAR 0 3", "RET",
        "g:", "LD_INT 0", "PPUSH", "LD_ADDR_VAR 0 2", "PUSH", "LD_VAR 0 1", "PUSH", "LD_INT 1", "PLUS",
        "ST_TO_ADDR", "LD_VAR 0 2", "RET"},
       80},
      {"a one-assignment callee run in place, down to a division by zero",
       {"LD_ADDR_GLOB 2", "PUSH", "LD_INT 12", "ST_TO_ADDR",
        "LD_ADDR_GLOB 3", "PUSH", "LD_INT 3", "ST_TO_ADDR", "LD_ADDR_GLOB 3", "PUSH", "LD_INT 0", "PUSH",
        "loop:", "FOR_DOWNTO", "IFFALSE @done",
        "LD_ADDR_GLOB 1", "PUSH", "LD_GLOB 3", "PPUSH", "CALL @g 0 1", "ST_TO_ADDR", "GO @loop",
        "done:", "POP", "POP", "LD_GLOB 1", "END",
        "g:", "LD_INT 0", "PPUSH", "LD_ADDR_VAR 0 2", "PUSH", "LD_GLOB 2", "PUSH", "LD_VAR 0 1", "DIV",
        "ST_TO_ADDR", "LD_VAR 0 2", "RET"},
       120},
      {"for to with a one-assignment body",
       {"LD_INT 0", "PPUSH", "PPUSH", "PPUSH",
        "LD_ADDR_VAR 0 2", "PUSH", "DOUBLE", "LD_INT 1", "DEC", "ST_TO_ADDR", "LD_INT 9", "PUSH",
        "loop:", "FOR_TO", "IFFALSE @done",
        "LD_ADDR_VAR 0 1", "PUSH", "LD_VAR 0 1", "PUSH", "LD_VAR 0 2", "PLUS", "ST_TO_ADDR", "GO @loop",
        "done:", "POP", "POP", "LD_VAR 0 1", "END"},
       120},
      {"for downto reaching a division by zero",
       {"LD_INT 100", "PPUSH", "PPUSH",
        "LD_ADDR_VAR 0 2", "PUSH", "LD_INT 4", "ST_TO_ADDR", "LD_ADDR_VAR 0 2", "PUSH", "LD_INT -2", "PUSH",
        "loop:", "FOR_DOWNTO", "IFFALSE @done",
        "LD_ADDR_VAR 0 1", "PUSH", "LD_VAR 0 1", "PUSH", "LD_VAR 0 2", "DIV", "ST_TO_ADDR", "GO @loop",
        "done:", "POP", "POP", "LD_VAR 0 1", "END"},
       90},
      {"a body that writes the loop variable",
       {"LD_INT 0", "PPUSH",
        "LD_ADDR_VAR 0 1", "PUSH", "LD_INT 0", "ST_TO_ADDR", "LD_ADDR_VAR 0 1", "PUSH", "LD_INT 20", "PUSH",
        "loop:", "FOR_TO", "IFFALSE @done",
        "LD_ADDR_VAR 0 1", "PUSH", "LD_VAR 0 1", "PUSH", "LD_INT 3", "MUL", "ST_TO_ADDR", "GO @loop",
        "done:", "POP", "POP", "LD_VAR 0 1", "END"},
       80},
      {"for in over integers, then a string",
       {"LD_INT 0", "PPUSH", "PPUSH",
        "LD_ADDR_GLOB 1", "PUSH", "LD_INT 1", "PUSH", "LD_INT 2", "PUSH", "LD_STRING 'x'", "PUSH", "LD_INT 4",
        "PUSH", "EMPTY", "LIST", "LIST", "LIST", "LIST", "ST_TO_ADDR",
        "LD_ADDR_VAR 0 2", "PUSH", "LD_GLOB 1", "PUSH",
        "each:", "FOR_IN", "IFFALSE @out",
        "LD_ADDR_VAR 0 1", "PUSH", "LD_VAR 0 1", "PUSH", "LD_VAR 0 2", "PLUS", "ST_TO_ADDR", "GO @each",
        "out:", "POP", "POP", "LD_VAR 0 1", "END"},
       80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_same(c.code, c.budgets);
  }
}

// l := [x] ^ l and its relatives, as the compiler emits them: the new node
// shares the old chain, the accumulator keeps a share of the stored list,
// and elements or lists of other kinds leave the fused form.
TEST_F(DecodedCode, PrependingToAListAgreesWithSingleSteps) {
  struct Case {
    const char* what;
    std::vector<std::string> code;
  };
  const auto prepend = [](const char* dest, const char* x, const char* y) {
    return std::vector<std::string>{std::string("LD_ADDR_GLOB ") + dest, "PUSH", x, "PUSH", "EMPTY", "LIST", "PUSH",
                                    std::string("LD_GLOB ") + y, "ADD", "ST_TO_ADDR"};
  };
  const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<std::string> make_list = {"LD_ADDR_GLOB 1", "PUSH", "EMPTY", "ST_TO_ADDR"};
  const std::vector<std::string> loop = {
      "LD_ADDR_GLOB 3", "PUSH", "DOUBLE", "LD_INT 1", "DEC", "ST_TO_ADDR", "LD_INT 5", "PUSH",
      "loop:", "FOR_TO", "IFFALSE @done",
      "LD_ADDR_GLOB 1", "PUSH", "LD_GLOB 3", "PUSH", "EMPTY", "LIST", "PUSH", "LD_GLOB 1", "ADD", "ST_TO_ADDR",
      "GO @loop",
      "done:", "POP", "POP", "LD_GLOB 1", "END"};
  const Case cases[] = {
      {"a loop prepending its counter", join(make_list, loop)},
      {"a constant before the same list, twice",
       join(join(join(make_list, prepend("1", "LD_INT 7", "1")), prepend("1", "LD_INT 8", "1")), {"END"})},
      {"a list kept in another variable shares its nodes",
       join(join(join(make_list, prepend("1", "LD_INT 7", "1")), prepend("2", "LD_INT 8", "1")), {"END"})},
      {"a real element", join(join({"LD_ADDR_GLOB 1", "PUSH", "EMPTY", "ST_TO_ADDR", "LD_ADDR_GLOB 3", "PUSH",
                                    "LD_REAL 2.5", "ST_TO_ADDR"},
                                   prepend("1", "LD_GLOB 3", "1")),
                              {"END"})},
      {"a list element", join(join(join(make_list, prepend("1", "LD_INT 3", "1")), prepend("2", "LD_GLOB 1", "1")),
                              {"END"})},
      {"a string element", join(join({"LD_ADDR_GLOB 1", "PUSH", "EMPTY", "ST_TO_ADDR", "LD_ADDR_GLOB 3", "PUSH",
                                      "LD_STRING 'ab'", "ST_TO_ADDR"},
                                     prepend("1", "LD_GLOB 3", "1")),
                                {"END"})},
      {"before a void variable", join(prepend("1", "LD_INT 4", "2"), {"END"})},
      {"before an integer", join(join({"LD_ADDR_GLOB 2", "PUSH", "LD_INT 6", "ST_TO_ADDR"},
                                      prepend("1", "LD_INT 4", "2")),
                                 {"END"})},
      {"into a variable outside its area", join(join(make_list, prepend("99", "LD_INT 4", "1")), {"END"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_same(c.code, 80);
  }
}

// s := s & x and l := l ^ [x] as the compiler emits them, in a loop and
// alone: the target grows in place, the accumulator holds the result
// wherever it is read, and targets of other kinds leave the fused form.
TEST_F(DecodedCode, GrowingATargetInPlaceAgreesWithSingleSteps) {
  struct Case {
    const char* what;
    std::vector<std::string> code;
  };
  const auto concat = [](const char* x) {
    return std::vector<std::string>{"LD_ADDR_GLOB 1", "PUSH", "LD_GLOB 1", "PUSH", x, "STR", "ST_TO_ADDR"};
  };
  const auto append = [](const char* x) {
    return std::vector<std::string>{"LD_ADDR_GLOB 1", "PUSH", "LD_GLOB 1", "PUSH", x, "PUSH", "EMPTY", "LIST",
                                    "ADD", "ST_TO_ADDR"};
  };
  const auto loop = [](const std::vector<std::string>& body) {
    std::vector<std::string> c = {"LD_ADDR_GLOB 3", "PUSH", "DOUBLE", "LD_INT 1", "DEC", "ST_TO_ADDR", "LD_INT 4",
                                  "PUSH", "loop:", "FOR_TO", "IFFALSE @done"};
    c.insert(c.end(), body.begin(), body.end());
    c.insert(c.end(), {"GO @loop", "done:", "POP", "POP", "LD_GLOB 1", "END"});
    return c;
  };
  const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<std::string> text = {"LD_ADDR_GLOB 1", "PUSH", "LD_STRING 'ab'", "ST_TO_ADDR"};
  const std::vector<std::string> list = {"LD_ADDR_GLOB 1", "PUSH", "EMPTY", "ST_TO_ADDR"};
  const std::vector<std::string> kept = {"LD_ADDR_GLOB 2", "PUSH", "LD_GLOB 1", "ST_TO_ADDR"};
  const Case cases[] = {
      {"a string growing by its counter", join(text, loop(concat("LD_GLOB 3")))},
      {"a string growing by itself, a constant and a list",
       join(join(join(join(text, concat("LD_GLOB 1")), concat("LD_INT -7")), list), {"END"})},
      {"a string kept in another variable, then grown, the accumulator read",
       join(join(text, kept), join(concat("LD_GLOB 2"), {"END"}))},
      {"an integer target", join({"LD_ADDR_GLOB 1", "PUSH", "LD_INT 5", "ST_TO_ADDR"}, join(concat("LD_INT 6"), {"END"}))},
      {"a list growing by its counter", join(list, loop(append("LD_GLOB 3")))},
      {"a list kept in another variable while it grows", join(join(list, append("LD_INT 1")), join(kept, loop(append("LD_GLOB 2"))))},
      {"a list growing by itself", join(join(list, append("LD_INT 1")), join(append("LD_GLOB 1"), {"END"}))},
      {"a void target", join(append("LD_INT 2"), {"END"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_same(c.code, 80);
  }
}

// Every operator in each form that fixes it when decoding: x op y on a
// local and a constant (then IFFALSE, IFTRUE or nothing), after a kept
// accumulator or a pushed address, as a call's argument, on the
// accumulator, on a popped value (stored or not), and assigned (then
// returned or not); with a divisor of zero, a negative operand and one that
// is no integer.
TEST_F(DecodedCode, EachOperatorInEachFormAgreesWithSingleSteps) {
  const char* const ops[] = {"PLUS",      "MINUS",   "MUL",          "DIV",      "MOD", "EQUAL", "LESS",
                             "LESSEQUAL", "GREATER", "GREATEREQUAL", "NONEQUAL", "AND", "OR",    "XOR"};
  const char* const xs[] = {"LD_INT 7", "LD_INT -3", "LD_STRING 'ab'"};
  const char* const ys[] = {"LD_INT 3", "LD_INT 0"};
  for (const char* op : ops) {
    for (const char* x : xs) {
      for (const char* y : ys) {
        SCOPED_TRACE(std::string(op) + " on " + x + ", " + y);
        const std::string o = op;
        // Local 1 and global 1 hold x.
        expect_same({"LD_ADDR_GLOB 1", "PUSH", x, "ST_TO_ADDR", x, "PPUSH",
                     "LD_VAR 0 1", "PUSH", y, o, "IFFALSE @a", "LD_INT 1", "a:",
                     "LD_VAR 0 1", "PUSH", y, o, "IFTRUE @b", "LD_INT 2", "b:",
                     "LD_GLOB 1", "NOP", "PUSH", y, o, "IFFALSE @c", "LD_INT 3", "c:",
                     "LD_INT 2", "NEG", "PUSH", "LD_GLOB 1", "PUSH", y, o, "IFTRUE @d", "d:", "PLUS",
                     "LD_ADDR_GLOB 2", "PUSH", "LD_VAR 0 1", "PUSH", y, o, "PPUSH", "CALL @f 0 1",
                     "PUSH", "LD_VAR 0 1", "PUSH", y, o, "PPUSH", "CALL @f 0 1", "PLUS", "ST_TO_ADDR",
                     "LD_VAR 0 1", "PUSH", y, o, "PPUSH", "CALL @f 0 1",
                     "LD_ADDR_GLOB 3", "PUSH", "LD_GLOB 1", "PUSH", y, "NEG", o, "ST_TO_ADDR", "GO @e", "e:",
                     "LD_GLOB 1", "NOP", "PUSH", y, "NEG", o,
                     "LD_ADDR_GLOB 4", "PUSH", y, "PUSH", "LD_VAR 0 1", o, "ST_TO_ADDR", "END",
                     "f:", "LD_INT 0", "PPUSH",
                     "LD_ADDR_VAR 0 2", "PUSH", "LD_VAR 0 1", "PUSH", y, o, "ST_TO_ADDR", "LD_VAR 0 2", "RET"},
                    130);
      }
    }
  }
}

TEST_F(DecodedCode, AJumpIntoAFusedSequenceRunsFromThere) {
  // The GO lands on the PUSH in the middle of "LD_INT 5; PUSH; LD_INT 2; PLUS".
  load(assemble({"LD_INT 40", "GO @mid", "LD_INT 5", "mid:", "PUSH", "LD_INT 2", "PLUS", "END"}));
  EXPECT_EQ(run(100, false).substr(0, 2), "42");
}

TEST_F(DecodedCode, ChangedCodeIsDecodedAgain) {
  load(assemble({"LD_INT 1", "PUSH", "LD_INT 2", "PLUS", "END"}));
  EXPECT_EQ(run(100, false).substr(0, 1), "3");
  prg[std::size_t(4)] = 5;  // the second constant, same code length
  EXPECT_EQ(run(100, false).substr(0, 1), "6");
}

}  // namespace
