/*
 * Runs small assembled programs on the interpreter and checks the accumulator A, the heights of
 * the three stacks and the runtime error reports. Two tables cover single instructions and stack
 * faults; separate tests follow loops, call frames and built-in calls through several
 * instructions. A program is assembled and loaded, a starting block is created, and a thread
 * started on that block is run until it waits, ends or raises. The loaded code, the variables and
 * the error count belong to one global machine, so the fixtures reset it after each test and
 * results are read before that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/exception.h"
#include "script/tests/velm_asm.h"

namespace {

using namespace velm_test;

// Runs the program as a body thread until it waits or ends.
tmythread* run(const std::vector<std::string>& lines) {
  load(assemble(lines));
  // The thread is started on this block, so it has to exist first. The code is loaded before
  // either of them.
  startingblock = new ttrigger;
  tmythread* t = start_thread(startingblock);
  VELM_run(*t);
  return t;
}

// One program and the state it must leave behind. The text and the kind describe A, the three
// heights are those of the expression, parameter and call stacks, and errors is the exact number
// of runtime reports.
struct OpCase {
  const char* name;
  std::vector<std::string> code;
  const char* text;  // text form of A at the end
  std::uint8_t kind;
  std::int32_t esp, psp, csp;
  std::int32_t errors;
};

class OpcodeTable : public ::testing::TestWithParam<OpCase> {
 protected:
  // The cases expect exact error counts and unset variables, so nothing may be left over from the
  // case before.
  void TearDown() override { reset_machine(); }
};

// Lists: the values pushed in order, then EMPTY and one LIST each.
std::vector<std::string> list_of(std::initializer_list<const char*> loads) {
  std::vector<std::string> c;
  for (const char* l : loads) {
    c.push_back(l);
    c.push_back("PUSH");
  }
  // LIST takes the top of the expression stack and puts it in front of the list in A. With 1, 2
  // and 3 pushed, the rounds give [3], [2,3] and [1,2,3], which restores the push order and leaves
  // the stack as it was.
  c.push_back("EMPTY");
  for (std::size_t i = 0; i < loads.size(); ++i) c.push_back("LIST");
  return c;
}

std::vector<std::string> cat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> c;
  // Only texts are joined here. Labels are resolved later by assemble, so a jump may name a label
  // from another part.
  for (const auto& p : parts) c.insert(c.end(), p.begin(), p.end());
  return c;
}

// Has to be defined above kOps: both are filled at start-up in the order of their definitions, and
// the rows of kOps copy this vector.
const std::vector<std::string> kEnd = {"END"};
// A binary instruction finds its left operand on the expression stack and its right one in A. For
// MINUS with 2 and 7 that gives 2 - 7 = -5. The left operand is popped, so the expected stack
// height is 0 again.
std::vector<std::string> binary(const std::vector<std::string>& left, const std::vector<std::string>& right,
                                const char* op) {
  return cat({left, {"PUSH"}, right, {op}, kEnd});
}

// Where an integer is needed, a real is rounded, with halves going to the even number: 2.5 negates
// to -2, and 1.5 becomes 2 and increments to 3. A string counts as its length, a list as its
// number of elements and void as 0, so 'ab' PLUS 'cd' is 4. IFFALSE rounds as well, so 0.4 is
// false, but OR takes 0.1 as true. Arithmetic wraps at 32 bits, and division by zero gives 0 with
// one report while the thread runs on. List indexes count from 1, but index 0 also gives the first
// element.
const OpCase kOps[] = {
    {"IfFalseTakesAZeroRealAsFalse", {"LD_REAL 0.4", "IFFALSE @a", "LD_INT 1", "END", "a:", "LD_INT 2", "END"}, "2", vk_int, 0, 0, 0, 0},
    {"IfFalseTakesARoundedRealAsTrue", {"LD_REAL 0.6", "IFFALSE @a", "LD_INT 1", "END", "a:", "LD_INT 2", "END"}, "1", vk_int, 0, 0, 0, 0},
    {"IfFalseTakesAStringAsTrue", {"LD_STRING 'ab'", "IFFALSE @a", "LD_INT 1", "END", "a:", "LD_INT 2", "END"}, "1", vk_int, 0, 0, 0, 0},
    {"IfTrueJumpsOnANonEmptyList", cat({list_of({"LD_INT 1"}), {"IFTRUE @a", "LD_INT 1", "END", "a:", "LD_INT 2", "END"}}), "2", vk_int, 0, 0, 0, 0},
    {"IfTrueFallsThroughOnVoid", {"IFTRUE @a", "LD_INT 1", "END", "a:", "LD_INT 2", "END"}, "1", vk_int, 0, 0, 0, 0},
    {"GoJumps", {"GO @a", "LD_INT 1", "a:", "END"}, "", vk_none, 0, 0, 0, 0},
    {"TickTestIsAnUnknownInstruction", {"LD_INT 4", "TICKTEST", "END"}, "4", vk_int, 0, 0, 0, 1},
    {"PlusOfIntegers", binary({"LD_INT 2"}, {"LD_INT 3"}, "PLUS"), "5", vk_int, 0, 0, 0, 0},
    {"PlusOfIntegerAndRealIsReal", binary({"LD_INT 1"}, {"LD_REAL 2.0"}, "PLUS"), "3.0", vk_real, 0, 0, 0, 0},
    {"PlusOfStringsAddsTheirLengths", binary({"LD_STRING 'ab'"}, {"LD_STRING 'cd'"}, "PLUS"), "4", vk_int, 0, 0, 0, 0},
    {"PlusWrapsAround", binary({"LD_INT 2147483647"}, {"LD_INT 1"}, "PLUS"), "-2147483648", vk_int, 0, 0, 0, 0},
    {"MinusLeftFirst", binary({"LD_INT 2"}, {"LD_INT 7"}, "MINUS"), "-5", vk_int, 0, 0, 0, 0},
    {"MinusOfReals", binary({"LD_REAL 2.5"}, {"LD_INT 1"}, "MINUS"), "1.5", vk_real, 0, 0, 0, 0},
    {"NegRoundsARealFirst", {"LD_REAL 2.5", "NEG", "END"}, "-2", vk_int, 0, 0, 0, 0},
    {"MulOfIntegers", binary({"LD_INT 6"}, {"LD_INT -7"}, "MUL"), "-42", vk_int, 0, 0, 0, 0},
    {"MulOfReals", binary({"LD_REAL 1.5"}, {"LD_INT 3"}, "MUL"), "4.5", vk_real, 0, 0, 0, 0},
    {"DivTruncates", binary({"LD_INT 7"}, {"LD_INT 2"}, "DIV"), "3", vk_int, 0, 0, 0, 0},
    {"DivTruncatesTowardZero", binary({"LD_INT -7"}, {"LD_INT 2"}, "DIV"), "-3", vk_int, 0, 0, 0, 0},
    {"DivByZeroGivesZeroAndAReport", binary({"LD_INT 5"}, {"LD_INT 0"}, "DIV"), "0", vk_int, 0, 0, 0, 1},
    {"DivOfTheSmallestIntegerByMinusOneWraps", binary({"LD_INT -2147483648"}, {"LD_INT -1"}, "DIV"), "-2147483648", vk_int, 0, 0, 0, 0},
    {"ModHasTheDividendsSign", binary({"LD_INT -7"}, {"LD_INT 2"}, "MOD"), "-1", vk_int, 0, 0, 0, 0},
    {"ModByZeroGivesZeroAndAReport", binary({"LD_INT 5"}, {"LD_INT 0"}, "MOD"), "0", vk_int, 0, 0, 0, 1},
    {"DivRealGivesAReal", binary({"LD_INT 7"}, {"LD_INT 2"}, "DIVREAL"), "3.5", vk_real, 0, 0, 0, 0},
    {"DivRealByZeroGivesZeroAndAReport", binary({"LD_REAL 5.0"}, {"LD_INT 0"}, "DIVREAL"), "0.0", vk_real, 0, 0, 0, 1},
    {"IncOfARealIsAnInteger", {"LD_REAL 1.5", "INC", "END"}, "3", vk_int, 0, 0, 0, 0},
    {"DecOfAString", {"LD_STRING 'abc'", "DEC", "END"}, "2", vk_int, 0, 0, 0, 0},
    {"EqualOfAStringAndItsLength", binary({"LD_STRING 'abc'"}, {"LD_INT 3"}, "EQUAL"), "1", vk_int, 0, 0, 0, 0},
    {"EqualOfIntegerAndReal", binary({"LD_INT 2"}, {"LD_REAL 2.0"}, "EQUAL"), "1", vk_int, 0, 0, 0, 0},
    {"EqualOfDifferentStrings", binary({"LD_STRING 'ab'"}, {"LD_STRING 'ac'"}, "EQUAL"), "0", vk_int, 0, 0, 0, 0},
    {"LessOfListsElementByElement", binary(list_of({"LD_INT 1", "LD_INT 5"}), list_of({"LD_INT 1", "LD_INT 7"}), "LESS"), "1", vk_int, 0, 0, 0, 0},
    {"LessOfAShorterList", binary(list_of({"LD_INT 9"}), list_of({"LD_INT 1", "LD_INT 1"}), "LESS"), "1", vk_int, 0, 0, 0, 0},
    {"LessEqualOfEqualReals", binary({"LD_REAL 1.5"}, {"LD_REAL 1.5"}, "LESSEQUAL"), "1", vk_int, 0, 0, 0, 0},
    {"GreaterOfStringsByBytes", binary({"LD_STRING 'b'"}, {"LD_STRING 'abc'"}, "GREATER"), "1", vk_int, 0, 0, 0, 0},
    {"GreaterEqualOfAListAndItsCount", binary(list_of({"LD_INT 1", "LD_INT 1"}), {"LD_INT 2"}, "GREATEREQUAL"), "1", vk_int, 0, 0, 0, 0},
    {"NonEqualOfVoidAndZero", binary({"NOP"}, {"LD_INT 0"}, "NONEQUAL"), "0", vk_int, 0, 0, 0, 0},
    {"AndOfTruths", binary({"LD_INT 3"}, {"LD_STRING ''"}, "AND"), "0", vk_int, 0, 0, 0, 0},
    {"OrOfTruths", binary({"LD_INT 0"}, {"LD_REAL 0.1"}, "OR"), "1", vk_int, 0, 0, 0, 0},
    {"XorOfTruths", binary({"LD_INT 1"}, {"LD_INT 5"}, "XOR"), "0", vk_int, 0, 0, 0, 0},
    {"NotOfVoid", {"NOT", "END"}, "1", vk_int, 0, 0, 0, 0},
    {"LandIsAnUnknownInstruction", {"LAND", "END"}, "", vk_none, 0, 0, 0, 1},
    {"LorIsAnUnknownInstruction", {"LOR", "END"}, "", vk_none, 0, 0, 0, 1},
    {"LxorIsAnUnknownInstruction", {"LXOR", "END"}, "", vk_none, 0, 0, 0, 1},
    {"LnotIsAnUnknownInstruction", {"LNOT", "END"}, "", vk_none, 0, 0, 0, 1},
    {"TimeIsAnUnknownInstruction", {"TIME", "END"}, "", vk_none, 0, 0, 0, 1},
    {"OpcodeZeroIsUnknown", {"WORD 0", "END"}, "", vk_none, 0, 0, 0, 1},
    {"OpcodeAbove81IsUnknown", {"WORD 82", "END"}, "", vk_none, 0, 0, 0, 1},
    {"EmptyGivesTheEmptyList", {"LD_INT 3", "EMPTY", "END"}, "[]", vk_list, 0, 0, 0, 0},
    {"ListBuildsInPushOrder", cat({list_of({"LD_INT 1", "LD_INT 2", "LD_INT 3"}), kEnd}), "[1,2,3]", vk_list, 0, 0, 0, 0},
    {"ListNests", cat({list_of({"LD_INT 1", "LD_REAL 2.5", "LD_STRING 'a'", "EMPTY"}), kEnd}), "[1,2.5,a,[]]", vk_list, 0, 0, 0, 0},
    {"AddJoinsLeftFirst", binary(list_of({"LD_INT 1", "LD_INT 2"}), list_of({"LD_INT 3", "LD_INT 4"}), "ADD"), "[1,2,3,4]", vk_list, 0, 0, 0, 0},
    {"AddMakesListsOfOtherValues", binary({"LD_INT 1"}, {"LD_STRING 'x'"}, "ADD"), "[1,x]", vk_list, 0, 0, 0, 0},
    {"StrJoinsTheTexts", binary({"LD_STRING 'ab'"}, {"LD_STRING 'cd'"}, "STR"), "abcd", vk_string, 0, 0, 0, 0},
    {"StrOfNumbers", binary({"LD_INT 1"}, {"LD_REAL 2.5"}, "STR"), "12.5", vk_string, 0, 0, 0, 0},
    {"ArrayIndexZeroGivesTheFirst", binary(list_of({"LD_INT 7", "LD_INT 8"}), {"LD_INT 0"}, "ARRAY"), "7", vk_int, 0, 0, 0, 0},
    {"ArrayIndexOneGivesTheFirst", binary(list_of({"LD_INT 7", "LD_INT 8"}), {"LD_INT 1"}, "ARRAY"), "7", vk_int, 0, 0, 0, 0},
    {"ArrayIndexTwo", binary(list_of({"LD_INT 7", "LD_INT 8"}), {"LD_INT 2"}, "ARRAY"), "8", vk_int, 0, 0, 0, 0},
    {"ArrayPastTheEndGivesZero", binary(list_of({"LD_INT 7", "LD_INT 8"}), {"LD_INT 3"}, "ARRAY"), "0", vk_int, 0, 0, 0, 0},
    {"ArrayOfANonListIndexesItsOneElementList", binary({"LD_STRING 'x'"}, {"LD_INT 1"}, "ARRAY"), "x", vk_string, 0, 0, 0, 0},
    {"InFindsAnElement", binary({"LD_INT 2"}, list_of({"LD_INT 1", "LD_INT 2"}), "IN"), "1", vk_int, 0, 0, 0, 0},
    {"InComparesKinds", binary({"LD_REAL 2.0"}, list_of({"LD_INT 1", "LD_INT 2"}), "IN"), "0", vk_int, 0, 0, 0, 0},
    {"UnionKeepsFirstAppearance", binary(list_of({"LD_INT 1", "LD_INT 2", "LD_INT 2"}), list_of({"LD_INT 2", "LD_INT 3", "LD_INT 1"}), "UNION"), "[1,2,3]", vk_list, 0, 0, 0, 0},
    {"IsectKeepsLeftOrder", binary(list_of({"LD_INT 3", "LD_INT 1", "LD_INT 3"}), list_of({"LD_INT 1", "LD_INT 3"}), "ISECT"), "[3,1]", vk_list, 0, 0, 0, 0},
    {"DiffAgainstAnInteger", binary(list_of({"LD_INT 1", "LD_INT 2"}), {"LD_INT 2"}, "DIFF"), "[1]", vk_list, 0, 0, 0, 0},
    {"DoubleCopiesTheTop", {"LD_INT 5", "PUSH", "DOUBLE", "LD_INT 1", "POP", "END"}, "5", vk_int, 1, 0, 0, 0},
    {"PushLeavesAVoid", {"LD_INT 5", "PUSH", "END"}, "", vk_none, 1, 0, 0, 0},
    {"PopTakesTheTop", {"LD_INT 5", "PUSH", "LD_INT 6", "PUSH", "POP", "END"}, "6", vk_int, 1, 0, 0, 0},
    {"PpushCopiesA", {"LD_STRING 'p'", "PPUSH", "PPUSH", "END"}, "p", vk_string, 0, 2, 0, 0},
    {"PpopnDropsParameters", {"LD_INT 1", "PPUSH", "PPUSH", "PPUSH", "PPOPN 2", "END"}, "1", vk_int, 0, 1, 0, 0},
    {"PpopnStopsAtTheBottom", {"LD_INT 1", "PPUSH", "PPOPN 5", "END"}, "1", vk_int, 0, 0, 0, 0},
    {"GlobalsStoreAndLoad", {"LD_ADDR_GLOB 2", "PUSH", "LD_INT 9", "ST_TO_ADDR", "LD_INT 0", "LD_GLOB 2", "END"}, "9", vk_int, 0, 0, 0, 0},
    {"ExportsStoreAndLoad", {"LD_ADDR_EXP 1", "PUSH", "LD_STRING 'e'", "ST_TO_ADDR", "LD_INT 0", "LD_EXP 1", "END"}, "e", vk_string, 0, 0, 0, 0},
    {"ModuleVariablesStoreAndLoad", {"LD_ADDR_LOC 4", "PUSH", "LD_REAL 0.5", "ST_TO_ADDR", "LD_INT 0", "LD_LOC 4", "END"}, "0.5", vk_real, 0, 0, 0, 0},
    {"AnUnsetGlobalIsVoid", {"LD_INT 3", "LD_GLOB 1", "END"}, "", vk_none, 0, 0, 0, 0},
    {"AGlobalOutsideItsAreaLoadsZero", {"LD_GLOB 9", "END"}, "0", vk_int, 0, 0, 0, 1},
    {"AnUnknownBuiltinVariableReadsVoid", {"LD_INT 3", "LD_KQVAR 99", "END"}, "", vk_none, 0, 0, 0, 0},
    {"LocalsOfTheBodyArePstack", {"LD_INT 4", "PPUSH", "LD_INT 5", "PPUSH", "LD_INT 0", "LD_VAR 3 1", "END"}, "4", vk_int, 0, 2, 0, 0},
    {"ABodyLocalIsStoredThroughItsAddress", {"PPUSH", "LD_ADDR_VAR 0 1", "PUSH", "LD_INT 8", "ST_TO_ADDR", "LD_INT 0", "LD_VAR 0 1", "END"}, "8", vk_int, 0, 1, 0, 0},
    {"LoadFromGlobalFollowsTheAddress", {"LD_ADDR_GLOB 1", "PUSH", "LD_ADDR_GLOB 2", "ST_TO_ADDR", "LD_ADDR_GLOB 2", "PUSH", "LD_INT 5", "ST_TO_ADDR", "LD_FROM_GLOB 1", "END"}, "5", vk_int, 0, 0, 0, 0},
    {"LoadFromANonAddressGivesZero", {"LD_FROM_GLOB 2", "END"}, "0", vk_int, 0, 0, 0, 1},
    {"LoadFromExport", {"LD_ADDR_EXP 1", "PUSH", "LD_ADDR_LOC 1", "ST_TO_ADDR", "LD_ADDR_LOC 1", "PUSH", "LD_INT 6", "ST_TO_ADDR", "LD_FROM_EXP 1", "END"}, "6", vk_int, 0, 0, 0, 0},
    {"LoadFromModule", {"LD_ADDR_LOC 2", "PUSH", "LD_ADDR_EXP 2", "ST_TO_ADDR", "LD_ADDR_EXP 2", "PUSH", "LD_INT 7", "ST_TO_ADDR", "LD_FROM_LOC 2", "END"}, "7", vk_int, 0, 0, 0, 0},
    {"LoadFromLocal", {"LD_INT 3", "PPUSH", "LD_ADDR_VAR 0 1", "PPUSH", "LD_FROM_VAR 0 2", "END"}, "3", vk_int, 0, 2, 0, 0},
    {"AddressOfAGlobal", {"LD_ADDR_GLOB 7", "END"}, "GLOBAL: 7", vk_addr, 0, 0, 0, 0},
    {"AddressOfAnExport", {"LD_ADDR_EXP 1", "END"}, "EXPORT: 1", vk_addr, 0, 0, 0, 0},
    {"AddressOfAModuleVariable", {"LD_ADDR_LOC 2", "END"}, "MODULE: 2", vk_addr, 0, 0, 0, 0},
    {"AddressOfABuiltinVariable", {"LD_ADDR_KQVAR 1", "END"}, "KQ: 1", vk_addr, 0, 0, 0, 0},
    {"AddressOfALocal", {"LD_ADDR_VAR 1 3", "END"}, "VAR[1]: 3", vk_addr, 0, 0, 0, 0},
    {"StoreThroughANonAddressIsIgnored", {"LD_INT 1", "PUSH", "LD_INT 2", "ST_TO_ADDR", "END"}, "2", vk_int, 0, 0, 0, 1},
    {"LoadInteger", {"LD_INT -12", "END"}, "-12", vk_int, 0, 0, 0, 0},
    {"LoadRealOfAWholeNumber", {"LD_REAL 2", "END"}, "2.0", vk_real, 0, 0, 0, 0},
    {"LoadLargeReal", {"LD_REAL 1e20", "END"}, "1E20.0", vk_real, 0, 0, 0, 0},
    {"LoadString", {"LD_STRING 'a b'", "END"}, "a b", vk_string, 0, 0, 0, 0},
    {"AStringOutsideThePoolIsEmpty", {"LD_STRING 5", "END"}, "", vk_string, 0, 0, 0, 1},
    {"EndStopsTheThread", {"LD_INT 1", "END", "LD_INT 2"}, "1", vk_int, 0, 0, 0, 0},
    {"NopDoesNothing", {"LD_INT 1", "NOP", "END"}, "1", vk_int, 0, 0, 0, 0},
    {"Nop2SkipsOneWord", {"NOP2 75", "LD_INT 1", "END"}, "1", vk_int, 0, 0, 0, 0},
    {"Nop3SkipsTwoWords", {"NOP3 69 5", "END"}, "", vk_none, 0, 0, 0, 0},
    {"Nop4SkipsThreeWords", {"NOP4 69 5 75", "END"}, "", vk_none, 0, 0, 0, 0},
    {"Nop5SkipsFourWords", {"NOP5 69 5 75 75", "END"}, "", vk_none, 0, 0, 0, 0},
    {"Nop6SkipsFiveWords", {"NOP6 69 5 75 75 75", "END"}, "", vk_none, 0, 0, 0, 0},
    {"SyncAndAsyncLeaveA", {"LD_INT 1", "ASYNC", "SYNC", "END"}, "1", vk_int, 0, 0, 0, 0},
};

// An unknown instruction adds one report, leaves A alone and lets the thread go on to END:
// TICKTEST after LD_INT 4 still shows 4. Loading outside a variable area or through a value that
// is not an address gives 0 and a report, while an unset variable is void without one. In a body,
// which has no outer frame, LD_VAR 3 1 reads the same variable as LD_VAR 0 1. NOP2 to NOP6 skip
// one to five words, so the numbers after them are not executed.
TEST_P(OpcodeTable, GivesItsResultTextAndStackHeights) {
  const OpCase& c = GetParam();
  tmythread* t = run(c.code);
  EXPECT_FALSE(t->running);
  EXPECT_EQ(to_string(t->A), c.text);
  // The text alone is not enough: STR of 1 and 2.5 gives the string 12.5, which would print the
  // same as a real.
  EXPECT_EQ(t->A.typ, c.kind);
  // DOUBLE shows why the height matters: after PUSH and DOUBLE there are two fives, POP takes one
  // back into A, and one must remain.
  EXPECT_EQ(t->esp, c.esp);
  // PPOPN 2 after three PPUSH leaves one parameter. PPOPN 5 after a single one stops at 0 and
  // reports nothing.
  EXPECT_EQ(t->psp, c.psp);
  EXPECT_EQ(t->csp, c.csp);
  EXPECT_EQ(runtime_error_count(), c.errors) << last_runtime_error();
}

// The row names become part of the test names, so they must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Opcodes, OpcodeTable, ::testing::ValuesIn(kOps),
                         [](const auto& info) { return std::string(info.param.name); });

class Interpreter : public ::testing::Test {
 protected:
  void TearDown() override { reset_machine(); }
};

TEST_F(Interpreter, EveryOpcodeHasANameAndAnOperandKind) {
  // Opcodes count from 1; 0 is not an instruction, as the table's OpcodeZeroIsUnknown row shows.
  for (std::int32_t op = 1; op <= kOpcodeCount; ++op) {
    EXPECT_NE(std::string(instrstrings[op]), "") << op;
    // The way back from name to number also fails if two opcodes share a name, because only one of
    // them could be found.
    EXPECT_EQ(opcode_of(instrstrings[op]), op);
  }
  // The counts leave out the opcode itself: CALL has target, depth and argument count, a real
  // fills two program words, and NOP6 spans six words in total.
  EXPECT_EQ(operand_words(instrparam[op_CALL]), 3);
  EXPECT_EQ(operand_words(instrparam[op_LD_REAL]), 2);
  EXPECT_EQ(operand_words(instrparam[op_NOP6]), 5);
  EXPECT_EQ(operand_words(instrparam[op_PLUS]), 0);
}

TEST_F(Interpreter, ErrorReportsNameTheCodePosition) {
  run({"LD_INT 5", "PUSH", "LD_INT 0", "DIV", "END"});
  // The position is the one after the failing instruction: LD_INT takes words 0 and 1, PUSH 2, the
  // second LD_INT 3 and 4, and DIV 5, so the report names 6.
  EXPECT_EQ(last_runtime_error(), "Runtime error at 6: division by zero (div), result counts as 0!");
}

TEST_F(Interpreter, ComparisonsAndJumpsOfIncomparableKindsUseIntegers) {
  // A list of two against the string "ab": counts against lengths.
  tmythread* t = run(binary(list_of({"LD_INT 1", "LD_INT 1"}), {"LD_STRING 'ab'"}, "EQUAL"));
  EXPECT_EQ(to_int(t->A), 1);
}

// FOR_IN works on two stack entries, the address of the loop variable and a copy of the list. Each
// round moves one element from the copy into the variable and makes A true; with the copy empty, A
// is false and IFFALSE leaves the loop. Global 4 counts the rounds from its unset state, since INC
// of void gives 1.
TEST_F(Interpreter, ForInRunsOncePerElementAndLeavesTheSourceAlone) {
  // g3 := [1,2,3]; for g2 in g3: g1 := g1 + g2; then A := g3 with g1 on the stack.
  tmythread* t = run(cat({{"LD_ADDR_GLOB 3", "PUSH"},
                          list_of({"LD_INT 1", "LD_INT 2", "LD_INT 3"}),
                          {"ST_TO_ADDR", "LD_ADDR_GLOB 1", "PUSH", "LD_INT 0", "ST_TO_ADDR",
                           "LD_ADDR_GLOB 2", "PUSH", "LD_GLOB 3", "PUSH",
                           "loop:", "FOR_IN", "IFFALSE @done",
                           "LD_ADDR_GLOB 1", "PUSH", "LD_GLOB 1", "PUSH", "LD_GLOB 2", "PLUS", "ST_TO_ADDR",
                           "LD_ADDR_GLOB 4", "PUSH", "LD_GLOB 4", "INC", "ST_TO_ADDR", "GO @loop",
                           "done:", "LD_GLOB 1", "PUSH", "LD_GLOB 4", "PUSH", "LD_GLOB 3", "END"}}));
  EXPECT_EQ(to_string(t->A), "[1,2,3]");
  EXPECT_EQ(to_string(t->estack[3]), "3");  // rounds
  EXPECT_EQ(to_string(t->estack[2]), "6");  // sum
  EXPECT_EQ(to_string(t->estack[1]), "[]");  // the consumed copy
  // Leaving the loop does not pop its two entries, so the address and the emptied list still lie
  // below the sum and the round count.
  EXPECT_EQ(t->esp, 4);
  EXPECT_EQ(runtime_error_count(), 0);
}

TEST_F(Interpreter, ForToAndDowntoCountTheLoopVariable) {
  struct Case {
    const char* op;
    // The loop instruction steps the variable before the body runs, so start lies one step before
    // the first value used.
    int start, limit;
    const char* sum;
  };
  // From 0 to 3 the body sees 1, 2 and 3, and from 4 down to 1 it sees 3, 2 and 1; both add up to
  // 6. Starting at 5 with limit 3, the body is not entered and the sum stays 0.
  for (const Case& c : {Case{"FOR_TO", 0, 3, "6"}, Case{"FOR_DOWNTO", 4, 1, "6"}, Case{"FOR_TO", 5, 3, "0"}}) {
    SCOPED_TRACE(c.op);
    tmythread* t = run({"LD_ADDR_GLOB 1", "PUSH", "LD_INT " + std::to_string(c.start), "ST_TO_ADDR",
                        "LD_ADDR_GLOB 2", "PUSH", "LD_INT 0", "ST_TO_ADDR",
                        "LD_ADDR_GLOB 1", "PUSH", "LD_INT " + std::to_string(c.limit), "PUSH",
                        "loop:", std::string(c.op), "IFFALSE @done",
                        "LD_ADDR_GLOB 2", "PUSH", "LD_GLOB 2", "PUSH", "LD_GLOB 1", "PLUS", "ST_TO_ADDR", "GO @loop",
                        "done:", "LD_GLOB 2", "END"});
    EXPECT_EQ(to_string(t->A), c.sum);
    // The variable's address and the limit stay on the expression stack after the loop.
    EXPECT_EQ(t->esp, 2);
    // Three programs run within one test, so the machine is reset here as well, after the results
    // of t have been read.
    reset_machine();
  }
}

TEST_F(Interpreter, CallAndReturnBuildAndDropTheFrame) {
  // A body with 2 variables calls f(10, 32) at depth 0; f's result variable
  // 3 := arg1 + arg2.
  tmythread* t = run({"LD_INT 0", "PPUSH", "PPUSH",
                      "LD_INT 10", "PPUSH", "LD_INT 32", "PPUSH", "CALL @f 0 2",
                      "after:", "END",
                      "f:", "PPUSH",
                      "LD_ADDR_VAR 0 3", "PUSH", "LD_VAR 0 1", "PUSH", "LD_VAR 0 2", "PLUS", "ST_TO_ADDR",
                      "LD_VAR 0 3", "RET"});
  // The function's result travels in A: f loads its variable 3 just before RET, and RET leaves A
  // alone.
  EXPECT_EQ(to_string(t->A), "42");
  // The body has pushed 2 variables and 2 arguments when CALL sets the base to 4 - 2 = 2. The
  // PPUSH in f makes 5 entries, and RET cuts the stack back to the base, which drops arguments and
  // locals together.
  EXPECT_EQ(t->psp, 2);
  EXPECT_EQ(t->csp, 0);
  EXPECT_EQ(t->esp, 0);
  EXPECT_EQ(runtime_error_count(), 0);
}

TEST_F(Interpreter, CallStackHoldsReturnBaseAndDepth) {
  // The thread ends inside f, with f's frame still on the call stack.
  tmythread* t = run({"LD_INT 0", "PPUSH", "PPUSH", "PPUSH", "LD_INT 1", "PPUSH", "PPUSH", "CALL @f 0 2",
                      "END", "f:", "END"});
  // A call takes three entries. The test must stop here if they are missing, because the next
  // lines read them.
  ASSERT_EQ(t->csp, 3);
  // LD_INT 0 fills words 0 and 1, three PPUSH 2 to 4, LD_INT 1 words 5 and 6, and two PPUSH 7 and
  // 8. CALL starts at 9 with operands in 10 to 12, so execution resumes at 13.
  EXPECT_EQ(t->cstack[0], 13);  // the word after CALL's operands
  // Five entries have been pushed at the time of the call and two of them are arguments, so the
  // frame of f starts at 3.
  EXPECT_EQ(t->cstack[1], 3);   // psp - count
  EXPECT_EQ(t->cstack[2], 0);   // depth
}

TEST_F(Interpreter, NestedFunctionsReachTheirParentsFrameThroughTheDisplay) {
  // f(5) calls g at depth 1; g reads f's variable 1 at distance 1.
  tmythread* t = run({"LD_INT 5", "PPUSH", "CALL @f 0 1", "END",
                      "f:", "LD_INT 100", "PPUSH", "CALL @g 1 1", "RET",
                      "g:", "LD_VAR 1 1", "PUSH", "LD_VAR 0 1", "PLUS", "RET"});
  // Distance 1 reaches the 5 in f's frame and distance 0 the 100 in g's own, giving 105. Reading
  // both at distance 0 would give 200.
  EXPECT_EQ(to_string(t->A), "105");
  // g's frame starts at 1 and f's at 0, so the two returns cut the stack to 1 and then to 0.
  EXPECT_EQ(t->psp, 0);
  EXPECT_EQ(t->csp, 0);
}

TEST_F(Interpreter, ADeeperCallFromABodyUsesTheBodysFrame) {
  // A function declared in a body, called from it at depth 1, reads the
  // body's variable 1 at distance 1.
  tmythread* t = run({"LD_INT 7", "PPUSH", "LD_INT 1", "PPUSH", "CALL @g 1 1", "END",
                      "g:", "LD_VAR 1 1", "PUSH", "LD_VAR 0 1", "PLUS", "RET"});
  // A body has no entry on the call stack, so distance 1 from g has to lead to the bottom of the
  // parameter stack, where the body's 7 lies; 7 + 1 = 8.
  EXPECT_EQ(to_string(t->A), "8");
  // Only the argument is dropped on return; the body's own variable stays.
  EXPECT_EQ(t->psp, 1);
  EXPECT_EQ(t->csp, 0);
}

// Each level leaves its n on the expression stack while the deeper call runs, and MUL then
// combines it with the result in A. This works only because RET cuts back the parameter stack and
// leaves the expression stack alone. The recursion ends at n = 1, which returns 1 without another
// call.
TEST_F(Interpreter, RecursionComputesFactorial) {
  // fact(n) = n <= 1 ? 1 : n * fact(n - 1)
  tmythread* t = run({"LD_INT 10", "PPUSH", "CALL @fact 0 1", "END",
                      "fact:", "LD_VAR 0 1", "PUSH", "LD_INT 1", "LESSEQUAL", "IFFALSE @rec",
                      "LD_INT 1", "RET",
                      "rec:", "LD_VAR 0 1", "PUSH", "LD_VAR 0 1", "DEC", "PPUSH", "CALL @fact 0 1", "MUL", "RET"});
  EXPECT_EQ(to_string(t->A), "3628800");
  EXPECT_EQ(t->psp, 0);
  // Every n that was pushed has been taken off by its own MUL.
  EXPECT_EQ(t->esp, 0);
}

// A program that must break a stack or code limit, with the part of the report that names the
// limit.
struct StackCase {
  const char* name;
  std::vector<std::string> code;
  const char* error;
};

class StackFaults : public ::testing::TestWithParam<StackCase> {
 protected:
  void TearDown() override { reset_machine(); }
};

// The overflow rows loop or call themselves without an exit, so only the fault can end them.
// FOR_IN needs an address and a list but finds a single entry, and RET in a body finds no frame to
// return to.
const StackCase kStackFaults[] = {
    {"ExpressionOverflow", {"a:", "LD_INT 1", "PUSH", "GO @a"}, "expression stack overflow"},
    {"ExpressionUnderflow", {"POP", "END"}, "expression stack underflow"},
    {"DoubleOfNothing", {"DOUBLE", "END"}, "expression stack underflow"},
    {"ForInWithoutItsAddress", {"EMPTY", "PUSH", "FOR_IN", "END"}, "expression stack underflow"},
    {"ParameterOverflow", {"a:", "PPUSH", "GO @a"}, "parameter stack overflow"},
    {"CallOverflow", {"f:", "CALL @f 0 0"}, "call stack overflow"},
    {"ReturnFromTheBody", {"RET"}, "call stack underflow"},
    {"RunningOffTheCodeArea", {"GO 262144"}, "code position outside the code area"},
};

TEST_P(StackFaults, EndTheThreadWithAReport) {
  const StackCase& c = GetParam();
  tmythread* t = run(c.code);
  // Unlike a division by zero, a stack fault ends the thread at once, which is why most of these
  // programs can do without a reachable END.
  EXPECT_FALSE(t->running);
  // A push that does not fit is refused, so a height may reach the limit but not pass it.
  EXPECT_LE(t->esp, kStackSize);
  EXPECT_LE(t->psp, kStackSize);
  EXPECT_LE(t->csp, kStackSize);
  // Exactly one report: the thread must not run on and fault a second time.
  EXPECT_EQ(runtime_error_count(), 1);
  // Only the end of the message is compared, because the report starts with a code position that
  // differs from case to case.
  EXPECT_NE(last_runtime_error().find(std::string(c.error) + ", thread ended!"), std::string::npos)
      << last_runtime_error();
}

INSTANTIATE_TEST_SUITE_P(Stacks, StackFaults, ::testing::ValuesIn(kStackFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Interpreter, LoadFromBuiltinVariableIsRaised) {
  load(assemble({"LD_FROM_KQVAR 1", "END"}));
  startingblock = new ttrigger;
  tmythread* t = start_thread(startingblock);
  try {
    // A single step is enough, since the first instruction is the one that raises. It comes out as
    // an exception rather than as a counted report, so the caller has to catch it.
    one_step(*t);
    FAIL();
  } catch (const foundation::Exception& e) {
    EXPECT_STREQ(e.what(), "Unexpected instruction LD_FROM_KQVAR");
  }
}

// Built-ins of the tests: 1 Sum(a, b) and 2 Fail(x), which raises.
class TestBuiltins : public BuiltinCaller {
 public:
  // One entry per call, holding the built-in's number and the kind that the result had on entry,
  // before it is set.
  std::vector<std::string> seen;
  void call(std::int32_t n, tvalue& result, tmythread& t) override {
    seen.push_back(std::to_string(n) + " A=" + std::to_string(result.typ));
    // The arguments still lie on the parameter stack during the call, the last one at psp - 1 and
    // the one before it at psp - 2.
    if (n == 1) set_int(result, to_int(t.pstack[std::size_t(t.psp - 2)]) + to_int(t.pstack[std::size_t(t.psp - 1)]));
    if (n == 2) throw foundation::Exception("bad " + to_string(t.pstack[std::size_t(t.psp - 1)]));
  }
  const char* name(std::int32_t n) override { return n == 1 ? "Sum" : "Fail"; }
  // Has to agree with the number of arguments that call reads. CALL_KQ names only the built-in, so
  // this count decides how many parameters are removed afterwards.
  std::int32_t arity(std::int32_t n) override { return n == 1 ? 2 : 1; }
};

TEST_F(Interpreter, BuiltinCallsReadTheirArgumentsInPlaceAndPopThemAfter) {
  TestBuiltins b;
  // The 9 is not an argument and has to survive the call. The string is loaded last so that A
  // holds a value which must be cleared before the built-in sees it.
  load(assemble({"LD_INT 9", "PPUSH", "LD_INT 2", "PPUSH", "LD_INT 3", "PPUSH", "LD_STRING 's'",
                 "CALL_KQ 1", "END"}));
  // The caller has to be in place before CALL_KQ is reached, and b must live as long as the thread
  // runs.
  SetBuiltinCaller(&b);
  startingblock = new ttrigger;
  tmythread* t = start_thread(startingblock);
  VELM_run(*t);
  EXPECT_EQ(to_string(t->A), "5");
  // Three values were pushed and the arity of Sum is 2, so only the 9 remains.
  EXPECT_EQ(t->psp, 1);
  ASSERT_EQ(b.seen.size(), 1u);
  EXPECT_EQ(b.seen[0], "1 A=0");  // the accumulator is void on entry
}

TEST_F(Interpreter, BuiltinErrorsAreWrappedWithTheBuiltinsName) {
  TestBuiltins b;
  load(assemble({"LD_INT 4", "PPUSH", "CALL_KQ 2", "END"}));
  SetBuiltinCaller(&b);
  startingblock = new ttrigger;
  tmythread* t = start_thread(startingblock);
  try {
    // The exception from the built-in passes through VELM_run to its caller, with the built-in's
    // name put in front of its message.
    VELM_run(*t);
    FAIL();
  } catch (const foundation::Exception& e) {
    EXPECT_STREQ(e.what(), "VELM function \"Fail\" : bad 4");
  }
  // An exception does not end the thread, in contrast to the stack faults above.
  EXPECT_TRUE(t->running);
  // LD_INT takes words 0 and 1, PPUSH 2, and CALL_KQ the four words 3 to 6, as wide as the
  // placeholder the linker replaces. The counter has already moved on when the built-in raises.
  EXPECT_EQ(t->counter, 7);  // after the call's words
  EXPECT_EQ(t->psp, 1);      // the argument stays
}

}  // namespace
