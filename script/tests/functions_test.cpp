// The built-in table, its lookup, the argument conversions of the call
// dispatch, the error path through CALL_KQ, a wired built-in and the
// mission-start reset.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "ai/umc.h"
#include "ai/umc_script_calls.h"
#include "foundation/exception.h"
#include "foundation/pak.h"
#include "foundation/text.h"
#include "script/tests/velm_asm.h"
#include "script/velmfunctions.h"
#include "script/velmtags.h"
#include "script/velmvariables.h"
#include "world/udatstr_globals.h"
#include "testing/core_links.h"

namespace {

using namespace velm_test;

// ---- Table facts -------------------------------------------------------------------

TEST(VelmFunctionTable, HasFiveHundredSeventyOneSlotsWithOneEmpty) {
  // Script numbers run from 1 while the tables are indexed from 0, so slot n is read at n - 1
  // throughout these tests. Forgetting the shift would compare each slot with its neighbour.
  ASSERT_EQ(velm_fce_table.size(), 571u);
  std::int32_t empty = 0;
  for (std::int32_t n = 1; n <= kVelmFunctionCount; ++n)
    if (*sfce_names[std::size_t(n - 1)] == '\0') {
      ++empty;
      // The unused slot must sit at its known number. A second unnamed slot would fail here as
      // well as in the count below.
      EXPECT_EQ(n, kEmptyVelmFunction);
    }
  EXPECT_EQ(empty, 1);
  const tvelm_fce& e = velm_fce_table[std::size_t(kEmptyVelmFunction - 1)];
  EXPECT_STREQ(e.pars, "");
  EXPECT_STREQ(e.conv, "");
  EXPECT_STREQ(e.var_names, "");
}

// Names are folded to upper case before they enter the set, so two names differing in case alone
// collide. Lookup ignores case, and such a pair would leave one built-in out of reach by name.
TEST(VelmFunctionTable, NamesAreUniqueWithoutRegardToCase) {
  std::set<std::string> seen;
  for (const char* name : sfce_names)
    if (*name != '\0') {
      EXPECT_TRUE(seen.insert(foundation::upper(name)).second) << name;
    }
  // 571 slots less the one without a name.
  EXPECT_EQ(seen.size(), 570u);
}

// Both code strings hold one letter per argument, so their lengths must agree even where the
// letters differ. Seven is reached by McSChangeVehicles with "iilllli".
TEST(VelmFunctionTable, CodesAreKnownAndAritiesAtMostSeven) {
  for (const tvelm_fce& f : velm_fce_table) {
    EXPECT_LE(std::strlen(f.pars), 7u) << f.name;
    EXPECT_EQ(std::strlen(f.pars), std::strlen(f.conv)) << f.name;
    // The loop stops at the terminator before calling strchr, which would otherwise find the
    // terminating zero of the code set and accept it.
    for (const char* c = f.conv; *c != '\0'; ++c) EXPECT_NE(std::strchr("isbl-", *c), nullptr) << f.name;
    for (const char* c = f.pars; *c != '\0'; ++c) EXPECT_NE(std::strchr("isbl-", *c), nullptr) << f.name;
  }
}

// The total of differing slots and the named rows work together: five slots differ in the whole
// table, and these five rows each differ, so no other slot can. A new mismatch has to be entered
// in both places.
TEST(VelmFunctionTable, FiveSlotsConvertOtherwiseThanTheirCodes) {
  struct Row {
    std::int32_t number;
    const char* name;
    const char* pars;
    const char* conv;
  };
  const Row rows[] = {
      {535, "RemoveBuildingShapeFromArea", "iiiii-", "iiiiii"},
      {541, "GetUnitsNearUnit", "-ii", "lii"},
      {557, "PlaySoundXYLoop", "iii", "iis"},
      {566, "ComCraneBuild", "iiiii", "liiii"},
      {567, "AddComCraneBuild", "iiiii", "liiii"},
  };
  std::int32_t differing = 0;
  for (const tvelm_fce& f : velm_fce_table)
    if (std::strcmp(f.pars, f.conv) != 0) ++differing;
  EXPECT_EQ(differing, 5);
  for (const Row& r : rows) {
    const tvelm_fce& f = velm_fce_table[std::size_t(r.number - 1)];
    EXPECT_STREQ(f.name, r.name);
    EXPECT_STREQ(f.pars, r.pars);
    EXPECT_STREQ(f.conv, r.conv);
  }
}

// Sorts the named slots by their parameter text: a text of its own, the bare function name as a
// placeholder, or nothing. An empty text is accepted only for a built-in without parameters, while
// ResetFog shows that a built-in without parameters may still carry its name.
TEST(VelmFunctionTable, ParameterTextsAreOwnTextsNamesOrEmpty) {
  std::int32_t own = 0, as_name = 0, empty = 0;
  for (const tvelm_fce& f : velm_fce_table) {
    if (*f.name == '\0') continue;
    if (*f.var_names == '\0') {
      ++empty;
      EXPECT_STREQ(f.pars, "") << f.name;
    } else if (std::strcmp(f.var_names, f.name) == 0) {
      ++as_name;
    } else {
      ++own;
    }
  }
  // The three counts add up to the 570 named slots (244 + 304 + 22), so changing the text of one
  // slot moves two of them.
  EXPECT_EQ(own, 244);
  EXPECT_EQ(as_name, 304);
  EXPECT_EQ(empty, 22);
}

// One expected slot, with number counted from 1 as in scripts.
struct SlotRow {
  std::int32_t number;
  const char* name;
  const char* pars;
  const char* text;
};

class VelmFunctionSlots : public ::testing::TestWithParam<SlotRow> {};

// Names, codes and texts are read here from three separate arrays under the same index, so an
// entry missing from one of them shows up as a shifted row.
TEST_P(VelmFunctionSlots, HoldTheirNameCodesAndText) {
  const SlotRow& r = GetParam();
  EXPECT_STREQ(sfce_names[std::size_t(r.number - 1)], r.name);
  EXPECT_STREQ(sfce_pars[std::size_t(r.number - 1)], r.pars);
  EXPECT_STREQ(sfce_var_names[std::size_t(r.number - 1)], r.text);
}

// The rows include both ends of the table (1 and 571) and both neighbours of the empty slot 514,
// where a shift by one would show first.
INSTANTIATE_TEST_SUITE_P(
    Rows, VelmFunctionSlots,
    ::testing::Values(SlotRow{1, "Replace", "li-", "list : list; index : integer; item : varies"},
                      SlotRow{3, "Delete", "li", "Delete"}, SlotRow{4, "ExclusiveOn", "", ""},
                      SlotRow{12, "Rand", "ii", "min : integer; max : integer"},
                      SlotRow{50, "PlaceUnitXYR", "iiiib",
                              "unit : integer; x : integer; y : integer; radius : integer; use_materialisation:boolean"},
                      SlotRow{243, "TeleportExit", "iii", "TeleportExit"},
                      SlotRow{335, "ResetFog", "", "ResetFog"},
                      SlotRow{397, "McBase", "illlll", "McBase"},
                      SlotRow{407, "McSChangeVehicles", "iilllli", "McSChangeVehicles"},
                      SlotRow{513, "CheckBuildUpArea", "iil", "CheckBuildUpArea"},
                      SlotRow{515, "GetHumansKilled", "i", "GetHumansKilled"},
                      SlotRow{548, "TimerStart", "", ""},
                      SlotRow{551, "CreateDepot", "iiisiii",
                              "x : integer; y : integer; dir : integer; bname : string; cans : integer; oil : "
                              "integer; veverovo : Integer"},
                      SlotRow{568, "GetBinaryNumber", "iii",
                              "Value : Integer; Position : Integer; Length : Integer);"},
                      SlotRow{571, "IsInvisible", "i", "UnitID : Integer"}));

// ---- Lookup ------------------------------------------------------------------------

struct LookupRow {
  const char* name;
  bool found;
  // Not compared when found is false; such rows carry 0 as a filler.
  std::int32_t number;
};

class VelmFunctionLookup : public ::testing::TestWithParam<LookupRow> {};

// The number starts at -7, which no slot has, so a failed lookup is seen to leave the caller's
// variable untouched instead of writing a zero.
TEST_P(VelmFunctionLookup, IgnoresCase) {
  std::int32_t n = -7;
  EXPECT_EQ(is_velm_fce(GetParam().name, n), GetParam().found);
  EXPECT_EQ(n, GetParam().found ? GetParam().number : -7);
}

// "Ran" and "Randx" rule out matching by prefix in either direction. The empty name must fail too,
// although slot 514 has an empty name in the table.
INSTANTIATE_TEST_SUITE_P(Names, VelmFunctionLookup,
                         ::testing::Values(LookupRow{"Rand", true, 12}, LookupRow{"rand", true, 12},
                                           LookupRow{"RAND", true, 12}, LookupRow{"Replace", true, 1},
                                           LookupRow{"isinvisible", true, 571},
                                           LookupRow{"GetHumansKilled", true, 515},
                                           LookupRow{"checkbuilduparea", true, 513},
                                           LookupRow{"multiplayer_loose_message", true, 521},
                                           LookupRow{"", false, 0}, LookupRow{"Ran", false, 0},
                                           LookupRow{"Randx", false, 0}, LookupRow{"tick", false, 0}));

// Goes through the whole table in lower case, so an entry hidden behind another or filed under the
// wrong number is found even if the sample rows above miss it.
TEST(VelmFunctionLookup, FindsEveryNameAtItsOwnNumber) {
  EXPECT_EQ(velm_fce_list().size(), 570u);
  for (std::int32_t n = 1; n <= kVelmFunctionCount; ++n) {
    const std::string name = sfce_names[std::size_t(n - 1)];
    if (name.empty()) continue;
    std::int32_t found = 0;
    ASSERT_TRUE(is_velm_fce(foundation::lower(name), found)) << name;
    EXPECT_EQ(found, n) << name;
  }
}

// ---- Conversions -------------------------------------------------------------------

// A thread whose parameter stack holds the given value.
struct Stack {
  // Here psp is both the number of values held and the index of the next free cell.
  tmythread t;
  Stack() = default;
  // Releases the cells from the top down, including strings and lists that a conversion left in
  // them. The tests therefore must not release what the converted arguments point to.
  ~Stack() {
    while (t.psp > 0) finalize_var(t.pstack[std::size_t(--t.psp)]);
  }
  // Hands out the next cell to be filled in place; a cell that is left alone stays void, which is
  // what Kind::Void relies on.
  tvalue& push() { return t.pstack[std::size_t(t.psp++)]; }
};

// Half is kept apart from Real because 2.5 lies exactly between two integers and shows the
// rounding rule, which 2.6 cannot.
enum class Kind { Void, Int, Real, Half, String, List };

void make(tvalue& v, Kind k) {
  switch (k) {
    case Kind::Void: break;
    case Kind::Int: set_int(v, 5); break;
    case Kind::Real: set_real(v, 2.6); break;
    case Kind::Half: set_real(v, 2.5); break;
    case Kind::String: set_string(v, strtomystr("abc")); break;
    case Kind::List: {
      // The same cursor is passed to both appends and has to start as null for a new list.
      tlist* c = nullptr;
      add_int_at_end(v, c, 7);
      add_int_at_end(v, c, 8);
      break;
    }
  }
}

// One source value and what each conversion code must make of it.
struct ConvRow {
  const char* label;
  Kind kind;
  std::int32_t as_int;
  bool as_bool;
  const char* as_string;
  std::int32_t list_items;  // items the 'l' conversion passes
  const char* cell_after_l;  // text of the stack cell after the 'l' conversion
};

class VelmArgumentConversion : public ::testing::TestWithParam<ConvRow> {};

// The same value is pushed five times, giving each code a fresh cell. This matters because the 'l'
// conversion rewrites its cell, and a shared one would spoil the checks of the other codes.
TEST_P(VelmArgumentConversion, OfEachCode) {
  const ConvRow& r = GetParam();
  Stack s;
  for (int k = 0; k < 5; ++k) make(s.push(), r.kind);
  tvelm_args a;
  convert_velm_args("ibsl-", s.t, a);
  // The result arrays are indexed by the argument's position, not by a count per type: with
  // "ibsl-" the boolean is at b[1] and the list at l[3], and the entries of other types at those
  // positions are not meaningful.
  EXPECT_EQ(a.i[0], r.as_int);
  EXPECT_EQ(a.b[1], r.as_bool);
  EXPECT_EQ(a.s[2], r.as_string);
  EXPECT_EQ(plist_length(a.l[3]), r.list_items);
  EXPECT_EQ(s.t.pstack[3].typ, vk_list);  // the cell itself became the list
  // The argument points at the list in the stack cell and is no copy, so it is valid only as long
  // as that cell is.
  EXPECT_EQ(a.l[3], s.t.pstack[3].listval);
  EXPECT_EQ(to_string(s.t.pstack[3]), r.cell_after_l);
  EXPECT_EQ(a.v[4], &s.t.pstack[4]);  // unconverted: the cell itself
  EXPECT_EQ(s.t.pstack[4].typ, s.t.pstack[0].typ);
  // Conversion leaves the stack pointer alone, so removing the arguments is a separate step that
  // can be left out when a call fails.
  EXPECT_EQ(s.t.psp, 5);  // nothing is popped
}

// A void converts to the zero of each type and to an empty list. A string or list gives its length
// as an integer, so "abc" is 3 and [7,8] is 2. A single value becomes a list of one item, while a
// list passes with its own items.
INSTANTIATE_TEST_SUITE_P(Kinds, VelmArgumentConversion,
                         ::testing::Values(ConvRow{"Void", Kind::Void, 0, false, "", 0, "[]"},
                                           ConvRow{"Int", Kind::Int, 5, true, "5", 1, "[5]"},
                                           ConvRow{"Real", Kind::Real, 3, true, "2.6", 1, "[2.6]"},
                                           ConvRow{"HalfRoundsToEven", Kind::Half, 2, true, "2.5", 1, "[2.5]"},
                                           ConvRow{"StringGivesItsLength", Kind::String, 3, true, "abc", 1, "[abc]"},
                                           ConvRow{"ListGivesItsCount", Kind::List, 2, true, "[7,8]", 2, "[7,8]"}),
                         [](const auto& info) { return std::string(info.param.label); });

// With four values held and three codes, the first argument is at cell 4 - 3 = 1. Counting from
// the bottom of the stack instead would yield 99.
TEST(VelmArgumentConversion, TheFirstArgumentLiesDeepest) {
  Stack s;
  set_int(s.push(), 99);  // below the arguments
  set_int(s.push(), 1);
  set_int(s.push(), 2);
  set_int(s.push(), 3);
  tvelm_args a;
  convert_velm_args("iii", s.t, a);
  EXPECT_EQ(a.i[0], 1);
  EXPECT_EQ(a.i[1], 2);
  EXPECT_EQ(a.i[2], 3);
}

// The item keeps its integer type inside the new list, and the cell's item count has to be set
// along with the list itself.
TEST(VelmArgumentConversion, AListOfAnIntegerHoldsThatInteger) {
  Stack s;
  set_int(s.push(), 5);
  tvelm_args a;
  convert_velm_args("l", s.t, a);
  ASSERT_EQ(plist_length(a.l[0]), 1);
  EXPECT_EQ(a.l[0]->value.typ, vk_int);
  EXPECT_EQ(a.l[0]->value.intval, 5);
  EXPECT_EQ(s.t.pstack[0].listcount, 1);
}

// The count is checked against the number of codes, so a short stack raises an error instead of
// reading below its bottom.
TEST(VelmArgumentConversion, TooFewValuesOnTheStackIsAnError) {
  Stack s;
  set_int(s.push(), 1);
  tvelm_args a;
  try {
    convert_velm_args("ii", s.t, a);
    FAIL();
  } catch (const foundation::Exception& e) {
    EXPECT_STREQ(e.what(), "parameter stack holds 1 values, 2 expected");
  }
}

// ---- Calls through CALL_KQ ---------------------------------------------------------

class VelmCall : public ::testing::Test {
 protected:
  VelmCall() { ai::register_commander_calls(); }  // the commanders' built-ins reach the AI
  // The script machine and the commanders are global, so both are put back here; otherwise
  // commanders registered by one test would still exist in the next.
  void TearDown() override {
    reset_machine();
    ai::destroy_mcs();
    ai::init_mc();
  }
  // Runs the program as a body thread; the error text, empty when none.
  std::string run(const std::vector<std::string>& lines) {
    // Each call loads a new program, but commander state outlives it within a test, which lets a
    // later run use an id obtained from an earlier one.
    load(assemble(lines));
    startingblock = new ttrigger;
    thread = start_thread(startingblock);
    try {
      VELM_run(*thread);
    } catch (const foundation::Exception& e) {
      return e.what();
    }
    return {};
  }
  // Set by run() and still readable after it returns, also after an error, so tests can look at
  // the stack and at the result register A.
  tmythread* thread = nullptr;
};

// A call that must fail, with the full text expected from it.
struct ErrorRow {
  std::int32_t number;
  std::vector<std::string> args;  // loads, each pushed
  const char* error;
};

class VelmCallErrors : public VelmCall, public ::testing::WithParamInterface<ErrorRow> {};

// Builds a program that pushes the given arguments and calls the slot. The expected texts begin
// with the built-in's name, which the CALL_KQ path adds: the same error raised through
// call_velm_fce directly has no such prefix.
TEST_P(VelmCallErrors, NameTheBuiltin) {
  std::vector<std::string> code;
  for (const std::string& a : GetParam().args) {
    code.push_back(a);
    code.push_back("PPUSH");
  }
  code.push_back("CALL_KQ " + std::to_string(GetParam().number));
  code.push_back("END");
  EXPECT_EQ(run(code), GetParam().error);
  EXPECT_EQ(thread->psp, std::int32_t(GetParam().args.size()));  // the arguments stay after an error
  EXPECT_EQ(akt_thread, thread);
}

// The two rows fail at different stages: SetNextMission gets its argument and rejects 5 itself,
// while McRegistry is stopped by the conversion because one of its two arguments is absent.
INSTANTIATE_TEST_SUITE_P(
    Rows, VelmCallErrors,
    ::testing::Values(ErrorRow{536, {"LD_INT 5"}, "VELM function \"SetNextMission\" : SetNextMission value 5 Violates the 1..3 range"},
                      ErrorRow{399, {"LD_INT 1"},
                               "VELM function \"McRegistry\" : parameter stack holds 1 values, 2 expected"}));

// Every slot still without a routine says so under its own name, whatever
// its arguments, and leaves them on the stack.
TEST_F(VelmCall, ASlotWithoutARoutineNamesItself) {
  for (std::int32_t n = 1; n <= kVelmFunctionCount; ++n) {
    if (n == kEmptyVelmFunction || velm_fce_implemented(n)) continue;
    const tvelm_fce& f = velm_fce_table[std::size_t(n - 1)];
    std::vector<std::string> code;
    // Pushes one integer per parameter, so that a wrong argument count cannot be the reason for
    // the failure.
    for (std::size_t k = 0; k < std::strlen(f.pars); ++k) code.insert(code.end(), {"LD_INT 1", "PPUSH"});
    code.insert(code.end(), {"CALL_KQ " + std::to_string(n), "END"});
    EXPECT_EQ(run(code), "VELM function \"" + std::string(f.name) + "\" : not implemented") << n;
    EXPECT_EQ(thread->psp, std::int32_t(std::strlen(f.pars))) << n;
    // Clears the failed thread and program before the next slot is tried.
    reset_machine();
  }
}

// Covers the unnamed slot 514, the numbers just outside either end of the table and a negative
// one. Each is passed over without an error: the pushed argument stays and the result is void.
TEST_F(VelmCall, TheEmptySlotAndNumbersOutsideTheTableCallNothing) {
  for (const char* n : {"514", "0", "572", "-3"}) {
    EXPECT_EQ(run({"LD_INT 4", "PPUSH", std::string("CALL_KQ ") + n, "END"}), "") << n;
    EXPECT_EQ(thread->psp, 1) << n;
    EXPECT_EQ(thread->A.typ, vk_none) << n;
    EXPECT_EQ(akt_thread, thread) << n;
  }
}

TEST_F(VelmCall, ABuiltinWithoutParametersLeavesTheStackAndAVoidResult) {
  // Set away from the default, so that the 1 found afterwards proves that InitUc really ran.
  VELMuc.side = 7;
  EXPECT_EQ(run({"LD_INT 9", "PPUSH", "LD_INT 3", "CALL_KQ 18", "END"}), "");  // InitUc
  EXPECT_EQ(thread->psp, 1);
  EXPECT_EQ(thread->A.typ, vk_none);  // released before the call, nothing stored
  EXPECT_EQ(VELMuc.side, 1);
}

// The 77 lies below the two arguments and must survive the call; popping one value too many would
// take it.
TEST_F(VelmCall, McRegistryMakesACommanderAndPopsItsTwoArguments) {
  ai::init_mc();
  // McRegistry(2, [])
  EXPECT_EQ(run({"LD_INT 77", "PPUSH", "LD_INT 2", "PPUSH", "EMPTY", "PPUSH", "CALL_KQ 399", "END"}), "");
  EXPECT_EQ(thread->psp, 1);  // exactly the two arguments removed
  ASSERT_EQ(thread->A.typ, vk_int);
  const std::int32_t id = thread->A.intval;
  EXPECT_GT(id, 0);
  // McRegistryChangeOptions(id, 5): the integer becomes the list [5]; a live
  // registry answers true.
  EXPECT_EQ(run({"LD_INT " + std::to_string(id), "PPUSH", "LD_INT 5", "PPUSH", "CALL_KQ 400", "END"}), "");
  EXPECT_EQ(thread->psp, 0);
  EXPECT_EQ(to_int(thread->A), 1);
  // 250 is not the id of a registered commander here, so the call answers 0 rather than raising an
  // error.
  EXPECT_EQ(run({"LD_INT 250", "PPUSH", "EMPTY", "PPUSH", "CALL_KQ 400", "END"}), "");
  EXPECT_EQ(to_int(thread->A), 0);
}

TEST(VelmFunctionsBuilt, EveryBuiltSlotIsNamedAndEveryOtherReportsNotImplemented) {
  std::int32_t built = 0;
  for (std::int32_t n = 1; n <= kVelmFunctionCount; ++n) {
    if (!velm_fce_implemented(n)) continue;
    ++built;
    EXPECT_NE(*sfce_names[std::size_t(n - 1)], '\0') << n;
  }
  // The core routines below and whatever families of built-ins are entered.
  EXPECT_GE(built, 20);
  // These are the twenty slots behind the lower bound above, so the bound holds even when no other
  // family of built-ins is entered.
  const std::pair<std::int32_t, const char*> wired[] = {
      {4, "ExclusiveOn"}, {5, "ExclusiveOff"}, {67, "Wait"}, {68, "DWait"}, {109, "SetTag"}, {110, "GetTag"},
      {427, "RaiseVelmEvent"},
      {18, "InitUc"},    {19, "InitHc"},    {20, "InitVc"},   {21, "InitBc"},
      {397, "McBase"},   {398, "McMove"},   {399, "McRegistry"}, {400, "McRegistryChangeOptions"},
      {401, "McDefend"}, {402, "McAttack"}, {403, "McPatrol"}, {414, "McRepair"},
      {415, "McWithdraw"}};
  for (const auto& [n, name] : wired) {
    EXPECT_TRUE(velm_fce_implemented(n)) << name;
    EXPECT_STREQ(sfce_names[std::size_t(n - 1)], name);
  }
  // This thread has an empty stack, so a slot with parameters must still answer "not implemented"
  // and not complain about the number of its arguments.
  tmythread t;
  tvalue result;
  for (std::int32_t n = 1; n <= kVelmFunctionCount; ++n) {
    if (velm_fce_implemented(n) || n == kEmptyVelmFunction) continue;
    try {
      call_velm_fce(n, result, &t);
      ADD_FAILURE() << n;
    } catch (const foundation::Exception& e) {
      EXPECT_STREQ(e.what(), "not implemented") << n;
    }
  }
}

// ---- Creation contexts and the mission-start reset --------------------------------

TEST(VelmCreationContexts, InitBuiltinsSetTheDefaults) {
  // The values set first differ from the defaults, so a routine that left them alone would be
  // caught. The same result cell goes through all four calls and must still be void at the end.
  tvalue r;
  VELMhc.nimp = 9;  // kept
  VELMhc.nzad[3] = 4;
  VELMbc.nlevel = 5;
  VELMvc.nfuel = 3;
  impl_InitUc(r);
  impl_InitHc(r);
  impl_InitVc(r);
  impl_InitBc(r);
  EXPECT_EQ(r.typ, vk_none);
  EXPECT_EQ(VELMuc.x, -1);
  EXPECT_EQ(VELMuc.y, -1);
  EXPECT_EQ(VELMuc.side, 1);
  EXPECT_EQ(VELMuc.nnat, 1);
  EXPECT_EQ(VELMuc.nhp, 1000);
  EXPECT_FALSE(VELMuc.nplaced);
  EXPECT_EQ(VELMhc.npoh, 1);
  EXPECT_EQ(VELMhc.npov, 1);
  EXPECT_EQ(VELMhc.nattr[1], 10);
  EXPECT_EQ(VELMhc.nattr[2], 10);
  EXPECT_EQ(VELMhc.nzad[3], 0);
  EXPECT_EQ(VELMhc.herec, char(64));
  EXPECT_EQ(VELMhc.nimp, 9);
  EXPECT_EQ(VELMvc.chas, 1);
  EXPECT_EQ(VELMvc.nfuel, 100);
  EXPECT_EQ(VELMbc.ntyp, 1);
  EXPECT_EQ(VELMbc.nlevel, 0);
  EXPECT_EQ(VELMbc.nbase, -1);
  EXPECT_EQ(VELMbc.ntyp1, 1);
  EXPECT_EQ(VELMbc.ntyp2, 1);
}

// One start condition and the dialogue wait it must lead to.
struct DialogWaitRow {
  const char* lang;
  bool multiplayer;
  std::int32_t speed_ticks;
  std::int16_t dialog_wait;
};

class VelmMissionStart : public ::testing::TestWithParam<DialogWaitRow> {
 protected:
  // These globals outlive the test, so they are put back for whatever runs next; 4 is also the
  // speed that InitVelmFunctions leaves behind.
  void TearDown() override {
    foundation::LangSignature.clear();
    world::Multiplayer = false;
    world::current_speed = 4;
    dialog_wait = 0;
  }
};

// The row's ticks are written into the entry for speed 2, which is then made current.
// InitVelmFunctions must therefore take the wait from the current speed before it resets that
// speed to 4, or the row's ticks would have no effect.
TEST_P(VelmMissionStart, SetsTheDialogueWaitFromTheLanguageAndSpeed) {
  const DialogWaitRow& r = GetParam();
  foundation::LangSignature = r.lang;
  world::Multiplayer = r.multiplayer;
  world::current_speed = 2;
  const std::int32_t kept = world::game_speeds[2];
  world::game_speeds[2] = r.speed_ticks;
  InitVelmFunctions();
  // The speed table is shared by the whole program, so its entry is restored before anything is
  // checked.
  world::game_speeds[2] = kept;
  EXPECT_EQ(dialog_wait, r.dialog_wait);
  EXPECT_EQ(world::current_speed, 4);
}

// The non-zero waits fit half the ticks rounded down plus one: 25 gives 12 + 1 = 13 and 10 gives 5
// + 1 = 6. With the same language, multiplayer brings the wait to 0, as do the empty and the
// "#CZE" signatures.
INSTANTIATE_TEST_SUITE_P(Rows, VelmMissionStart,
                         ::testing::Values(DialogWaitRow{"", false, 25, 0}, DialogWaitRow{"#GER", false, 25, 13},
                                           DialogWaitRow{"#GER", false, 10, 6}, DialogWaitRow{"#GER", true, 25, 0},
                                           DialogWaitRow{"#CZE", false, 25, 0}));

// Each shared variable is first given a value other than its starting one, including false for the
// flags that start as true, so a variable left out of the reset fails its own check.
TEST(VelmMissionStartReset, ClearsTheSharedStateOfTheBuiltins) {
  hintiky[2] = {"hint", 40};
  world::end_of_mission = 3;
  world::stop_action = true;
  world::ingame_video = true;
  world::dialogue_skipped = true;
  Multiplayer_with_score = true;
  InterfaceHidden = true;
  HideInterfaceAutomaticaly = false;
  Prediction = false;
  HumanPrediction = true;
  VELMbcTread = false;
  VELMuc.x = 12;
  VELMTickOffset = 50;
  set_mission_result(1, u"won");
  VELMGainedMedals.push_back({1, u"m"});
  VELMMissingMedals.push_back({1, u"m"});
  // Emptied on purpose: the reset has to create the string table again, not merely clear one that
  // exists.
  VELMDisplayStrings.reset();
  SetTag(3, 7);
  InitVelmFunctions();
  // Only the time of a hint is cleared and its text stays, so the time is what tells whether a
  // hint is active.
  EXPECT_EQ(hintiky[2].t, 0);
  EXPECT_EQ(hintiky[2].s, "hint");
  EXPECT_EQ(world::end_of_mission, 0);
  EXPECT_FALSE(world::stop_action);
  EXPECT_FALSE(world::ingame_video);
  EXPECT_FALSE(world::dialogue_skipped);
  EXPECT_FALSE(Multiplayer_with_score);
  EXPECT_FALSE(InterfaceHidden);
  EXPECT_TRUE(HideInterfaceAutomaticaly);
  EXPECT_TRUE(Prediction);
  EXPECT_FALSE(HumanPrediction);
  EXPECT_TRUE(VELMbcTread);
  EXPECT_EQ(VELMuc.x, -1);
  EXPECT_EQ(VELMTickOffset, 0);
  EXPECT_EQ(GetTag(3), 0);
  // Checked after the GetTag call above, so it also shows that reading an unset tag does not
  // create an entry.
  EXPECT_EQ(tags, nullptr);
  EXPECT_FALSE(VELMMissionResult.has_value());
  EXPECT_TRUE(VELMGainedMedals.empty());
  EXPECT_TRUE(VELMMissingMedals.empty());
  ASSERT_TRUE(VELMDisplayStrings.has_value());
  EXPECT_TRUE(VELMDisplayStrings->empty());
  ASSERT_TRUE(VELMDebugStrings.has_value());
  // The reset keeps the hint's text, so the test removes it itself.
  hintiky[2] = {};
}

// ---- Thread control, waits, tags and script events ---------------------------------

// Slots: ExclusiveOn 4, ExclusiveOff 5, Wait 67, DWait 68, SetTag 109,
// GetTag 110, RaiseVelmEvent 427.
class VelmThreadBuiltins : public VelmCall {
 protected:
  zarn_testing::CoreLinks core_links_;

  // Tags are global, and one left by an earlier test would be read as if this test had set it.
  void SetUp() override { ResetTags(); }
  void TearDown() override {
    // This override hides the base version, so the base has to be called by name or the machine
    // and the commanders would not be reset.
    VelmCall::TearDown();
    ResetTags();
    world::dialogue_skipped = false;
  }
};

// Each destination address is pushed before its call, and ST_TO_ADDR stores the call's result
// there. Globals count from 1 in the program and from 0 in globvars, so SetTag's answer, 1,
// arrives in globvars[0].
TEST_F(VelmThreadBuiltins, TagsAreSetAndReadThroughTheirSlots) {
  EXPECT_EQ(run({"LD_ADDR_GLOB 1", "PUSH", "LD_INT -4", "PPUSH", "LD_REAL 6.5", "PPUSH", "CALL_KQ 109", "ST_TO_ADDR",
                 "LD_ADDR_GLOB 2", "PUSH", "LD_INT -4", "PPUSH", "CALL_KQ 110", "ST_TO_ADDR", "LD_ADDR_GLOB 3", "PUSH",
                 "LD_INT 9", "PPUSH", "CALL_KQ 110", "ST_TO_ADDR", "END"}),
            "");
  EXPECT_EQ(GetTag(-4), 6);  // an integer argument: the real rounded, halves to even
  EXPECT_EQ(to_string(globvars[0]), "1");
  EXPECT_EQ(to_string(globvars[1]), "6");
  EXPECT_EQ(to_string(globvars[2]), "0");  // never set
  EXPECT_EQ(thread->psp, 0);
}

// A wait call and the state it must leave the thread in; ticks goes unchecked when no wait is
// started.
struct WaitRow {
  std::int32_t slot;
  std::int32_t ticks;
  bool skipped;
  std::uint8_t kind;  // the wait record after the call
  std::int32_t result;
};

class VelmWaits : public VelmThreadBuiltins, public ::testing::WithParamInterface<WaitRow> {};

TEST_P(VelmWaits, FillTheCallingThreadsWaitRecord) {
  const WaitRow& r = GetParam();
  load(assemble({"LD_ADDR_GLOB 1", "PUSH", "LD_INT " + std::to_string(r.ticks), "PPUSH",
                 "CALL_KQ " + std::to_string(r.slot), "ST_TO_ADDR", "END"}));
  // The flag is set before the thread runs, because it decides whether DWait waits at all.
  world::dialogue_skipped = r.skipped;
  thread = start_thread(startingblock = new ttrigger);
  VELM_run(*thread);
  EXPECT_EQ(thread->waiting.typ, r.kind);
  EXPECT_EQ(thread->psp, 0);
  if (r.kind != wait_none) {
    EXPECT_EQ(thread->waiting.time, r.ticks);
    EXPECT_TRUE(thread->running);  // stopped before it stores the result
    // The result is already in A while the thread is stopped, ready to be stored when it resumes.
    EXPECT_EQ(to_int(thread->A), r.result);
  } else {
    // Without a wait the thread goes straight on to its end, so the result is found in the global
    // variable.
    EXPECT_FALSE(thread->running);
    EXPECT_EQ(to_int(globvars[0]), r.result);
  }
}

// Wait takes no notice of a skipped dialogue, while DWait then returns -1 at once. A negative time
// is recorded as given and still counts as a wait.
INSTANTIATE_TEST_SUITE_P(Rows, VelmWaits,
                         ::testing::Values(WaitRow{67, 3, false, wait_time, 1}, WaitRow{67, 3, true, wait_time, 1},
                                           WaitRow{67, -2, false, wait_time, 1}, WaitRow{68, 4, false, wait_dwait, 1},
                                           WaitRow{68, 4, true, wait_none, -1}));

// Two periodic threads each noting the tick as a tag; the first takes the
// machine in tick 10 and gives it back three ticks later.
TEST_F(VelmThreadBuiltins, ExclusiveOnShutsOutTheOtherThreadsUntilExclusiveOff) {
  // The first thread sets tag[tick] to 1, takes the machine, waits three ticks and gives it back.
  // The second sets tag[tick] to 2, so the tag of each tick tells which thread wrote last.
  const Program p = assemble({"first:", "LD_KQVAR 1", "PPUSH", "LD_INT 1", "PPUSH", "CALL_KQ 109", "CALL_KQ 4",
                              "LD_INT 3", "PPUSH", "CALL_KQ 67", "CALL_KQ 5", "END", "second:", "LD_KQVAR 1", "PPUSH",
                              "LD_INT 2", "PPUSH", "CALL_KQ 109", "END"});
  load(p);
  ttrigger* first = new_trigger(nullptr, p.labels.at("first"));
  first->periode = 10;
  ttrigger* second = new_trigger(nullptr, p.labels.at("second"));
  second->periode = 1;
  clear_triggers();
  std::vector<std::int32_t> seconds;
  // The simulation's own tick counter drives the loop, since both the triggers and the script read
  // the time from it.
  for (simulation::tick = 0; simulation::tick <= 15; ++simulation::tick) {
    VELM_tick();
    if (GetTag(std::int32_t(simulation::tick)) == 2) seconds.push_back(std::int32_t(simulation::tick));
  }
  // The first thread's mark in tick 10 is still there, so the second did not run later in that
  // tick and overwrite it.
  EXPECT_EQ(GetTag(10), 1);
  // No firings in ticks 10..13; the second thread made in tick 10 waits
  // its turn and runs in tick 13 right after the first gives the machine
  // back, then the trigger fires again from tick 14.
  EXPECT_EQ(seconds, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15}));
  EXPECT_EQ(exclusive_thread, nullptr);
}

// The handler copies the event's argument into tag 1, and the body copies tag 1 into tag 2 after
// raising the event. If the handler were put off until the body had ended, tag 2 would hold 0
// instead of 41.
TEST_F(VelmThreadBuiltins, RaiseVelmEventRunsItsHandlerBeforeTheCallReturns) {
  const Program p = assemble({"body:", "LD_INT 41", "PPUSH", "CALL_KQ 427", "LD_INT 2", "PPUSH", "LD_INT 1", "PPUSH",
                              "CALL_KQ 110", "PPUSH", "CALL_KQ 109", "END", "handler:", "LD_INT 1", "PPUSH",
                              "LD_VAR 0 1", "PPUSH", "CALL_KQ 109", "END"});
  load(p);
  // The handler is installed by hand, with its entry point taken from the program's label.
  event_triggers[SE_VelmEvent] = new ttrigger;
  event_triggers[SE_VelmEvent]->start = p.labels.at("handler");
  clear_triggers();
  // No start is set on this block, which is why the body stands first in the program.
  thread = start_thread(startingblock = new ttrigger);
  VELM_run(*thread);
  EXPECT_EQ(GetTag(1), 41);
  EXPECT_EQ(GetTag(2), 41);  // read after RaiseVelmEvent returned
}

}  // namespace
