/*
 * Checks that a compiled script program survives being written to bytes and read back, and that
 * damaged bytes are refused with an exact message. The programs come from two sources: an
 * assembled sample loaded into the global script machine, or a CodeImage filled in by hand.
 * write_code_image turns an image into bytes, read_code_image checks and decodes them, and
 * install_code_image puts the result into the machine. The tests compare images, bytes, checksums
 * and the variables a run leaves behind. As the machine is global, the fixture empties it after
 * each test, and a test that loads a second program resets it first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "script/tests/velm_asm.h"
#include "script/velmcodefile.h"
#include "script/velmemit.h"
#include "script/velmidents.h"
#include "testing/core_links.h"

namespace {

using namespace velm_test;

// Serves only as the name quoted in error messages; the tests read from memory and open no file of
// this name.
const char* const kFile = "Missions\\m\\code.bin";

// A program with every section filled: the starting block stores 6 * 7 in
// global 1 and a string in export 1; a task every 5 ticks counts module
// variable 2 up; the UnitDestroyed handler stores its unit in module
// variable 1 through a function.
const std::vector<std::string> sample = {
    "start:", "LD_ADDR_GLOB 1", "PUSH", "LD_INT 6", "PUSH", "LD_INT 7", "MUL", "ST_TO_ADDR",
    "LD_ADDR_EXP 1", "PUSH", "LD_STRING 'hello'", "ST_TO_ADDR", "LD_REAL 2.5", "END",
    "task:", "LD_ADDR_LOC 2", "PUSH", "LD_LOC 2", "INC", "ST_TO_ADDR", "END",
    "store:", "LD_ADDR_LOC 1", "PUSH", "LD_VAR 0 1", "ST_TO_ADDR", "RET",
    "on2:", "LD_VAR 0 1", "PPUSH", "CALL @store 0 1", "PPOPN 0", "GO @end", "NOP3 7 7", "end:", "END",
    "final:", "LD_STRING ''", "END"};

// Makes an enabled trigger with the other fields left at their defaults. The line is cut to its
// low byte because the record has a single byte for it.
CodeFileTrigger trigger_at(std::int32_t start, std::int32_t line = 0) {
  CodeFileTrigger t;
  t.start = start;
  t.enabled = true;
  t.line = std::uint8_t(line & 0xFF);
  return t;
}

// Loads the sample into the script machine as a compile leaves it.
void load_sample() {
  const Program p = assemble(sample);
  // The sizes are one global, one export and two module variables, the ones the sample code
  // addresses and run_sample prints.
  load(p, 1, 1, 2);
  startingblock = new ttrigger;
  startingblock->start = p.labels.at("start");
  // A line above 255 is chosen on purpose: 300 - 256 = 44 is what must come back after a round
  // trip.
  startingblock->linenum = 300;
  finalblock = new ttrigger;
  finalblock->start = p.labels.at("final");
  // The mark, offset and module number get values different from each other, so a reader that
  // swaps two fields would fail the comparison of images.
  ttrigger* t = new_trigger(nullptr, p.labels.at("task"));
  t->periode = 5;
  t->offset = 1;
  t->mark = 3;
  t->modnum = 2;
  t->enabled = true;
  event_triggers[SE_UnitDestroyed] = new ttrigger;
  event_triggers[SE_UnitDestroyed]->start = p.labels.at("on2");
  event_triggers[SE_UnitDestroyed]->enabled = true;
  make_top_ranges();
  add_ident(global_range, "g", ident_variable);
  add_ident(export_range, "e", ident_variable);
  // The function stands before the two variables, so the test can show that it takes no variable
  // slot: $Main:unit gets address 1 and $Main:n address 2, the numbers the sample code uses.
  add_ident(local_range, "$Main:count", ident_function);  // functions are not variables
  add_ident(local_range, "$Main:unit", ident_variable);
  add_ident(local_range, "$Main:n", ident_variable);
}

// Ties each test to the core links and leaves the global machine empty behind it.
class CodeFile : public ::testing::Test {
 protected:
  zarn_testing::CoreLinks core_links_;

  // Runs after a failed assertion as well, so the triggers and name ranges allocated by
  // load_sample do not reach the next test.
  void TearDown() override {
    reset_machine();
    destroy_ranges();
  }
};

// What the program leaves in the variables after its starting block, five
// ticks and a unit's death.
std::string run_sample() {
  // Variables and triggers are put back to their starting state first, so the function can run
  // once on the loaded program and again on the one read back, with the same outcome.
  compiled = true;
  prepare_vars();
  clear_triggers();
  // Drives ticks 0 to 11. With period 5 and offset 1 the task fires at 6 and 11, which is why
  // variable 2 ends at 2.
  for (std::int32_t t = 0; t <= 11; ++t) {
    simulation::tick = t;
    VELM_tick();
  }
  // Raised after the ticks; the handler passes 77 to the store function, which puts it in module
  // variable 1.
  VELM_event1(SE_UnitDestroyed, 77);
  std::string s;
  // Prints globals, exports and module variables in that order, each closed by a semicolon. Script
  // variables count from 1 while these arrays count from 0, so area[0] is variable 1.
  for (tvalue* area : {globvars, expvars, locvars})
    for (std::int32_t k = 0; k < (area == globvars ? nglob : area == expvars ? nexp : nloc); ++k)
      s += to_string(area[k]) + ";";
  return s;
}

TEST_F(CodeFile, WriteThenReadGivesTheSameProgramChecksumsAndBehaviour) {
  load_sample();
  // The image, both checksums and the bytes are taken before the program runs, so they describe
  // the program as loaded.
  const CodeImage before = current_code_image();
  const tcrc inst = get_crc(true), code = get_crc(false);
  const std::vector<std::uint8_t> bytes = write_code_image(before);
  const std::string ran = run_sample();
  EXPECT_EQ(ran, "42;hello;77;2;");

  // The old program has to be gone before the install, otherwise the comparisons below could pass
  // on what was left in the machine.
  reset_machine();
  destroy_ranges();
  install_code_image(read_code_image(bytes.data(), bytes.size(), kFile));
  EXPECT_EQ(current_code_image(), before);
  EXPECT_EQ(write_code_image(current_code_image()), bytes);
  EXPECT_EQ(get_crc(true), inst);
  EXPECT_EQ(get_crc(false), code);
  // The file holds no source modules, so an installed program has none, even though its module
  // variables keep their names.
  EXPECT_EQ(modules, nullptr);
  ASSERT_NE(startingblock, nullptr);
  EXPECT_EQ(startingblock->linenum, 44);  // line 300 keeps its low byte
  ASSERT_NE(local_range, nullptr);
  // The name was added as $Main:n and is looked up in capitals, so the lookup ignores case.
  const tident* n = find_ident(local_range->idents, "$MAIN:N");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->addr, 2);
  EXPECT_EQ(run_sample(), ran);
}

// Spells each number as four bytes, lowest first: 300 becomes 2C 01 00 00. The cast to unsigned
// makes the shift of a negative number plain bit movement.
std::vector<std::uint8_t> le(std::initializer_list<std::int32_t> words) {
  std::vector<std::uint8_t> b;
  for (std::int32_t w : words)
    for (int s = 0; s < 32; s += 8) b.push_back(std::uint8_t(std::uint32_t(w) >> s));
  return b;
}

// Joins byte runs in the order given, so an expected file can be written section by section.
std::vector<std::uint8_t> cat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> b;
  for (const auto& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

// Builds a trigger record by hand, independently of the writer: four words, the enabled flag
// padded to four bytes, the module number and one byte of line, 16 + 4 + 4 + 1 = 25 bytes.
std::vector<std::uint8_t> record(std::int32_t start, std::int32_t mark, std::int32_t periode, std::int32_t offset,
                                 std::uint8_t enabled, std::int32_t modnum, std::uint8_t line) {
  return cat({le({start, mark, periode, offset}), {enabled, 0, 0, 0}, le({modnum}), {line}});
}

// Fixes the order of the file byte by byte: three variable counts, blocks led by a kind byte and
// ended by 0, counted triggers, handlers led by their event number and ended by a zero word, then
// code, strings and the three name lists. Strings have a four-byte length, names a one-byte
// length. Without this test, writer and reader could change together and still agree with each
// other.
TEST_F(CodeFile, TheFileLayoutIsExact) {
  CodeImage im;
  im.nglob = 1;
  im.has_starting = true;
  im.starting = {0, 2, 3, 4, true, 5, 44};
  // Starts at word 3, the second END, as the reader accepts only the start of an instruction;
  // words 0 and 1 are LD_INT with its operand.
  im.triggers.push_back({3, 0, 10, 0, false, 1, 7});
  im.events.push_back({SE_McDone, trigger_at(0)});
  im.code = {op_LD_INT, 5, op_END, op_END};
  im.strings = {"ab", ""};
  im.globals = {"g"};
  const std::vector<std::uint8_t> expected =
      cat({le({1, 0, 0}), {1}, record(0, 2, 3, 4, 1, 5, 44), {0}, le({1}), record(3, 0, 10, 0, 0, 1, 7),
           le({SE_McDone}), record(0, 0, 0, 0, 1, 0, 0), le({0}), le({4, op_LD_INT, 5, op_END, op_END}),
           le({2, 2}), {'a', 'b'}, le({0}), le({1}), {1, 'g'}, le({0}), le({0})});
  EXPECT_EQ(write_code_image(im), expected);
  EXPECT_EQ(read_code_image(expected.data(), expected.size(), kFile), im);
}

TEST_F(CodeFile, EmptySectionsAndLongNamesReadBack) {
  CodeImage im;
  // 255 characters is the most a one-byte length can express, and the empty name is the other
  // extreme.
  im.globals = {std::string(255, 'x'), ""};
  im.nglob = 2;
  const std::vector<std::uint8_t> bytes = write_code_image(im);
  // counts, block end, no triggers, no events, no code, no strings, names
  EXPECT_EQ(bytes.size(), 12u + 1 + 4 + 4 + 4 + 4 + (4 + 256 + 1) + 4 + 4);
  EXPECT_EQ(read_code_image(bytes.data(), bytes.size(), kFile), im);
}

TEST_F(CodeFile, AnUnknownBlockKindIsSkipped) {
  const std::vector<std::uint8_t> bytes =
      cat({le({0, 0, 0}), {7, 2}, record(0, 0, 0, 0, 1, 0, 0), {0}, le({0, 0, 1, op_END, 0, 0, 0, 0})});
  const CodeImage im = read_code_image(bytes.data(), bytes.size(), kFile);
  EXPECT_FALSE(im.has_starting);
  EXPECT_TRUE(im.has_final);
}

TEST_F(CodeFile, AFileCutAnywhereIsAnUnexpectedEnd) {
  load_sample();
  const std::vector<std::uint8_t> bytes = write_code_image(current_code_image());
  // Tries every length short of the whole file. A failure is recorded without stopping, so one run
  // lists all the bad cuts.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    try {
      read_code_image(bytes.data(), n, kFile);
      ADD_FAILURE() << "cut at " << n;
    } catch (const foundation::Exception& e) {
      // This message names the loading routine and not the file, unlike those for damaged content.
      EXPECT_STREQ(e.what(), "Unexpected end of file (VELM_load_bin)") << "cut at " << n;
    }
  }
}

TEST_F(CodeFile, ARefusedFileLeavesTheLoadedProgram) {
  load_sample();
  const CodeImage before = current_code_image();
  CodeImage bad = before;
  // 0 is not an instruction code, so the file is well formed but its program is refused.
  bad.code[0] = 0;
  const std::vector<std::uint8_t> bytes = write_code_image(bad);
  // The argument is evaluated first, so the reader throws before install_code_image is entered and
  // the machine is not touched.
  EXPECT_THROW(install_code_image(read_code_image(bytes.data(), bytes.size(), kFile)), foundation::Exception);
  EXPECT_EQ(current_code_image(), before);
}

// ---- Damaged files ------------------------------------------------------------------------

struct DamageCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters and
  // digits.
  const char* name;
  std::function<void(CodeImage&)> image;                 // a change of the program, or
  std::function<void(std::vector<std::uint8_t>&)> bytes;  // a change of the file
  // The text expected after the file name and a colon.
  std::string error;
};

// A valid small program: globals 2, exports 1, module variables 1, strings 1.
CodeImage small(std::vector<std::int32_t> code) {
  // The counts agree with the name lists, and the one block starts at word 0. The byte offsets
  // used by the damage table depend on this shape, so a new block or trigger here would shift
  // them.
  CodeImage im;
  im.has_starting = true;
  im.starting = trigger_at(0);
  im.code = std::move(code);
  im.strings = {"s"};
  im.globals = {"a", "b"};
  im.exports = {"c"};
  im.locals = {"d"};
  im.nglob = 2;
  im.nexp = im.nloc = 1;
  return im;
}

// Combines the clean-up of the fixture with one row of the table per test.
class DamagedFile : public CodeFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsRefusedNamingTheFileAndTheFault) {
  const DamageCase& c = GetParam();
  CodeImage im = small({op_LD_INT, 1, op_END});
  // A change of the image comes before writing and a change of the bytes after it. The writer does
  // not check the program, which is what lets a bad image reach the reader. A member given as
  // nullptr is empty and skipped.
  if (c.image) c.image(im);
  std::vector<std::uint8_t> bytes = write_code_image(im);
  if (c.bytes) c.bytes(bytes);
  try {
    read_code_image(bytes.data(), bytes.size(), kFile);
    FAIL() << "accepted";
  } catch (const foundation::Exception& e) {
    EXPECT_EQ(std::string(e.what()), std::string(kFile) + ": " + c.error);
  }
}

void set_code(CodeImage& im, std::vector<std::int32_t> code) { im.code = std::move(code); }

// Byte offsets in the file of small(): counts 0..11, block 12..37, then n.
constexpr std::size_t kTriggerCount = 39;

DamageCase image_case(const char* name, std::vector<std::int32_t> code, std::string error) {
  // The code is captured by copy because the table keeps the case long after this call has
  // returned.
  return {name, [code](CodeImage& im) { set_code(im, code); }, nullptr, std::move(error)};
}

const std::int32_t K = op_CALL_KQ;

// Byte changes mostly alter the top byte of a count: 2 global variables become 0x80000002, read as
// -2147483646. The stack cases rest on PUSH adding one value and POP taking one. In
// PathsMeetWithTwoHeights the jump reaches word 4 with height 0, the straight path with 1. In
// FunctionPopsItsCallersValues the function starts from height 0 of its own, so the caller's PUSH
// does not cover its POP.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFile,
    ::testing::Values(
        DamageCase{"NegativeVariableCount", nullptr, [](auto& b) { b[3] = 0x80; },
                   "negative count -2147483646 of global variables"},
        DamageCase{"NegativeTriggerCount", nullptr, [](auto& b) { b[kTriggerCount + 3] = 0xFF; },
                   "negative count -16777216 of triggers"},
        DamageCase{"EventNumberOutside",
                   [](CodeImage& im) { im.events.push_back({70, trigger_at(0)}); }, nullptr,
                   "event number 70 outside 1..69"},
        DamageCase{"TooManyCodeWords", nullptr,
                   [](auto& b) {
                     // The trigger count takes bytes 39 to 42 and the event end 43 to 46, so the
                     // code count starts at 47. The bytes 01 00 04 00 make 0x40001 = 262145, one
                     // above the limit.
                     const std::size_t w = kTriggerCount + 8;  // after n = 0 and the event end
                     b[w] = 0x01, b[w + 1] = 0x00, b[w + 2] = 0x04, b[w + 3] = 0x00;
                   },
                   "262145 code words exceed the code area of 262144"},
        DamageCase{"TooManyStrings",
                   [](CodeImage& im) { im.strings.assign(65537, ""); }, nullptr,
                   "65537 strings exceed the string pool of 65536"},
        DamageCase{"NegativeStringLength", nullptr,
                   [](auto& b) { b[kTriggerCount + 8 + 4 + 12 + 4 + 3] = 0xFF; },
                   "negative length -16777215 of string 1"},
        DamageCase{"BytesAfterTheEnd", nullptr, [](auto& b) { b.push_back(0); },
                   "1 bytes follow the end of the program"},
        image_case("OpcodeZero", {0, op_END}, "unknown instruction code 0 at 0"),
        image_case("OpcodeAboveTheTable", {op_END, 82}, "unknown instruction code 82 at 1"),
        image_case("TickTestIsNeverEmitted", {op_TICKTEST, op_END}, "unknown instruction code 4 at 0"),
        image_case("LdFromKqvarIsNeverEmitted", {op_LD_FROM_KQVAR, 1, 0, 0, op_END},
                   "unknown instruction code 61 at 0"),
        image_case("OperandsPastTheEnd", {op_LD_INT}, "LD_INT at 0 runs past the end of the code"),
        image_case("GlobalVariable", {op_LD_GLOB, 3, 0, 0, op_END},
                   "global variable 3 of LD_GLOB at 0 outside 1..2"),
        image_case("ExportVariable", {op_LD_ADDR_EXP, 2, 0, 0, op_END},
                   "export variable 2 of LD_ADDR_EXP at 0 outside 1..1"),
        image_case("ModuleVariableZero", {op_LD_FROM_LOC, 0, 0, 0, op_END},
                   "module variable 0 of LD_FROM_LOC at 0 outside 1..1"),
        image_case("BuiltinVariable", {op_LD_KQVAR, 85, 0, 0, op_END},
                   "built-in variable 85 of LD_KQVAR at 0 outside 1..84"),
        image_case("BuiltinFunction", {K, 572, 0, 0, op_END},
                   "built-in function 572 of CALL_KQ at 0 outside 1..571"),
        image_case("EmptyBuiltinSlot", {K, 514, 0, 0, op_END},
                   "built-in function 514 of CALL_KQ at 0 is an empty slot"),
        image_case("ReservedWord", {op_LD_GLOB, 1, 0, 9, op_END}, "reserved operand word of LD_GLOB at 0 is not 0"),
        image_case("StringNumber", {op_LD_STRING, 2, op_END}, "string 2 of LD_STRING at 0 outside 1..1"),
        image_case("LocalVariableZero", {op_LD_VAR, 0, 0, 0, op_END},
                   "local variable 0 of LD_VAR at 0 outside 1..2048"),
        image_case("NegativeDistance", {op_LD_ADDR_VAR, -1, 1, 0, op_END},
                   "static distance -1 of LD_ADDR_VAR at 0 outside 0..2047"),
        image_case("PopCount", {op_PPOPN, 5000, op_END}, "pop count 5000 of PPOPN at 0 outside 0..2048"),
        image_case("CallArguments", {op_CALL, 5, 0, -1, op_END, op_RET},
                   "argument count -1 of CALL at 0 outside 0..2048"),
        image_case("JumpIntoAnOperand", {op_GO, 3, op_LD_INT, 0, op_END},
                   "jump target 3 of GO at 0 is not the start of an instruction"),
        image_case("JumpOutsideTheCode", {op_IFFALSE, 9, op_END},
                   "jump target 9 of IFFALSE at 0 is not the start of an instruction"),
        image_case("CallIntoAnOperand", {op_CALL, 1, 0, 0, op_END},
                   "call target 1 of CALL at 0 is not the start of an instruction"),
        DamageCase{"TriggerInsideAnInstruction", [](CodeImage& im) { im.triggers.push_back(trigger_at(1)); },
                   nullptr, "trigger 1 starts at 1, not at the start of an instruction"},
        DamageCase{"HandlerOutsideTheCode",
                   [](CodeImage& im) { im.events.push_back({SE_UnitDestroyed, trigger_at(3)}); }, nullptr,
                   "the handler of event 2 starts at 3, not at the start of an instruction"},
        DamageCase{"BlockWithoutCode", [](CodeImage& im) { im.code.clear(); }, nullptr,
                   "the starting block starts at 0, not at the start of an instruction"},
        image_case("PopOfAnEmptyStack", {op_POP, op_END}, "expression stack underflow at POP at 0"),
        image_case("ForLoopWithoutItsTwoValues", {op_PUSH, op_FOR_TO, op_END},
                   "expression stack underflow at FOR_TO at 1"),
        image_case("FunctionPopsItsCallersValues", {op_PUSH, op_CALL, 7, 0, 0, op_POP, op_END, op_POP, op_RET},
                   "expression stack underflow at POP at 7"),
        image_case("PathsMeetWithTwoHeights", {op_IFFALSE, 4, op_PUSH, op_NOP, op_END},
                   "expression stack heights 0 and 1 meet at 4"),
        image_case("LoopGrowsTheStack", {op_PUSH, op_GO, 0}, "expression stack heights 0 and 1 meet at 0"),
        image_case("CodeRunsOffTheEnd", {op_LD_INT, 1}, "the code runs past its end after LD_INT at 0")),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CodeFile, DeepExpressionsUpToTheStackSizeAreAccepted) {
  // Each PUSH raises the stack by one, so 2048 of them fill it exactly; the one inserted below
  // makes 2049 and must be refused.
  std::vector<std::int32_t> code(2048, op_PUSH);
  code.push_back(op_END);
  CodeImage im = small(code);
  std::vector<std::uint8_t> bytes = write_code_image(im);
  EXPECT_NO_THROW(read_code_image(bytes.data(), bytes.size(), kFile));
  im.code.insert(im.code.begin(), op_PUSH);
  bytes = write_code_image(im);
  EXPECT_THROW(read_code_image(bytes.data(), bytes.size(), kFile), foundation::Exception);
}

}  // namespace
