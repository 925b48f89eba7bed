// The unit filter language and the list pickers, run as mission scripts on
// a small world: tables of (expression, result, reports).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "script/velmfilter.h"
#include "testing/velm_rig.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"

namespace {

using zarn_testing::VelmRig;

// 1 soldier of side 1 (skills 5) at 5,5      2 engineer of side 2 (skills 3) at 7,5
// 3 scientist of side 1, nation 2 (skills 2), driving 4
// 4 vehicle of side 1 at 12,12              5 depot of side 2 at 20,10
constexpr const char* kUnits =
    "human 1 at 5,5 class 1 skill 5\n"
    "human 2 at 7,5 class 2 skill 3\n"
    "human 1 at 12,12 class 4 nation 2 skill 2\n"
    "vehicle 1 at 12,12 chassis 1 engine 1 control 1 weapon 3\n"
    "building 2 at 20,10 type 1\n";

// A row of a table for check(). The result is compared as the printed text of the script value,
// and reports counts the run-time messages the expression raises, often one for each unit that
// reaches the faulty element.
struct Case {
  const char* expr;
  const char* result;
  const char* report = nullptr;  // the message every report of the case carries
  int reports = 0;
};

// The message of a run-time report: the text after the position.
std::string message_of(const std::string& report) {
  // The first separator must be used, because the message itself contains another one after
  // "Filter error".
  const std::size_t at = report.find(": ");
  return at == std::string::npos ? report : report.substr(at + 2);
}

// Marks the whole rectangle and registers it under the next free number, so the order of calls
// decides which area number a script must use.
std::int32_t add_rect_area(std::int32_t x0, std::int32_t y0, std::int32_t dx, std::int32_t dy) {
  world::tselection* sel = world::create_selection(x0, y0, dx, dy);
  std::fill(sel->data.begin(), sel->data.end(), std::uint8_t(1));
  return world::add_area("A" + std::to_string(world::nareas + 1), sel);
}

class VelmFilter : public ::testing::Test {
 protected:
  VelmFilter() : rig_({.units = kUnits}) {
    add_rect_area(4, 4, 5, 3);    // 1: units 1 and 2
    add_rect_area(11, 11, 3, 3);  // 2: the vehicle and its driver
    add_rect_area(18, 8, 5, 5);   // 3: the whole depot
    // These two entries give side 1 itself as ally and side 2 as enemy, which the f_ally and
    // f_enemy rows rely on.
    world::attitudes[1][1] = 1;
    world::attitudes[1][2] = 2;
  }
  // The areas live in world globals and would otherwise remain after the test, shifting the
  // numbers 1 to 3 that the next fixture expects.
  ~VelmFilter() override { world::delete_areas(); }

  // Runs every expression of the table in one starting block and checks the
  // results and, in order, the reports.
  void check(const std::vector<Case>& cases) {
    std::string vars, body;
    for (std::size_t k = 0; k < cases.size(); ++k) {
      // Gives every case its own variable, so two cases produce "var r0, r1" and one run leaves
      // all results readable afterwards.
      vars += (k ? ", r" : "var r") + std::to_string(k);
      body += " r" + std::to_string(k) + " := " + cases[k].expr + ";\n";
    }
    // A compile error in one expression stops the whole table here, before results that were never
    // computed are read.
    ASSERT_TRUE(rig_.compile(vars + ";\nstarting begin\n" + body + "end;")) << rig_.error();
    rig_.run(1);
    std::vector<std::string> expected_reports, got_reports;
    for (std::size_t k = 0; k < cases.size(); ++k) {
      EXPECT_EQ(rig_.local("r" + std::to_string(k)), cases[k].result) << cases[k].expr;
      for (int n = 0; n < cases[k].reports; ++n)
        expected_reports.push_back(std::string(cases[k].expr) + " -> " + cases[k].report);
    }
    // Reports carry no case; pair them with the cases in order.
    std::size_t next = 0;
    // The cursor next runs on across the cases, each taking as many messages as it expects. One
    // missing message therefore shifts the later pairs, so the first mismatch is the one to look
    // at. The bound on next keeps a shortfall from reading past the end.
    for (std::size_t k = 0; k < cases.size(); ++k)
      for (int n = 0; n < cases[k].reports && next < rig_.reports().size(); ++n)
        got_reports.push_back(std::string(cases[k].expr) + " -> " + message_of(rig_.reports()[next++]));
    // A surplus message is not paired with any case, so only this size check notices it.
    EXPECT_EQ(rig_.reports().size(), expected_reports.size());
    EXPECT_EQ(got_reports, expected_reports);
  }

  VelmRig rig_;
};

TEST_F(VelmFilter, FormsAndCombinations) {
  // An empty filter or bare f_and matches everything, a bare f_or nothing, and a plain list of
  // lists acts as f_and. A f_not applies to the element after it: in the f_or row with f_not, side
  // 2 gives 2 and 5, "not type 1" gives 4 and 5, together [2,4,5].
  check({
      {"FilterAllUnits([])", "[1,2,3,4,5]"},
      {"FilterAllUnits([f_and])", "[1,2,3,4,5]"},
      {"FilterAllUnits([f_or])", "[]"},
      {"FilterAllUnits([f_side, 1])", "[1,3,4]"},
      {"FilterAllUnits([f_not, [f_side, 1]])", "[2,5]"},
      {"FilterAllUnits([f_not, f_not, [f_side, 1]])", "[1,3,4]"},
      {"FilterAllUnits([f_not, f_not, f_not, [f_side, 1]])", "[2,5]"},
      {"FilterAllUnits([[f_side, 1], [f_type, 1]])", "[1,3]"},
      {"FilterAllUnits([f_and, [f_side, 1], [f_type, 1]])", "[1,3]"},
      {"FilterAllUnits([f_or, [f_class, 2], [f_type, 3]])", "[2,5]"},
      {"FilterAllUnits([f_or, [f_side, 2], f_not, [f_type, 1]])", "[2,4,5]"},
      {"FilterAllUnits([f_and, [f_or, [f_type, 2], [f_type, 3]], [f_not, [f_side, 2]]])", "[4]"},
      {"FilterAllUnits([f_and, [], [f_and]])", "[1,2,3,4,5]"},
  });
}

TEST_F(VelmFilter, MalformedFiltersReportAndMatchNothing) {
  // The count is the number of units whose evaluation reaches the bad element. In the f_or row
  // units 1, 3 and 4 already match on side, so just 2 and 5 reach the 7: two reports, and the
  // three matches stand. Unknown codes and out-of-range skills or sides match nothing without a
  // report.
  check({
      {"FilterAllUnits([f_and, f_side, 1])", "[]", "Filter error: list or 'not' expected  Result set to false!", 5},
      // Short circuit: side 2 units fail the first element and never reach the dangling marker.
      {"FilterAllUnits([f_and, [f_side, 1], f_not])", "[]", "Filter error: list or 'not' expected  Result set to false!", 3},
      {"FilterAllUnits([f_or, [f_side, 1], 7])", "[1,3,4]", "Filter error: list or 'not' expected  Result set to false!", 2},
      {"FilterAllUnits([f_side])", "[]", "Filter error: parameters missing in f_side  Result set to false!", 5},
      {"FilterAllUnits([f_side, 1, 2])", "[]", "Filter error: too many parameters in f_side  Result set to false!", 5},
      {"FilterAllUnits([f_dist, 1, 2, 3])", "[]", "Filter error: too many parameters in f_dist  Result set to false!", 5},
      {"FilterAllUnits([f_placed, 1])", "[]", "Filter error: too many parameters in f_placed  Result set to false!", 5},
      {"FilterAllUnits([f_linked, 1, 2])", "[]", "Filter error: too many parameters in f_linked  Result set to false!", 5},
      {"FilterAllUnits([99])", "[]"},
      {"FilterAllUnits([27, 1])", "[]"},
      {"FilterAllUnits([f_minskill, 7, 0])", "[]"},
      {"FilterAllUnits([f_enemy, 9])", "[]"},
  });
}

TEST_F(VelmFilter, Conditions) {
  // Limits are inclusive: f_lives 1000 keeps the five units and 1001 none. Conditions about humans
  // or vehicles simply fail for other kinds of unit. The driver, unit 3, counts as placed but
  // neither outside nor inside, and shares the vehicle's position at distance 0. For an unknown
  // area f_inarea matches nothing while f_exceptarea matches everything.
  check({
      {"FilterAllUnits([f_type, 2])", "[4]"},
      {"FilterAllUnits([f_and, [f_nation, 2], [f_type, 1]])", "[3]"},
      {"FilterAllUnits([f_lives, 1000])", "[1,2,3,4,5]"},
      {"FilterAllUnits([f_lives, 1001])", "[]"},
      {"FilterAllUnits([f_class, 4])", "[3]"},
      {"FilterAllUnits([f_sex, 1])", "[1,2,3]"},
      {"FilterAllUnits([f_minskill, 1, 5])", "[1]"},
      {"FilterAllUnits([f_maxskill, 1, 3])", "[2,3]"},
      {"FilterAllUnits([f_btype, b_depot])", "[5]"},
      {"FilterAllUnits([f_chassis, 1])", "[4]"},
      {"FilterAllUnits([f_control, 1])", "[4]"},
      {"FilterAllUnits([f_weapon, 3])", "[4]"},
      {"FilterAllUnits([f_ok])", "[1,2,3,4,5]"},
      {"FilterAllUnits([f_placed])", "[1,2,3,4,5]"},
      {"FilterAllUnits([f_driving])", "[3]"},
      {"FilterAllUnits([f_outside])", "[1,2]"},
      {"FilterAllUnits([f_inside])", "[]"},
      {"FilterAllUnits([f_occupied])", "[4]"},
      {"FilterAllUnits([f_empty])", "[5]"},
      {"FilterAllUnits([f_hastask])", "[]"},
      {"FilterAllUnits([f_linked])", "[]"},
      {"FilterAllUnits([f_linked, 3])", "[]"},
      {"FilterAllUnits([f_enemy, 1])", "[2,5]"},
      {"FilterAllUnits([f_ally, 1])", "[1,3,4]"},
      {"FilterAllUnits([f_dist, 1, 2])", "[1,2]"},
      {"FilterAllUnits([f_dist, 4, 0])", "[3,4]"},
      {"FilterAllUnits([f_dist, 0, 50])", "[]"},
      {"FilterAllUnits([f_distxy, 12, 12, 0])", "[3,4]"},
      {"FilterAllUnits([f_inarea, 1])", "[1,2]"},
      {"FilterAllUnits([f_inarea, 2])", "[3,4]"},
      {"FilterAllUnits([f_exceptarea, 1])", "[3,4,5]"},
      {"FilterAllUnits([f_inarea, 9])", "[]"},
      {"FilterAllUnits([f_exceptarea, 9])", "[1,2,3,4,5]"},
      {"FilterAllUnits([f_see, 9])", "[]"},
  });
}

TEST_F(VelmFilter, AreaAndListSearches) {
  // UnitFilter keeps the order and duplicates of its input and drops numbers that are no unit. The
  // nearest searches pass over the driver, both as candidate and as reference, so [3, 4] gives 4
  // and a search from unit 3 gives 0; AllNearestUnitToUnit does accept him. A unit can be its own
  // nearest, and 0 means none found. Unlike f_exceptarea, FilterUnitsExceptArea yields an empty
  // list for the unknown area 201.
  check({
      // The driver stands on no hex: the in-area walk never lists him, the
      // except-area walk leaves him out because his stored position is inside.
      {"FilterUnitsInArea(2, [])", "[4]"},
      {"FilterUnitsExceptArea(2, [])", "[1,2,5]"},
      {"FilterUnitsInArea(1, [f_side, 2])", "[2]"},
      {"FilterUnitsInArea(3, [])", "[5]"},
      {"FilterUnitsInArea(0, [])", "[]"},
      {"FilterUnitsExceptArea(201, [])", "[]"},
      {"UnitFilter([5, 5, 0, 20001, 99], [])", "[5,5]"},
      {"UnitFilter([3, 1, 4], [f_type, 1])", "[3,1]"},
      {"UnitFilter([], [])", "[]"},
      {"NearestUnitToXY([5, 2, 1], 5, 5)", "1"},
      {"NearestUnitToXY([3, 4], 12, 12)", "4"},
      {"NearestUnitToXY([], 1, 1)", "0"},
      {"NearestUnitToUnit([1, 2], 1)", "1"},
      {"NearestUnitToUnit([1, 2], 3)", "0"},
      {"NearestUnitToUnit([3, 2], 1)", "2"},
      {"NearestUnitToUnit([3, 4], 5)", "4"},
      {"AllNearestUnitToUnit([3, 4], 5)", "3"},
      {"NearestUnitToUnit([1], 77)", "0"},
  });
}

TEST_F(VelmFilter, SortByParallelList) {
  // Keys pair with elements by position: 10, 20, 30 with keys 3, 1, 2 sort ascending to 20, 30,
  // 10. Equal keys keep the input order in both directions, and best and worst take the first of a
  // tie. Elements without a key are dropped, an empty key list gives 0 instead of a list, and
  // plain values count as lists of one.
  check({
      {"SortListByListAsc([10, 20, 30], [3, 1, 2])", "[20,30,10]"},
      {"SortListByListDesc([10, 20, 30], [3, 1, 2])", "[10,30,20]"},
      {"WorstFromListByList([10, 20, 30], [3, 1, 2])", "20"},
      {"BestFromListByList([10, 20, 30], [3, 1, 2])", "10"},
      {"SortListByListAsc([1, 2, 3], [5, 5, 1])", "[3,1,2]"},
      {"SortListByListDesc([1, 2, 3], [5, 5, 1])", "[1,2,3]"},
      {"BestFromListByList([1, 2, 3], [5, 5, 1])", "1"},
      {"WorstFromListByList([1, 2, 3], [1, 5, 1])", "1"},
      {"SortListByListAsc([1, 2, 3], [2, 1])", "[2,1]"},
      {"SortListByListAsc([1, 2], [])", "0"},
      {"SortListByListAsc(7, 1)", "[7]"},
      {"SortListByListAsc([[1, 2], 5], [2, 1])", "[5,[1,2]]"},
      {"BestFromListByList([[1, 2], 5], [2, 1])", "[1,2]"},
  });
}

TEST(VelmFilterDepth, DeepNestingIsAFilterErrorNotACrash) {
  // A single unit keeps the expected number of reports at one.
  VelmRig rig({.units = "human 1 at 5,5 class 1\n"});
  // The innermost condition is true for this unit, so the empty result can come only from the
  // depth error forcing false, not from the filter failing to match.
  ASSERT_TRUE(rig.compile("var r, f, i; starting begin f := [f_side, 1];"
                          " for i := 1 to 1500 do f := [f_and, f]; r := FilterAllUnits(f) end;"))
      << rig.error();
  rig.run(1);
  EXPECT_EQ(rig.local("r"), "[]");
  // Asserted, not merely expected, because the next line reads the first report.
  ASSERT_EQ(rig.reports().size(), 1u);
  EXPECT_EQ(message_of(rig.reports()[0]), "Filter error: filter nested too deeply  Result set to false!");
}

}  // namespace
