// The unit order built-ins: the order texts they queue (golden), their
// batching and modes, and an order carried out by the game.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/globaldec.h"
#include "script/velmfce_create.h"
#include "script/velmfce_orders.h"
#include "script/velmvariables.h"
#include "simulation/umikrotasks.h"
#include "world/u_msg.h"
#include "world/udatstr_globals.h"
#include "testing/velm_rig.h"
#include "world/udatstr_units.h"

namespace {

using zarn_testing::VelmRig;

// capture is a plain function with no object to write to, so the texts go to this shared vector.
// It holds the orders of the latest Capture alone.
std::vector<std::string> sent;
// Stores a copy, since a view does not own the characters it points at.
void capture(std::string_view m) { sent.emplace_back(m); }

// Captures the queued texts while it lives.
struct Capture {
  // Emptying here and not in the destructor leaves the texts readable after the run. Two Captures
  // must not overlap: the second would drop the texts of the first, and the end of either unhooks
  // both.
  Capture() {
    sent.clear();
    simulation::MultiMsgAdd = &capture;
  }
  ~Capture() { simulation::MultiMsgAdd = nullptr; }
};

// Expected texts and reports are compared as whole lists, so an extra message or report fails a
// case as well as a missing one.
struct OrderCase {
  const char* source;  // statements of the starting block (tick 0)
  std::vector<std::string> texts;
  std::vector<std::string> reports;
};

TEST(VelmOrderBuiltins, QueueTheirOrderTexts) {
  // A text is six digits, > for an order given now or + for one added to the queue, the order's
  // character, the unit count, the unit numbers and then the parameters. Stop drops -4 and 20001
  // but keeps 0, so five numbers become 0003. In ComWait 12345 is written <345, as < is the
  // character twelve after 0, and 65537 wraps to 0001.
  const std::vector<OrderCase> cases = {
      {"ComMoveXY([5, 12], 10, 7)", {"000000>M0002:0005,0012 to:0010,0007 "}, {}},
      {"ComMoveXY([5], 99, 7)", {}, {"Command to invalid hex!"}},
      {"com_queue := true; ComMoveXY([5], 10, 7)", {"000000+M0001:0005 to:0010,0007 "}, {}},
      {"AddComMoveXY([5], 10, 7); r := com_queue", {"000000+M0001:0005 to:0010,0007 "}, {}},
      {"ComAttackPlace([1], 3, 4)", {"000000>|0001:0001 to:0003,0004 "}, {}},
      {"ComTurnUnit([1], 2)", {"000000>\\0001:0001 unit:0002 "}, {}},
      {"ComStop([1, -4, 20001, 0, 20000])", {"000000>S0003:0001,0000,D000"}, {}},
      {"ComStop([])", {}, {}},
      {"ComWait([12345], 65537)", {"000000>s0001:<345 wait:0001 "}, {}},
      {"ComConstruct([3], 1, 2, 3, 4)", {"000000>j0001:0003 comb:0001 0002 0003 0004 "}, {}},
      {"ComTameXY([1], 6, 6)", {"000000>T0001:0001 unit:0000  to:0006,0006 "}, {}},
      {"ComPlaceRemoteCharge([1], 6, 7, 9)", {"000000>p0001:0001 unit:0009  x:0006  y:0007 1 "}, {}},
      {"ComTransport([1], 4, 2)", {"000000><0001:0001 unit:0004  par:0002 "}, {}},
      {"ComTeleportExit([1], 6, 7, 8)", {"000000>e0001:0001 to:0006,0007  par:0008 "}, {}},
      {"ComUpgrade([2])", {"000000>b0001:0002 unitcr:0000 "}, {}},
      {"AddComVelmEvent([2], 7)", {"000000+;0001:0002 velm:0007 "}, {}},
      {"ComEnterUnit([1], 2)", {"000000>E0001:0001 unit:0002 "}, {}},   // 2 is a vehicle
      {"ComEnterUnit([2], 1)", {"000000>m0001:0002 unit:0001 "}, {}},   // 1 is a human
      {"ComEnterUnit([1], 77)", {}, {}},
      {"r := ComBuild([2], 1, 6, 6, 0)", {}, {}},  // a vehicle cannot build
      {"r := ComBuild([], 1, 6, 6, 0)", {}, {"Units is nil!"}},
      {"r := ComBuildBehemoth([], 1, 6, 6, 0)", {}, {}},
  };
  for (const OrderCase& c : cases) {
    // The units are numbered in the order of their lines: 1 is the human and 2 the vehicle.
    VelmRig rig({.units = "human 1 at 8,8 class 1\nvehicle 1 at 12,12 chassis 1 engine 1 control 1 weapon 1\n"});
    ASSERT_TRUE(rig.compile(std::string("var r; starting begin ") + c.source + " end;")) << c.source << rig.error();
    script::VELMcomqueue = false;  // kept across missions
    Capture cap;
    rig.run(1);
    // One case sets com_queue and leaves it on; without this reset the next test would send its
    // orders with + instead of >.
    script::VELMcomqueue = false;
    EXPECT_EQ(sent, c.texts) << c.source;
    std::vector<std::string> reports;
    // Keeps what follows the last colon and blank, which cuts off the place of the error. An
    // expected message must therefore not contain that pair itself.
    for (const std::string& r : rig.reports()) reports.push_back(r.substr(r.rfind(": ") + 2));
    EXPECT_EQ(reports, c.reports) << c.source;
    // AddComMoveXY queues its order without leaving com_queue on: the script reads 0 right after
    // it.
    if (std::string(c.source).find("r := com_queue") != std::string::npos) { EXPECT_EQ(rig.local("r"), "0") << c.source; }
    if (std::string(c.source).find("ComBuild") != std::string::npos) { EXPECT_EQ(rig.local("r"), "0") << c.source; }
  }
}

TEST(VelmOrderBuiltins, SplitLongListsIntoMessagesOf31Units) {
  VelmRig rig;
  // The first ComHold has 32 units and needs two messages, 31 and 1. The second has exactly 31 and
  // must make one, with no empty message after it; together that is three.
  ASSERT_TRUE(rig.compile("var l, i; starting begin l := []; for i := 1 to 32 do l := l ^ [i]; ComHold(l);"
                          " ComHold(Delete(l, 32)) end;"))
      << rig.error();
  Capture cap;
  rig.run(1);
  ASSERT_EQ(sent.size(), 3u);
  std::string all31 = "000000>H0031:";
  for (int i = 1; i <= 31; ++i) all31 += (i > 1 ? "," : "") + script::w2s(i);
  EXPECT_EQ(sent[0], all31);
  EXPECT_EQ(sent[1], "000000>H0001:0032");
  EXPECT_EQ(sent[2], all31);
}

// Script values made in place: integers, strings and lists of them.
struct Value {
  // Owned by this object: the destructor finalizes it, so two Values must never share one.
  script::tvalue v;
  // Implicit on purpose, like the text constructor below, so that a table can mix plain numbers,
  // strings and nested braces.
  Value(std::int32_t n) { script::set_int(v, n); }  // NOLINT: a table literal
  Value(const char* text) { script::set_string(v, script::strtomystr(text)); }  // NOLINT
  // Empty braces come here too, as there is no default constructor, and make an empty list. The
  // cursor starts as null and is handed from one call to the next while the list grows.
  Value(std::initializer_list<Value> items) {
    script::empty_list(v);
    script::tlist* cursor = nullptr;
    for (const Value& i : items) script::add_item_at_end(v, cursor, i.v);
  }
  // No value at all, which is a different input from the empty list made by {}.
  static Value none() { return Value(script::tvalue{}); }
  // The elements of an initializer list are const and can only be copied, so table entries pass
  // through here. v is new and has nothing to release; a plain copy of o.v would be finalized
  // twice.
  Value(const Value& o) { script::copy_value_without_finalizing(v, o.v); }
  // Assigning would first have to release the old value; no table needs it.
  Value& operator=(const Value&) = delete;
  ~Value() { script::finalize_var(v); }

 private:
  // Copies the raw value without taking a copy of its content, so it is private and used by none()
  // alone, whose value has no content.
  explicit Value(const script::tvalue& raw) : v(raw) {}
};

// The reports made since the mark.
struct Reports {
  std::vector<std::string> seen;
  // For tests that call the routines directly instead of running a script. The sink is the address
  // of this object's vector, so the object must stay where it is while it listens.
  Reports() { script::set_runtime_error_sink(&seen); }
  // Unhooked before seen is destroyed, or a later report would be written to a dead vector.
  ~Reports() { script::set_runtime_error_sink(nullptr); }
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const std::string& r : seen) t.push_back(r.substr(r.rfind(": ") + 2));
    return t;
  }
};

// Writes kind, target hex, target unit or -, both parameters and the patrol mark: the entry {"M",
// 5, 6, 2, 7, 8, 1} reads back as "M 5,6 2 7 8 patrol".
std::string task_text(const simulation::tukol& t) {
  return std::string(1, t.druh) + " " + std::to_string(t.cilxs) + "," + std::to_string(t.cilys) + " " +
         (t.cilobj != nullptr ? std::to_string(t.cilobj->cislo) : "-") + " " + std::to_string(t.param1) + " " +
         std::to_string(t.param2) + (t.patrol ? " patrol" : "");
}

// Follows the dalsi links from the first task to null, so the texts stand in the order of the
// chain.
std::vector<std::string> tasks_of(const world::TKQUnit& u) {
  std::vector<std::string> t;
  for (const simulation::tukol* k = u.ukol; k != nullptr; k = k->dalsi) t.push_back(task_text(*k));
  return t;
}

TEST(VelmOrderRoutines, AddTasksAppendsTheWellFormedTasks) {
  struct Case {
    Value entries;
    bool ok;
    std::vector<std::string> tasks;
  };
  // An entry has seven items: kind, x, y, target unit, two parameters, patrol flag. The first bad
  // entry stops the reading: in the case with x and y, the task y is never added although it is
  // well formed. Target 0 and a number without a unit both leave the target empty.
  const std::vector<Case> cases = {
      {{{"M", 5, 6, 2, 7, 8, 1}}, true, {"M 5,6 2 7 8 patrol"}},
      {{{"m", 1, 2, 0, 0, 0, 0}, {"A", 3, 4, 1, -1, 9, 0}}, true, {"m 1,2 - 0 0", "A 3,4 1 -1 9"}},
      {{}, true, {}},
      {Value::none(), true, {}},
      {{{"W", 1, 1, 99, 0, 0, 0}}, true, {"W 1,1 - 0 0"}},  // an empty slot as target
      // A kind of two characters: the task begun stays blank.
      {{{"MM", 1, 2, 0, 0, 0, 0}}, false, {"  0,0 - 0 0"}},
      // A short entry keeps what it read; the earlier tasks stay.
      {{{"m", 1, 2, 0, 0, 0, 0}, {"A", 3, 4}}, false, {"m 1,2 - 0 0", "A 3,4 - 0 0"}},
      // A single value is a list of one item: its kind, and nothing more.
      {{"S"}, false, {"S 0,0 - 0 0"}},
      // An empty entry ends before a task is begun for it.
      {{{"x", 0, 0, 0, 0, 0, 0}, {}, {"y", 0, 0, 0, 0, 0, 0}}, false, {"x 0,0 - 0 0"}},
      {{{"x", 0, 0, 0, 0, 0, 0}, Value::none()}, false, {"x 0,0 - 0 0"}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    VelmRig rig({.units = "human 1 at 8,8 class 1\nvehicle 1 at 12,12 chassis 1 engine 1 control 1 weapon 1\n"});
    const world::TKQUnit* u = world::unit_by_number(1);
    ASSERT_NE(u, nullptr);
    // The unit may have tasks of its own from the start. They are counted first, so that the
    // comparison below covers just the tasks that were added.
    const std::vector<std::string> before = tasks_of(*u);
    EXPECT_EQ(script::add_tasks(1, cases[i].entries.v), cases[i].ok) << "case " << i;
    const std::vector<std::string> after = tasks_of(*u);
    // Must be an ASSERT: with fewer tasks than before, the start of the range below would lie past
    // its end.
    ASSERT_GE(after.size(), before.size());
    const std::vector<std::string> added(after.begin() + std::ptrdiff_t(before.size()), after.end());
    EXPECT_EQ(added, cases[i].tasks) << "case " << i;
  }
  VelmRig rig;
  // The entry is well formed, so the missing unit alone causes the refusal.
  EXPECT_FALSE(script::add_tasks(77, Value{{"M", 1, 1, 0, 0, 0, 0}}.v));  // no unit
}

TEST(VelmOrderRoutines, BFoptionsWritesCoefficientsRangeAndHeight) {
  struct Case {
    Value options;
    std::vector<std::int32_t> flag;  // prot 1..3, range, height
    std::vector<std::string> reports;
  };
  // Options 1 to 3 set a coefficient of 10000 / (100 + value): 50 gives 66.7, stored as 67, -50
  // gives 200, and -300 gives -50. The value -100 would divide by zero and leaves the 100 that was
  // there. Option 10 is the range and option 20 the height, held within 0..100. A bad or unknown
  // entry is reported and the ones after it are still applied.
  const std::vector<Case> cases = {
      {{{1, 0}}, {100, 100, 100, 5, 50}, {}},
      {{{2, 100}, {3, 50}}, {100, 50, 67, 5, 50}, {}},
      {{{1, 300}, {2, -50}, {3, -300}}, {25, 200, -50, 5, 50}, {}},
      {{{1, 700}, {2, 19900}}, {12, 0, 100, 5, 50}, {}},  // 12.5 and 0.5: halves to even
      {{{10, 12}, {20, 70}}, {100, 100, 100, 12, 70}, {}},
      {{{20, 150}}, {100, 100, 100, 5, 100}, {}},
      {{{20, -5}}, {100, 100, 100, 5, 0}, {}},
      {{{7, 1}, {10, 3}}, {100, 100, 100, 3, 50}, {"BFoptions unknown option 7.!"}},
      {{{1}, 5, {20, 40}},
       {100, 100, 100, 5, 40},
       {"BFoptions list format error.!", "BFoptions list format error.!"}},
      {{{1, -100}}, {100, 100, 100, 5, 50}, {"BFoptions value -100 of option 1 divides by zero.!"}},
      {{}, {100, 100, 100, 5, 50}, {}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // 0 and 32 are the first and last flag numbers that are accepted.
    for (std::int32_t index : {0, 32}) {
      world::tBflag& f = world::bflags[index];
      // Starts from known values that differ from 0, so a field the options do not name can be
      // seen to keep its own.
      f = world::tBflag{};
      for (std::int32_t k = 1; k <= 3; ++k) f.prot[k] = 100;
      f.range = 5;
      f.height = 50;
      Reports seen;
      script::BFoptions(index, cases[i].options.v);
      EXPECT_EQ((std::vector<std::int32_t>{f.prot[1], f.prot[2], f.prot[3], f.range, f.height}), cases[i].flag)
          << "case " << i << " flag " << index;
      EXPECT_EQ(seen.texts(), cases[i].reports) << "case " << i;
      // The flags are global; the used one is blanked again for whatever runs next.
      f = world::tBflag{};
    }
  }
  // A flag index outside 0..32 reads nothing.
  Reports seen;
  script::BFoptions(33, Value{{20, 7}}.v);
  script::BFoptions(-1, Value{{20, 7}}.v);
  EXPECT_TRUE(seen.texts().empty());
}

TEST(VelmOrderBuiltins, NumberFieldsFrom10000CarryTheThousandsInOneCharacter) {
  // The number is taken modulo 65536. Its last three digits are written as they are, and the
  // thousands as the character that many places after 0: 20 gives D and 65 gives q. Every field so
  // keeps four characters, and -1 is written like 65535.
  EXPECT_EQ(script::w2s(0), "0000");
  EXPECT_EQ(script::w2s(9999), "9999");
  EXPECT_EQ(script::w2s(10000), ":000");
  EXPECT_EQ(script::w2s(20000), "D000");
  EXPECT_EQ(script::w2s(65535), "q535");
  EXPECT_EQ(script::w2s(65536), "0000");
  EXPECT_EQ(script::w2s(-1), "q535");
}

TEST(VelmOrderBuiltins, AScriptOrderIsCarriedOutByTheGame) {
  VelmRig rig({.units = "human 1 at 8,8 class 1\n"});
  ASSERT_TRUE(rig.compile("starting ComMoveXY([1], 14, 8);")) << rig.error();
  const world::TKQUnit* u = world::unit_by_number(1);
  ASSERT_NE(u, nullptr);
  // No Capture is in place here, so the order goes its normal way into the game. The limit of 600
  // ends the wait for a unit that never arrives.
  const bool arrived = rig.game().run_until([&] { return u->xs == 14 && u->ys == 8; }, 600);
  EXPECT_TRUE(arrived) << u->xs << "," << u->ys;
}

// What a starting block queued and reported, through the rig.
struct OrderRun {
  std::vector<std::string> texts, reports;
  std::string r;
};
// Returns a value, so it cannot use ASSERT: a script that does not compile is recorded with
// ADD_FAILURE and gives an empty result. The rig stays with the caller, who can look at the world
// afterwards.
OrderRun run_orders(VelmRig& rig, const std::string& statements) {
  OrderRun out;
  if (!rig.compile("var r; starting begin " + statements + " end;")) {
    ADD_FAILURE() << statements << ": " << rig.error();
    return out;
  }
  // The queue mode outlives a mission, so it is cleared before the run for this script and after
  // it for the next one.
  script::VELMcomqueue = false;
  Capture cap;
  rig.run(1);
  script::VELMcomqueue = false;
  out.texts = sent;
  for (const std::string& r : rig.reports()) out.reports.push_back(r.substr(r.rfind(": ") + 2));
  out.r = rig.local("r");
  return out;
}

TEST(VelmOrderBuiltins, AttackOrdersSendTheOccupantsOfAGarrisonInItsPlace) {
  // 1 a barracks holding 2, 3 and 4; 5 a laboratory; 6 the target; 7 a soldier outside.
  constexpr const char* units =
      "building 1 at 10,10 type 6\nhuman 1 at 3,3 class 1\nhuman 1 at 4,3 class 1\nhuman 1 at 5,3 class 1\n"
      "building 1 at 20,6 type 7\nhuman 2 at 25,15 class 1\nhuman 1 at 6,3 class 1\n";
  // Runs in the same block ahead of the order, so the humans are inside when the order is given. r
  // served as the loop variable and is set back to 0.
  constexpr const char* garrison =
      "for r := 2 to 4 do begin RemoveUnit(r); PlaceHumanInUnit(r, 1) end; r := 0; ";
  struct Case {
    const char* order;
    std::vector<std::string> texts;
  };
  // In the first case 3 is taken as listed; then the barracks stands for 2, 3 and 4, of which 3 is
  // already there, giving 3, 2, 4. In the second the occupants take the place of the barracks,
  // ahead of 7.
  const std::vector<Case> cases = {
      // The listed occupant once, the two others once each; not the barracks.
      {"ComAttackUnit([3, 1], 6)", {"000000>A0003:0003,0002,0004 unit:0006 "}},
      {"ComAttackUnit([1, 7], 6)", {"000000>A0004:0002,0003,0004,0007 unit:0006 "}},
      // Any other building is ordered itself; numbers outside 1..20000 and
      // empty slots are left out.
      {"ComAttackUnit([5, 0, 7, 20001, 88], 6)", {"000000>A0002:0005,0007 unit:0006 "}},
      {"AddComAttackUnit([7, 1], 6)", {"000000+A0004:0007,0002,0003,0004 unit:0006 "}},
      {"ComAttackUnit([0, 88], 6)", {}},
  };
  for (const Case& c : cases) {
    VelmRig rig({.units = units});
    const OrderRun out = run_orders(rig, std::string(garrison) + c.order);
    // Checks the setup: with an empty barracks the expected texts would say nothing about
    // occupants.
    ASSERT_EQ(world::as_building(world::unit_by_number(1))->nuvnitr, 3) << c.order;
    EXPECT_EQ(out.texts, c.texts) << c.order;
    EXPECT_TRUE(out.reports.empty()) << c.order;
  }
}

TEST(VelmOrderBuiltins, LinkOrdersCarryTheTargetsFreeRemoteDriver) {
  // 1 a relay mast holding the mechanics 2 (skill 5) and 3 (skill 7); 4 a
  // mechanic outside; 5 a soldier.
  constexpr const char* units =
      "building 2 at 10,10 type 64\nhuman 2 at 3,3 class 3 nation 2 skill 5\n"
      "human 2 at 4,3 class 3 nation 2 skill 7\nhuman 2 at 20,12 class 3 nation 2 skill 7\n"
      "human 2 at 22,12 class 1 nation 2\n";
  constexpr const char* crew = "for r := 2 to 3 do begin RemoveUnit(r); PlaceHumanInUnit(r, 1) end; r := 0; ";
  struct Case {
    const char* order;
    std::vector<std::string> texts;
  };
  // The mast is never sent as the target. Its number is replaced by that of the mechanic inside
  // with the higher skill, 3 with 7 against 2 with 5. A target that gives no driver drops the
  // order without a report.
  const std::vector<Case> cases = {
      {"ComLinkTo([5], 1)", {"000000>l0001:0005 unit:0003 "}},  // the best occupant of the mast
      {"ComLinkTo([5], 2)", {"000000>l0001:0005 unit:0002 "}},  // a mechanic in the mast himself
      {"AddComLinkTo([5, 4], 3)", {"000000+l0002:0005,0004 unit:0003 "}},
      {"ComLinkTo([5], 4)", {}},   // a mechanic outside controls nothing
      {"ComLinkTo([5], 5)", {}},
      {"ComLinkTo([5], 0)", {}},
      {"ComLinkTo([5], -2)", {}},
      {"ComLinkTo([5], 77)", {}},  // an empty slot
  };
  for (const Case& c : cases) {
    VelmRig rig({.units = units});
    const OrderRun out = run_orders(rig, std::string(crew) + c.order);
    EXPECT_EQ(out.texts, c.texts) << c.order;
    EXPECT_TRUE(out.reports.empty()) << c.order;
  }
}

TEST(VelmOrderBuiltins, BuildOrdersReserveTheNumberOfTheFutureBuilding) {
  // 1 a human, 2 a vehicle, 3 a human whose slot is emptied: njednotek is 3.
  constexpr const char* units =
      "human 1 at 8,8 class 2\nvehicle 1 at 12,12 chassis 1 engine 1 control 2 weapon 1\nhuman 1 at 9,8 class 2\n";
  // The order is judged by both its answer and the number left in the builder, which must agree
  // when it succeeds.
  struct Case {
    std::int32_t reserved;  // cislo_stavby of human 1 before the order
    const char* order;
    std::int32_t result, reserved_after;
    std::vector<std::string> texts;
  };
  // With njednotek at 3 a new number is 4, even though slot 3 is free. A reservation of 3 is free
  // and within the range, so it stays; 2 is the vehicle and 9 is above 3, so both become 4. The
  // first unit of the list decides: [1, 2] builds and [2, 1] does not. Kind 5 is sent as 0006.
  const std::vector<Case> cases = {
      // A new number, njednotek raised to it.
      {0, "r := ComBuild([1], 5, 6, 6, 2)", 4, 4, {"000000>B0001:0001 to:0006,0006 unitcr:0006,0002 "}},
      // A reserved number still free stays reserved.
      {3, "r := ComBuild([1, 2], 5, 6, 6, 2)", 3, 3, {"000000>B0002:0001,0002 to:0006,0006 unitcr:0006,0002 "}},
      // A reserved number taken meanwhile, or above njednotek, is replaced.
      {2, "r := AddComBuild([1], 5, 6, 6, 0)", 4, 4, {"000000+B0001:0001 to:0006,0006 unitcr:0006,0000 "}},
      {9, "r := ComBuild([1], 5, 6, 6, 0)", 4, 4, {"000000>B0001:0001 to:0006,0006 unitcr:0006,0000 "}},
      // The behemoth order reserves as well and sends the direction alone.
      {0, "r := ComBuildBehemoth([1], 5, 6, 6, 4)", 4, 4, {"000000>X0001:0001 to:0006,0006  par:0004 "}},
      // A kind the nation has not: nothing reserved, nothing sent.
      {0, "r := ComBuild([1], 99, 6, 6, 0)", 0, 0, {}},
      // A vehicle first; a crane builder needs a crane.
      {0, "r := ComBuild([2, 1], 5, 6, 6, 0)", 0, 0, {}},
      {0, "r := ComCraneBuild([1], 5, 6, 6, 0)", 0, 0, {}},
      {0, "r := ComCraneBuild([2], 5, 6, 6, 0)", 0, 0, {}},
      {0, "r := ComBuild([1], 5, 6, 99, 0)", 0, 0, {}},
  };
  for (const Case& c : cases) {
    VelmRig rig({.units = units});
    // Emptying the last slot leaves njednotek at 3; the two checks below hold this fast, since the
    // expected numbers rest on it.
    script::DestroyUnit(3);
    ASSERT_EQ(world::unit_by_number(3), nullptr);
    ASSERT_EQ(world::njednotek, 3);
    auto* h = world::as_human(world::unit_by_number(1));
    // Sets the reservation by hand, as if an earlier order had made it.
    h->cislo_stavby = c.reserved;
    const OrderRun out = run_orders(rig, c.order);
    EXPECT_EQ(out.r, std::to_string(c.result)) << c.order;
    EXPECT_EQ(h->cislo_stavby, c.reserved_after) << c.order;
    EXPECT_EQ(out.texts, c.texts) << c.order;
  }
}

// The editor build checks the direction of a build order; the game sends any.
TEST(VelmOrderBuiltins, TheEditorRefusesABuildDirectionOutside0To5) {
  struct Case {
    const char* order;
    bool editor;
    std::string result;
    std::vector<std::string> texts, reports;
  };
  // Two units exist, so an accepted order answers 3. The crane orders report the direction in the
  // editor although unit 1 is no crane, so that check comes before the one for the crane. The
  // behemoth order is not checked and sends 7 even in the editor.
  const std::vector<Case> cases = {
      {"r := ComBuild([1], 5, 6, 6, 7)", true, "0", {}, {"Direction <7> not within [0..5]!"}},
      {"r := AddComBuild([1], 5, 6, 6, -1)", true, "0", {}, {"Direction <-1> not within [0..5]!"}},
      {"r := ComCraneBuild([1], 5, 6, 6, 6)", true, "0", {}, {"Direction <6> not within [0..5]!"}},
      {"r := AddComCraneBuild([1], 5, 6, 6, 6)", true, "0", {}, {"Direction <6> not within [0..5]!"}},
      // The hex and the unit list are checked first.
      {"r := ComBuild([1], 5, 6, 99, 7)", true, "0", {}, {"Command to invalid hex!"}},
      {"r := ComBuild([], 5, 6, 6, 7)", true, "0", {}, {"Units is nil!"}},
      {"r := ComBuild([1], 5, 6, 6, 5)", true, "3", {"000000>B0001:0001 to:0006,0006 unitcr:0006,0005 "}, {}},
      {"r := ComBuildBehemoth([1], 5, 6, 6, 7)", true, "3", {"000000>X0001:0001 to:0006,0006  par:0007 "}, {}},
      {"r := ComBuild([1], 5, 6, 6, 7)", false, "3", {"000000>B0001:0001 to:0006,0006 unitcr:0006,0007 "}, {}},
      {"r := ComCraneBuild([1], 5, 6, 6, 6)", false, "0", {}, {}},  // not a crane
  };
  for (const Case& c : cases) {
    VelmRig rig({.units = "human 1 at 8,8 class 2\nhuman 1 at 9,8 class 2\n"});
    foundation::UseEditor = c.editor;
    const OrderRun out = run_orders(rig, c.order);
    // Cleared before the comparisons, so the flag is off again whatever they find.
    foundation::UseEditor = false;
    EXPECT_EQ(out.r, c.result) << c.order << " editor " << c.editor;
    EXPECT_EQ(out.texts, c.texts) << c.order << " editor " << c.editor;
    EXPECT_EQ(out.reports, c.reports) << c.order << " editor " << c.editor;
  }
}

}  // namespace
