// The parser and the compile steps on source text: the code written for the
// language's constructs, and every compile error text with its source and
// line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "script/velm_events.h"
#include "script/velmcodefile.h"
#include "script/velmdatstr.h"
#include "script/velmdriver.h"
#include "script/velmidents.h"
#include "script/velmlex.h"
#include "testing/velm_rig.h"

namespace {

using namespace script;

// Compiles and links the modules (each "+name"); the error text, or "".
std::string build(const std::vector<std::pair<std::string, std::string>>& modules) {
  // Compiler and linker leave their results in globals such as prg, addrp, triggers and
  // startingblock, which the tests read after build returns, so every build starts from a reset
  // machine. An empty result means that all modules compiled and linked. After an error the
  // globals hold only partial results, so callers check the returned text before they look at the
  // code.
  zarn_testing::reset_velm_machine();
  std::vector<std::string> list;
  for (const auto& m : modules) list.push_back("+" + m.first);
  InitCompiler();
  set_source_names(list, {});
  try {
    for (std::size_t j = 0; j < modules.size(); ++j) {
      // The number is the module's position in the list given to set_source_names, so it has to be
      // set from the same index before each compile_text.
      module_number = std::int32_t(j);
      compile_text(modules[j].second, modules[j].first);
    }
    // Linking waits until every module is compiled, because a module may use a name that a later
    // one exports: A can assign x although B, compiled after it, holds "export x;". An error
    // thrown in the loop skips both CloseCompiler and link.
    CloseCompiler();
    link();
  } catch (const VelmCompileError& e) {
    // Reached by a throw from the compile loop as well as from link, so CloseLinker runs exactly
    // once whether the build fails or succeeds.
    CloseLinker();
    return e.message();
  }
  CloseLinker();
  take_variable_counts();
  return "";
}

// The fixed module name is why the expected texts in single-source tests say "Mission" and why the
// module's own names appear as "$Mission:x".
std::string build(const std::string& source) { return build({{"Mission", source}}); }

// The code from position `from` as "NAME operands" lines (reserved and
// padding words left out).
std::vector<std::string> listing(std::int32_t from = 0, std::int32_t to = -1) {
  std::vector<std::string> out;
  // A negative end stands for addrp, the end of the code written so far, so listing() with no
  // arguments covers the whole program.
  if (to < 0) to = addrp;
  for (std::int32_t a = from; a < to;) {
    const std::int32_t op = prg[std::size_t(a)];
    // A word that is no known opcode is listed as it stands and stepped over singly. instrparam
    // and instrstrings are indexed by the opcode, so they may not be read for such a word.
    if (op < 1 || op > kOpcodeCount) {
      out.push_back("WORD " + std::to_string(op));
      ++a;
      continue;
    }
    const char kind = instrparam[op];
    std::string s = instrstrings[op];
    // The kind letter tells how many operands are worth showing, while operand_words gives how
    // many words the instruction really takes; only the latter may move the position. LD_LOC 1,
    // for example, prints one operand but fills four words: in the "while" case it starts at 2 and
    // the IFFALSE behind it starts at 6.
    const std::int32_t shown = kind == 'i' || kind == 's' || kind == '#' ? 1 : kind == '$' ? 2 : kind == '%' ? 3 : 0;
    for (std::int32_t k = 1; k <= shown; ++k) s += " " + std::to_string(prg[std::size_t(a + k)]);
    out.push_back(s);
    a += 1 + operand_words(kind);
  }
  return out;
}

using Lines = std::vector<std::string>;

// One source with the instructions expected between the leading GO and the closing END. The field
// what is printed with a failed check, to tell which row broke.
struct GoldenCase {
  const char* what;
  const char* source;
  Lines code;  // the starting block's command
};

// Sources declare a module variable x (slot 1) and others; the starting
// block is "GO <next>" then the command then END.
TEST(VelmSyntax, WritesTheCodeOfEachConstruct) {
  // Jump targets are absolute word positions in prg, so a change to an instruction's size or to
  // the code before a jump shifts them. In "for to" the command starts at 2: LD_ADDR_LOC takes 2
  // to 5, PUSH 6, DOUBLE 7, LD_INT 8 and 9, DEC 10, ST_TO_ADDR 11, LD_INT 12 and 13, PUSH 14, and
  // FOR_TO stands at 15. IFFALSE 20 leaves to the first POP and GO 15 repeats the test. The loop
  // keeps two values on the stack, so each way out has to pop both; exit from two nested loops
  // pops four.
  const std::vector<GoldenCase> cases = {
      {"assignment with priorities", "var x; starting x := 1 + 2 * 3;",
       {"LD_ADDR_LOC 1", "PUSH", "LD_INT 1", "PUSH", "LD_INT 2", "PUSH", "LD_INT 3", "MUL", "PLUS", "ST_TO_ADDR"}},
      {"list literal", "var x; starting x := [1, 2, 3];",
       {"LD_ADDR_LOC 1", "PUSH", "LD_INT 1", "PUSH", "LD_INT 2", "PUSH", "LD_INT 3", "PUSH", "EMPTY", "LIST", "LIST",
        "LIST", "ST_TO_ADDR"}},
      {"one-element list with a trailing comma; empty list", "var x; starting x := [1,] ^ [];",
       {"LD_ADDR_LOC 1", "PUSH", "LD_INT 1", "PUSH", "EMPTY", "LIST", "PUSH", "EMPTY", "ADD", "ST_TO_ADDR"}},
      {"comparison binds tighter than and", "var x, a, b, c; starting x := a < b and c;",
       {"LD_ADDR_LOC 1", "PUSH", "LD_LOC 2", "PUSH", "LD_LOC 3", "LESS", "PUSH", "LD_LOC 4", "AND", "ST_TO_ADDR"}},
      {"& binds tighter than +", "var x, s; starting x := s & 1 + 2;",
       {"LD_ADDR_LOC 1", "PUSH", "LD_LOC 2", "PUSH", "LD_INT 1", "STR", "PUSH", "LD_INT 2", "PLUS", "ST_TO_ADDR"}},
      {"prefix minus binds tightest", "var x, a, b; starting x := -a * b;",
       {"LD_ADDR_LOC 1", "PUSH", "LD_LOC 2", "NEG", "PUSH", "LD_LOC 3", "MUL", "ST_TO_ADDR"}},
      {"not over a comparison", "var x, a, b; starting x := not a = b;",
       {"LD_ADDR_LOC 1", "PUSH", "LD_LOC 2", "PUSH", "LD_LOC 3", "EQUAL", "NOT", "ST_TO_ADDR"}},
      {"double index", "var x, a; starting x := a[1][2];",
       {"LD_ADDR_LOC 1", "PUSH", "LD_LOC 2", "PUSH", "LD_INT 1", "ARRAY", "PUSH", "LD_INT 2", "ARRAY", "ST_TO_ADDR"}},
      {"if then else", "var x; starting if x then x := 1 else x := 2;",
       {"LD_LOC 1", "IFFALSE 18", "LD_ADDR_LOC 1", "PUSH", "LD_INT 1", "ST_TO_ADDR", "GO 26", "LD_ADDR_LOC 1", "PUSH",
        "LD_INT 2", "ST_TO_ADDR"}},
      {"while with break and continue", "var x; starting while x do begin break; continue end;",
       {"LD_LOC 1", "IFFALSE 14", "GO 14", "GO 2", "GO 2"}},
      {"repeat until", "var x; starting repeat x := 1 until x;",
       {"LD_ADDR_LOC 1", "PUSH", "LD_INT 1", "ST_TO_ADDR", "LD_LOC 1", "IFFALSE 2"}},
      {"for to", "var x; starting for x := 1 to 3 do ;",
       {"LD_ADDR_LOC 1", "PUSH", "DOUBLE", "LD_INT 1", "DEC", "ST_TO_ADDR", "LD_INT 3", "PUSH", "FOR_TO", "IFFALSE 20",
        "GO 15", "POP", "POP"}},
      {"for downto", "var x; starting for x = 3 downto 1 do ;",
       {"LD_ADDR_LOC 1", "PUSH", "DOUBLE", "LD_INT 3", "INC", "ST_TO_ADDR", "LD_INT 1", "PUSH", "FOR_DOWNTO",
        "IFFALSE 20", "GO 15", "POP", "POP"}},
      {"for in", "var x; starting for x in [] do ;",
       {"LD_ADDR_LOC 1", "PUSH", "EMPTY", "PUSH", "FOR_IN", "IFFALSE 14", "GO 9", "POP", "POP"}},
      {"exit inside two for loops pops both", "var x; starting for x in [] do for x in [] do exit;",
       {"LD_ADDR_LOC 1", "PUSH", "EMPTY", "PUSH", "FOR_IN", "IFFALSE 34", "LD_ADDR_LOC 1", "PUSH", "EMPTY", "PUSH",
        "FOR_IN", "IFFALSE 30", "POP", "POP", "POP", "POP", "GO 36", "GO 19", "POP", "POP", "GO 9", "POP", "POP"}},
      {"case with interval and else", "var x; starting case x of 1..3: x := 0; else x := 1; end;",
       {"LD_LOC 1", "PUSH", "LD_INT 1", "DOUBLE", "GREATEREQUAL", "IFFALSE 19", "LD_INT 3", "DOUBLE", "LESSEQUAL",
        "IFTRUE 21", "GO 32", "POP", "LD_ADDR_LOC 1", "PUSH", "LD_INT 0", "ST_TO_ADDR", "GO 41", "POP",
        "LD_ADDR_LOC 1", "PUSH", "LD_INT 1", "ST_TO_ADDR"}},
      {"case without a match pops the selector", "var x; starting case x of 1, 2: ; end;",
       {"LD_LOC 1", "PUSH", "LD_INT 1", "DOUBLE", "EQUAL", "IFTRUE 21", "LD_INT 2", "DOUBLE", "EQUAL", "IFTRUE 21",
        "GO 24", "POP", "GO 25", "POP"}},
      {"trigger switches and marks", "starting begin enable; disable(3); mark 2; sync; async end;",
       {"ENABLE", "LD_INT 3", "DISABLE_MARKED", "LD_INT 2", "MARK", "SYNC", "ASYNC"}},
      {"empty commands", "starting begin ; ; end;", {}},
  };
  for (const GoldenCase& c : cases) {
    ASSERT_EQ(build(c.source), "") << c.what;
    const Lines all = listing();
    // The slice below drops the first and the last line, so both must exist. The empty command
    // gives exactly these two and therefore compares equal to an empty list.
    ASSERT_GE(all.size(), 2u) << c.what;
    // The GO at position 0 fills words 0 and 1 and jumps to 2, just behind itself, as nothing
    // stands between the block's entry and its command.
    EXPECT_EQ(all.front(), "GO 2") << c.what;
    EXPECT_EQ(all.back(), "END") << c.what;
    EXPECT_EQ(Lines(all.begin() + 1, all.end() - 1), c.code) << c.what;
    ASSERT_NE(startingblock, nullptr);
    // The block's start is the position of its leading GO, not of the first command at 2.
    EXPECT_EQ(startingblock->start, 0) << c.what;
  }
}

TEST(VelmSyntax, ByReferenceArgumentOfATaskVariableIsItsAddress) {
  // The parameter b is slot 1 of f and the result is slot 2, which the opening LD_INT 0 and PPUSH
  // create. Since b is declared var, the assignment takes LD_VAR 0 1, the address passed in, as
  // its target where a plain variable would need LD_ADDR_VAR.
  ASSERT_EQ(build("function f(var b); begin b := 1 end;\n"
                  "every 1 do var a; f(a);"),
            "");
  // f: entry at 0: the parameter's stored address as target.
  const Lines code = listing();
  const Lines f = {"LD_INT 0", "PPUSH", "LD_VAR 0 1", "PUSH", "LD_INT 1", "ST_TO_ADDR", "LD_VAR 0 2", "RET"};
  EXPECT_EQ(Lines(code.begin(), code.begin() + 8), f);
  // The task makes room for a with LD_INT 0 and PPUSH, passes its address with LD_ADDR_VAR, and
  // drops the slot again with PPOPN 1. The first operand of CALL is the entry of f, position 0,
  // and the last one is the number of arguments.
  const Lines task = {"GO 18", "DISABLE", "LD_INT 0", "PPUSH", "LD_ADDR_VAR 0 1", "PPUSH", "CALL 0 0 1", "PPOPN 1", "END"};
  EXPECT_EQ(Lines(code.begin() + 8, code.end()), task);
  ASSERT_NE(triggers, nullptr);
  // The code of f fills words 0 to 15: 2 + 1 + 4 + 1 + 2 + 1 + 4 + 1 = 16, so the task's GO stands
  // at 16 and leads to 18.
  EXPECT_EQ(triggers->start, 16);
}

TEST(VelmSyntax, NestedFunctionReachesTheTaskVariableOneLevelOut) {
  // The body of g is written inside the task, behind its GO, so the GO has to jump over it: g
  // fills words 2 to 23 and the task goes on with DISABLE at 24. Within g the first operand 1
  // reaches v one level out, while 0 names its own result slot. The call goes to 2, the entry of
  // g.
  ASSERT_EQ(build("every 1 do var v; function g; begin v := v + 1 end; g;"), "");
  const Lines code = listing();
  const Lines expected = {"GO 24",    "LD_INT 0", "PPUSH",      "LD_ADDR_VAR 1 1", "PUSH",    "LD_VAR 1 1",
                          "PUSH",     "LD_INT 1", "PLUS",       "ST_TO_ADDR",      "LD_VAR 0 1", "RET",
                          "DISABLE",  "LD_INT 0", "PPUSH",      "CALL 2 1 0",      "PPOPN 1", "END"};
  EXPECT_EQ(code, expected);
}

TEST(VelmSyntax, TaskClausesSetPeriodOffsetAndMark) {
  // The expected trigger record of a task. A periode of 0 marks a row whose source must fail to
  // compile, so a row cannot ask for a task that is accepted with period 0.
  struct Case {
    const char* source;
    std::int32_t periode, offset, mark;
  };
  const std::vector<Case> cases = {
      {"var x; every 10 + 3 trigger x > 0 marked 2 do ;", 10, 3, 2},
      {"every 0$5 do ;", 175, 0, 0},
      {"every sel_hired do ;", -1, 0, 0},
      {"do ;", 1, 0, 0},
      {"marked 4 do ;", 0, 0, 0},  // refused: see the error table
  };
  for (const Case& c : cases) {
    const std::string e = build(c.source);
    // Refused rows only need some error text here; there is no trigger record to look at, so the
    // rest of the loop is skipped.
    if (c.periode == 0) {
      EXPECT_NE(e, "") << c.source;
      continue;
    }
    ASSERT_EQ(e, "") << c.source;
    ASSERT_NE(triggers, nullptr);
    EXPECT_EQ(triggers->periode, c.periode) << c.source;
    EXPECT_EQ(triggers->offset, c.offset) << c.source;
    EXPECT_EQ(triggers->mark, c.mark) << c.source;
    // Every source in the table stands on one line, so the recorded line is 1 for each accepted
    // row.
    EXPECT_EQ(triggers->linenum, 1);
  }
}

TEST(VelmSyntax, FunctionParametersWithATrailingComma) {
  ASSERT_EQ(build("function f(a, var b,); begin end;"), "");
  // Functions of a module are entered under "$" plus the module name and a colon, so looking for
  // plain "f" would miss. The comma after the last parameter must not count as a third one, and
  // paramtypes is indexed from 1, with true for a var parameter.
  const tident* f = find_ident(local_range->idents, "$Mission:f");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->arity, 2);
  EXPECT_FALSE(f->paramtypes[1]);
  EXPECT_TRUE(f->paramtypes[2]);
}

// An event with the given number of parameters.
std::string event_with(std::int32_t params) {
  // The event table is indexed from 1. The first event with the wanted count is taken, so the
  // tests need not name one; with no such event the result is "", which a caller has to rule out
  // before it builds a source from it.
  for (std::int32_t e = 1; e <= velm_event_count; ++e)
    if (sevent_params[e] == params) return sevent_names[e];
  return "";
}

TEST(VelmSyntax, EventHandlerParametersAreItsFirstVariables) {
  const std::string e2 = event_with(2);
  ASSERT_NE(e2, "");
  // The event's parameters take slots 1 and 2 and the local c takes slot 3. That is why b is read
  // with LD_VAR 0 2, why only one value is pushed at entry, and why PPOPN 3 removes parameters and
  // local together. Unlike the "every" tasks above, the handler's code has no DISABLE.
  ASSERT_EQ(build("var x; on " + e2 + "(a, b) marked 5 do var c; x := b;"), "");
  // is_velm_event hands the event's number back through its second argument; the lambda lets n
  // stay const. The same number indexes event_triggers.
  const std::int32_t n = [&] {
    std::int32_t k = 0;
    is_velm_event(e2, k);
    return k;
  }();
  ASSERT_NE(event_triggers[n], nullptr);
  EXPECT_EQ(event_triggers[n]->mark, 5);
  const Lines code = listing();
  const Lines expected = {"GO 2", "LD_INT 0", "PPUSH", "LD_ADDR_LOC 1", "PUSH", "LD_VAR 0 2", "ST_TO_ADDR", "PPOPN 3", "END"};
  EXPECT_EQ(code, expected);
}

struct ErrorCase {
  const char* source;
  const char* message;
};

TEST(VelmSyntax, CompileErrorsNameTheModuleAndLine) {
  const std::string e2 = event_with(2);
  const std::string e1 = event_with(1);
  const std::vector<ErrorCase> cases = {
      {"var x, a, b; starting x := a = not b;", "Compiling error at Mission line 1: Expression expected!"},
      {"var a; starting begin a[1] := 5 end;",
       "Compiling error at Mission line 1: 'end' or command expected but '[' found!"},
      {"var x; starting case x of 1: x := 1 end;", "Compiling error at Mission line 1: ';' expected but 'end' found!"},
      {"starting case 1 of else ; else ; end;",
       "Compiling error at Mission line 1: 'else' used twice in case command!"},
      {"every -1 do ;", "Compiling error at Mission line 1: integer constant expected after EVERY!"},
      {"var x; every 1 + x do ;", "Compiling error at Mission line 1: integer constant expected in offset after EVERY!"},
      {"every 1 marked x do ;", "Compiling error at Mission line 1: integer constant expected after MARKED!"},
      {"var x; trigger x every 10 do ;", "Compiling error at Mission line 1: 'do' or command expected but 'every' found!"},
      {"marked 4 do ;", "Compiling error at Mission line 1: definition or trigger expected but 'marked' found!"},
      {"starting ;\nstarting ;", "Compiling error at Mission line 2: 'starting' block redefined!"},
      {"final ; final ;", "Compiling error at Mission line 1: 'final' block redefined!"},
      {"global x;", "Compiling error at Mission line 1: 'global' definition in mission module!"},
      {"starting export x; ;", "Compiling error at Mission line 1: 'export' definition inside program block!"},
      {"starting global x; ;", "Compiling error at Mission line 1: 'global' definition inside program block!"},
      {"x := 1;", "Compiling error at Mission line 1: definition or trigger expected but 'x' found!"},
      {"starting break;", "Compiling error at Mission line 1: command 'break' outside of loop!"},
      {"starting continue;", "Compiling error at Mission line 1: command 'continue' outside of loop!"},
      {"var x;\n\nvar x;", "Compiling error at Mission line 3: identifier redefined '$Mission:x'!"},
      {"function f(a, a); begin end;", "Compiling error at Mission line 1: identifier redefined 'a'!"},
      {"starting for 1 do ;", "Compiling error at Mission line 1: 'identifier' expected but '1' found!"},
      {"var x; starting for x 5 do ;", "Compiling error at Mission line 1: 'in', '=' or ':=' expected but '5' found!"},
      {"var x; starting for x := 1 until 2 do ;",
       "Compiling error at Mission line 1: 'to' or 'downto' expected but 'until' found!"},
      {"var x; starting repeat x := 1 end;", "Compiling error at Mission line 1: 'until' or command expected but 'end' found!"},
      {"function f; x;", "Compiling error at Mission line 1: 'begin' or definition expected but 'x' found!"},
      {"starting begin", "Compiling error at Mission line 1: 'end' or command expected but 'end_of_file' found!"},
      {"var x; starting x := [1 2];", "Compiling error at Mission line 1: ',' or ']' expected but '2' found!"},
      {"var x; starting x := (1;", "Compiling error at Mission line 1: ')' expected but ';' found!"},
      {"function f(a); begin end; starting f(1 2);",
       "Compiling error at Mission line 1: ')' or ',' expected but '2' found!"},
      {"on 5 do ;", "Compiling error at Mission line 1: 'kq_event' expected but '5' found!"},
      {"starting if 1 x := 2;", "Compiling error at Mission line 1: 'then' expected but 'x' found!"},
      {"var x; starting while x x := 2;", "Compiling error at Mission line 1: 'do' expected but 'x' found!"},
      {"starting ;\nevery 1 do\n  begin\n    ;\n    x :=\n  end;",
       "Compiling error at Mission line 6: Expression expected!"},
  };
  // Comparing the whole text also proves that each source stops at its first error, since build
  // returns the message of a single throw.
  for (const ErrorCase& c : cases) EXPECT_EQ(build(c.source), c.message) << c.source;
  // The event name's table entries.
  EXPECT_EQ(build("on " + e2 + "(a) do ;"), "Compiling error at Mission line 1: ',' expected but ')' found!");
  EXPECT_EQ(build("on " + e1 + "(a) do ;\non " + e1 + "(b) do ;"),
            "Compiling error at Mission line 2: Event '" + e1 + "' redeclared!");
}

TEST(VelmSyntax, LinkErrorsNameTheModuleAndLineOfTheUse) {
  // These sources all pass the compile step, as names are resolved only when linking. The message
  // therefore has to carry the module and line kept from the place of use: in the first row x is
  // known only inside A, and the use stands on the second line of B. A var parameter needs
  // something with an address, which rules out both a + 1 and the function g.
  const std::vector<std::pair<std::vector<std::pair<std::string, std::string>>, std::string>> cases = {
      {{{"A", "var x;"}, {"B", "starting\n x := 1;"}}, "Linking error at B line 2: undefined identifier 'x'!"},
      {{{"A", "var f; starting f(1);"}}, "Linking error at A line 1: variable 'f' used as a function!"},
      {{{"A", "function f; begin end; starting f := 1;"}}, "Linking error at A line 1: function 'f' used as left value!"},
      {{{"A", "function f(var b); begin end; var a; starting f(a + 1);"}},
       "Linking error at A line 1: type of function 'f' don't match!"},
      {{{"A", "function f(b); begin end; var a; starting a := f;"}},
       "Linking error at A line 1: function 'f' type don't match!"},
      {{{"A", "function f(var b); begin end; function g; begin end; starting f(g);"}},
       "Linking error at A line 1: function 'g' used as var parameter!"},
  };
  for (const auto& c : cases) EXPECT_EQ(build(c.first), c.second) << c.second;
  // Exported names are seen by every module, whichever compiles first.
  EXPECT_EQ(build({{"A", "starting x := 1;"}, {"B", "export x;"}}), "");
}

TEST(VelmSyntax, CompiledProgramPassesTheCodeFileChecks) {
  ASSERT_EQ(build("var x, l;\n"
                  "function fact(n); begin if n <= 1 then result := 1 else result := n * fact(n - 1) end;\n"
                  "starting begin for x := 1 to 3 do case x of 1: continue; 2..3: break; else exit; end;\n"
                  "  for x in [1, 2] do repeat x := x + 1 until x > 5; l := fact(4) end;\n"
                  "every 5 + 1 trigger x > 0 marked 2 do var t; function g(var a); begin a := 'z' end; g(t);\n"
                  "on UnitDestroyed(u) do x := u;\n"),
            "");
  // The source mixes recursion, loops left by break, continue and exit, nested functions, a var
  // parameter and an event handler, so the reader meets many kinds of jumps and operands. Reading
  // the written bytes back has to give an equal image, which shows that the reader accepts the
  // compiler's output and loses nothing.
  const CodeImage image = current_code_image();
  const std::vector<std::uint8_t> bytes = write_code_image(image);
  EXPECT_EQ(read_code_image(bytes.data(), bytes.size(), "code.bin"), image);
}

TEST(VelmSyntax, CodeBeyondTheCodeAreaIsACompileError) {
  std::string big = "var x; starting begin\n";
  // Each assignment takes 16 words: 4 for LD_ADDR_LOC, 2 for each of the three LD_INT, and 6 for
  // the three PUSH, two PLUS and one ST_TO_ADDR. The loop thus asks for 320000 words. Constants
  // are not folded, so the sums keep their full size.
  for (int i = 0; i < 20000; ++i) big += "x := 1 + 2 + 3; \n";
  big += "end;";
  const std::string e = build(big);
  // Only parts of the message are compared, because the line at which the space runs out depends
  // on the size of the code area.
  EXPECT_NE(e.find("Compiling error at Mission line"), std::string::npos) << e;
  EXPECT_NE(e.find("Code too long"), std::string::npos) << e;
}

TEST(VelmDriver, RefusesSourceNamesOutsideTheDataLayersAndSkipsEmptyMissions) {
  zarn_testing::reset_velm_machine();
  struct Case {
    std::vector<std::string> modules, libraries;
    const char* refused;
  };
  // Module names carry a "+" or "-" before the name and library names do not; the message quotes
  // the name without that sign. A bad name is refused wherever it stands, also behind a good
  // module or in the library list.
  const std::vector<Case> cases = {
      {{"+..\\..\\secret"}, {}, "Script module name refused: '..\\..\\secret'"},
      {{"+A", "-\\root"}, {}, "Script module name refused: '\\root'"},
      {{"+A"}, {"C:\\lib"}, "Script library name refused: 'C:\\lib'"},
  };
  for (const Case& c : cases) {
    mission_source_codes = c.modules;
    mission_libary_source_codes = c.libraries;
    try {
      compile_and_link_mission();
      ADD_FAILURE() << c.refused;
    } catch (const VelmCompileError& e) {
      // rfind with position 0 can match only at the very start, so this tests a prefix and leaves
      // the rest of the message open.
      EXPECT_EQ(e.message().rfind(c.refused, 0), 0u) << e.message();
    }
    EXPECT_FALSE(compiled);
  }
  mission_source_codes.clear();
  mission_libary_source_codes.clear();
  // With both lists empty the driver returns false without throwing, and compiled stays false. The
  // lists are globals, so the last row's names must be cleared first.
  EXPECT_FALSE(compile_and_link_mission());
  EXPECT_FALSE(compiled);
}

}  // namespace
