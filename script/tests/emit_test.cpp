/*
 * Checks that the emitter turns instructions, jumps, strings and source remarks into the right
 * words of prg, and that the table of named constants answers lookups in any letter case. The
 * Emitter tests start from an empty code area, call the out functions, which append at addrp, and
 * compare the words, the listing or the compile error that results. Jumps and strings need a
 * second step, assign_references and index_strings, before the code can run; the last Emitter test
 * takes both and then runs its code on the machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "script/tests/velm_asm.h"
#include "script/velmconst.h"
#include "script/velmemit.h"
#include "script/velmlex.h"

namespace {

using namespace velm_test;

class Emitter : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_machine();
    destroy_pool();
    destroy_references();
    destroy_remarks();
    prepare_output();
    set_source_names({"+Main"}, {});
    module_number = 0;
    open_text("");
    code_remark.clear();
  }
  void TearDown() override {
    destroy_pool();
    destroy_references();
    destroy_remarks();
    close_file();
    reset_machine();
  }
  static std::vector<std::int32_t> code() { return {prg.begin(), prg.begin() + addrp}; }
  // Takes a plain function pointer, so the lambdas passed in cannot capture. Only VelmCompileError
  // becomes text; another exception passes through and fails the test.
  static std::string compile_error(void (*f)()) {
    try {
      f();
    } catch (const VelmCompileError& e) {
      return e.what();
    }
    return "no error";
  }
};

TEST_F(Emitter, EmptyCodeHasZeroChecksums) {
  EXPECT_EQ(addrp, 0);
  EXPECT_EQ(get_crc(false), (tcrc{0, 0, 0}));
  EXPECT_EQ(get_crc(true), (tcrc{0, 0, 0}));
}

TEST_F(Emitter, ChecksumsOfLoadIntAndEnd) {
  out1(op_LD_INT, 5);
  out0(op_END);
  EXPECT_EQ(code(), (std::vector<std::int32_t>{69, 5, 75}));
  // With false the three values are the sum, the sum weighted by position from 1, and the word
  // count: 69 + 5 + 75 = 149, 69*1 + 5*2 + 75*3 = 304, 3. With true the operand 5 drops out but
  // END keeps its position 3: 69 + 75 = 144, 69*1 + 75*3 = 294, 2.
  EXPECT_EQ(get_crc(false), (tcrc{149, 304, 3}));
  EXPECT_EQ(get_crc(true), (tcrc{144, 294, 2}));
}

TEST_F(Emitter, EveryFormWritesItsWords) {
  out0(op_PUSH);
  out1(op_PPOPN, 3);
  out4(op_LD_GLOB, 2);
  out3(op_LD_VAR, 1, 4);
  out_call(op_CALL, 40, 1, 2);
  out1r(op_LD_REAL, 1.5);
  out1s(op_LD_STRING, "a");
  nop(op_NOP4);
  nop(op_NOP);
  // 1.5 is 0x3FF8000000000000: low word 0, high word 0x3FF80000.
  EXPECT_EQ(code(), (std::vector<std::int32_t>{46, 52, 3, 53, 2, 0, 0, 57, 1, 4, 0, 73, 40, 1, 2, 70, 0,
                                                0x3FF80000, 71, 1, 79, 0, 0, 0, 76}));
  // Word 20 is where NOP4 reserved four words. write_at overwrites the first two in place and
  // leaves addrp at 25.
  write_at(20, op_LD_LOC, 9);
  EXPECT_EQ(prg[20], op_LD_LOC);
  EXPECT_EQ(prg[21], 9);
  EXPECT_EQ(addrp, 25);
}

TEST_F(Emitter, EqualStringsAreSeparatePoolEntries) {
  out1s(op_LD_STRING, "same");
  out1s(op_LD_STRING, "same");
  // Pool numbers start at 1, and the words at 1 and 3 are the operands of the two loads.
  EXPECT_EQ(prg[1], 1);
  EXPECT_EQ(prg[3], 2);
  index_strings();
  ASSERT_EQ(nstrings, 2);
  EXPECT_EQ(mystrtostr(strings[1]), "same");
  EXPECT_EQ(mystrtostr(strings[2]), "same");
  EXPECT_TRUE(pool_strings().empty());
}

TEST_F(Emitter, ForwardJumpsHoldMinusOneUntilReferencesAreAssigned) {
  tlab* end = new_label();
  tlab* back = new_label();
  set_label(back, addrp);
  out_jump(op_IFFALSE, end);
  // The label back is already set to 0, yet this operand also stays -1: only assign_references
  // fills in the addresses, here 4 for end and 0 for back.
  out_jump(op_GO, back);
  set_label(end, addrp);
  out0(op_END);
  EXPECT_EQ(code(), (std::vector<std::int32_t>{1, -1, 3, -1, 75}));
  assign_references();
  EXPECT_EQ(code(), (std::vector<std::int32_t>{1, 4, 3, 0, 75}));
  EXPECT_EQ(addrp, 5);
}

TEST_F(Emitter, CodeBeyondTheCodeAreaIsACompileError) {
  addrp = kCodeSize - 1;
  EXPECT_EQ(compile_error([] { out1(op_LD_INT, 1); }),
            "Compiling error at Main line 1: Code too long: the program exceeds 262144 words!");
  // The two-word instruction is refused whole. addrp has not moved, so the remaining word is still
  // free for END.
  EXPECT_EQ(addrp, kCodeSize - 1);
  out0(op_END);  // the last word still fits
  EXPECT_EQ(prg[kCodeSize - 1], op_END);
  EXPECT_EQ(compile_error([] { out0(op_END); }),
            "Compiling error at Main line 1: Code too long: the program exceeds 262144 words!");
  EXPECT_EQ(compile_error([] { out1s(op_LD_STRING, "x"); }),
            "Compiling error at Main line 1: Code too long: the program exceeds 262144 words!");
  EXPECT_TRUE(pool_strings().empty());
  EXPECT_EQ(compile_error([] { write_at(kCodeSize - 1, op_LD_INT, 1); }),
            "Compiling error at Main line 1: Code position out of range!");
}

TEST_F(Emitter, TooManyStringConstantsIsACompileError) {
  for (std::int32_t k = 0; k < kMaxStrings; ++k) new_string("s");
  EXPECT_EQ(compile_error([] { new_string("one more"); }),
            "Compiling error at Main line 1: Too many string constants: more than 65536!");
  index_strings();
  EXPECT_EQ(nstrings, kMaxStrings);
}

TEST_F(Emitter, RemarksTieCodeToSourceLines) {
  open_text("x := 1;\n\ny := 2");
  new_remark();
  for (int k = 0; k < 4; ++k) read_key();  // x := 1 ;
  out1(op_LD_INT, 1);
  out0(op_END);
  new_remark();
  for (int k = 0; k < 3; ++k) read_key();  // y := 2
  out1(op_LD_INT, 2);
  new_remark();
  ASSERT_NE(remarks, nullptr);
  EXPECT_EQ(remarks->s, "x := 1 ;");
  EXPECT_EQ(remarks->line, 1);
  EXPECT_EQ(remarks->adr, 0);
  ASSERT_NE(remarks->next, nullptr);
  EXPECT_EQ(remarks->next->s, "y := 2");
  EXPECT_EQ(remarks->next->line, 3);
  EXPECT_EQ(remarks->next->adr, 3);
  EXPECT_EQ(code_listing(),
            "// x := 1 ;\r\n   0: LD_INT 1\r\n   2: END\r\n// y := 2\r\n   3: LD_INT 2\r\n");
  EXPECT_EQ(code_line_map(), "0:1\r\n0:1\r\n0:1\r\n0:3\r\n0:3\r\n");
}

TEST_F(Emitter, ListingShowsOperandsByKind) {
  out1r(op_LD_REAL, 2.5);
  out1s(op_LD_STRING, "hi there");
  out4(op_LD_KQVAR, 7);
  out3(op_LD_ADDR_VAR, 1, 2);
  nop(op_NOP3);
  // Addresses count words: LD_REAL takes 3, so the string load is at 3. The real and the string
  // are shown by value, the zero padding of LD_KQVAR is dropped, and LD_ADDR_VAR prints all three
  // operands.
  EXPECT_EQ(code_listing(),
            "   0: LD_REAL 2.5\r\n   3: LD_STRING hi there\r\n   5: LD_KQVAR 7\r\n   9: LD_ADDR_VAR 1 2 0\r\n"
            "  13: NOP3\r\n");
}

// Emitted code as the parser will emit `global g := 6 * 7` with a loop
// summing 1..4, run on the machine.
TEST_F(Emitter, EmittedCodeRunsOnTheMachine) {
  const std::int32_t start = addrp;
  out4(op_LD_ADDR_GLOB, 1);
  out0(op_PUSH);
  out1(op_LD_INT, 6);
  out0(op_PUSH);
  out1(op_LD_INT, 7);
  out0(op_MUL);
  out0(op_ST_TO_ADDR);
  // for i := 1 to 4 do g2 := g2 + i  (i is global 3, g2 global 2)
  tlab* begin = new_label();
  tlab* end = new_label();
  out4(op_LD_ADDR_GLOB, 3);
  out0(op_PUSH);
  // DOUBLE keeps a second copy of the address of i, since the store below uses one up and FOR_TO
  // needs the other.
  out0(op_DOUBLE);
  out1(op_LD_INT, 1);
  // i starts at 0, one below its first value, because FOR_TO steps it ahead of the body, which
  // then sees 1 to 4.
  out0(op_DEC);
  out0(op_ST_TO_ADDR);
  out1(op_LD_INT, 4);
  out0(op_PUSH);
  set_label(begin, addrp);
  out0(op_FOR_TO);
  out_jump(op_IFFALSE, end);
  out4(op_LD_ADDR_GLOB, 2);
  out0(op_PUSH);
  out4(op_LD_GLOB, 2);
  out0(op_PUSH);
  out4(op_LD_GLOB, 3);
  out0(op_PLUS);
  out0(op_ST_TO_ADDR);
  out_jump(op_GO, begin);
  set_label(end, addrp);
  // The loop leaves its limit and the address of i on the stack; without both pops esp would not
  // be 0 at the end.
  out0(op_POP);
  out0(op_POP);
  out1s(op_LD_STRING, "done");
  out0(op_END);
  // Both steps must come before the run: until then the jump operands are -1 and the strings are
  // only in the pool.
  assign_references();
  index_strings();

  nglob = 3;
  prepare_vars();
  compiled = true;
  startingblock = new ttrigger;
  startingblock->start = start;
  tmythread* t = start_thread(startingblock);
  VELM_run(*t);
  // Operands number the globals from 1 and globvars from 0, so global 1 is globvars[0]. The loop
  // leaves 1 + 2 + 3 + 4 = 10 in global 2.
  EXPECT_EQ(to_string(globvars[0]), "42");
  EXPECT_EQ(to_string(globvars[1]), "10");
  EXPECT_EQ(to_string(t->A), "done");
  EXPECT_EQ(t->esp, 0);
  EXPECT_EQ(runtime_error_count(), 0);
}

TEST(Constants, AllAreLookedUpInAnyCase) {
  EXPECT_EQ(std::size(velm_const_table), 410u);
  for (const tvelm_const& c : velm_const_table) {
    std::int32_t v = 12345;
    const std::string name = c.name;
    // Entries with a hyphen count towards the 410 but are not looked up.
    if (name.find('-') != std::string::npos) continue;
    ASSERT_TRUE(is_velm_const(name, v)) << name;
    EXPECT_EQ(v, c.value) << name;
    ASSERT_TRUE(is_velm_const(foundation::upper(name), v)) << name;
    EXPECT_EQ(v, c.value) << name;
  }
}

TEST(Constants, Samples) {
  const struct {
    const char* name;
    std::int32_t value;
  } cases[] = {
      {"Unit_Human", 1},       {"sel_hired", -1},        {"mat_artefact", 4},  {"mat_artifact", 4},
      {"b_behemoth", 37},      {"b_eon", 38},            {"tech_Bio3", 68},    {"TECH_FLAME", 70},
      {"mc_done_killed_by_reg", -2}, {"right", 1},      {"top_left", 5},      {"hranice_zdravi", 1000},
      {"art_use_vevdestruct", 15}, {"mcs_Parking", 3},  {"f_see", 101},       {"music_menu", 5},
  };
  for (const auto& c : cases) {
    std::int32_t v = 0;
    EXPECT_TRUE(is_velm_const(c.name, v)) << c.name;
    EXPECT_EQ(v, c.value) << c.name;
  }
  std::int32_t v = 0;
  EXPECT_FALSE(is_velm_const("unit_humans", v));
  EXPECT_FALSE(is_velm_const("", v));
}

TEST(Constants, NoTwoNamesAreEqualIgnoringCase) {
  std::vector<std::string> names;
  for (const tvelm_const& c : velm_const_table) names.push_back(foundation::upper(c.name));
  std::sort(names.begin(), names.end());
  // After upper-casing and sorting, equal names would be neighbours. A lookup that ignores case
  // could answer with the value of only one of them.
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
