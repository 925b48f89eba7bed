// The AI-commander built-ins, through the script rig: arguments taken in
// call order, ids, unit sets, option reports, skirmish configuration and
// the two list utilities.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/umc.h"
#include "ai/umc_registry.h"
#include "ai/umc_repair.h"
#include "ai/umc_skirmish.h"
#include "ai/umc_withdraw.h"
#include "foundation/exception.h"
#include "testing/velm_rig.h"
#include "world/ubases.h"
#include "world/udatstr_units.h"

namespace {

using zarn_testing::VelmRig;

const char* kUnits =
    "human 1 at 8,8 class 1\n"
    "human 1 at 10,8 class 1\n"
    "human 1 at 12,8 class 2\n";

struct Commanders {
  Commanders() : rig({.units = kUnits}) {}
  bool run(const std::string& source, std::int32_t ticks = 1) {
    if (!rig.compile(source)) return false;
    rig.run(ticks);
    return true;
  }
  static const ai::tmc& slot(const std::string& id) { return ai::mc[std::size_t(std::stoi(id) & 255)]; }
  VelmRig rig;
};

TEST(VelmCommanders, IdsLiveUntilKilledAndKillRaisesMcDoneAtOnce) {
  Commanders c;
  ASSERT_TRUE(c.run("var a, b, none, e0, eneg, k1, k2, seen, order, after;\n"
                    "on McDone(id, state) do begin seen := [id, state]; order := order ^ [1] end;\n"
                    "starting begin a := McCustom(0, [1, 2]); none := McCustom(0, [900, 0]);\n"
                    " b := McCustom(3, [3]); e0 := ExistMc(0); eneg := ExistMc(-5);\n"
                    " k1 := KillMc(a); order := order ^ [2]; k2 := KillMc(a); after := ExistMc(a) end;"))
      << c.rig.error();
  EXPECT_EQ(c.rig.local("a"), "256");   // slot 0's first id
  EXPECT_EQ(c.rig.local("none"), "-1");  // no listed unit exists: nothing made
  EXPECT_EQ(c.rig.local("b"), "1");     // the next slot: no slot was taken by the refused one
  EXPECT_EQ(c.rig.local("e0"), "0");
  EXPECT_EQ(c.rig.local("eneg"), "0");
  EXPECT_EQ(c.rig.local("k1"), "1");
  EXPECT_EQ(c.rig.local("k2"), "0");
  EXPECT_EQ(c.rig.local("after"), "0");
  EXPECT_EQ(c.rig.local("seen"), "[256,-1]");
  EXPECT_EQ(c.rig.local("order"), "[1,2]");  // the handler ran inside KillMc, once
  EXPECT_EQ(world::unit_by_number(1)->macro, 0);  // its units were released
}

TEST(VelmCommanders, ASlotThatHeldAnIdGivesTheNextIdOfThatSlot) {
  Commanders c;
  ASSERT_TRUE(c.run("var a, b; starting begin a := McCustom(0, [1]); KillMc(a); b := McCustom(0, [1]) end;"))
      << c.rig.error();
  EXPECT_EQ(c.rig.local("b"), "512");
}

TEST(VelmCommanders, CreatorsTakeTheirListsInCallOrder) {
  Commanders c;
  ASSERT_TRUE(c.run("var mv, bs, reg, def, cus;\n"
                    "starting begin\n"
                    " mv := McMove(1, [1], [[30, 16], [41]], [[1, 5], 4]);\n"
                    " bs := McBase(2, [2], [[2, 10, 11, 3]], [5, 6], [], [[1, 7]]);\n"
                    " reg := McRegistry(1, []);\n"
                    " cus := McCustom(0, [3]);\n"
                    " def := McDefend(1, cus, [3], []) end;"))
      << c.rig.error();
  const ai::tmc& mv = Commanders::slot(c.rig.local("mv"));
  EXPECT_EQ(mv.typ, ai::mc_move);
  ASSERT_EQ(mv.waypoints.size(), 2u);
  EXPECT_EQ(mv.waypoints[0].x, 30);
  EXPECT_EQ(mv.waypoints[1].y, -1);  // a waypoint without its second number
  EXPECT_EQ(mv.options[1], 5);
  EXPECT_EQ(mv.options[3], 1);  // waiting forces waiting at waypoints
  EXPECT_EQ(mv.options[4], 1);  // a bare option counts as [4]
  EXPECT_EQ(mv.nunits, 1);

  const ai::tmc& bs = Commanders::slot(c.rig.local("bs"));
  EXPECT_EQ(bs.typ, ai::mc_base);
  ASSERT_EQ(bs.builds.size(), 1u);
  EXPECT_EQ(bs.builds[0][0], 2);
  EXPECT_EQ(bs.builds[0][3], 3);
  EXPECT_EQ(bs.researchs, (std::vector<std::uint8_t>{5, 6}));
  EXPECT_EQ(bs.options[1], 7);

  EXPECT_EQ(Commanders::slot(c.rig.local("reg")).prior, -128);
  EXPECT_EQ(c.rig.local("def"), "-1");  // a custom commander is no registry
}

TEST(VelmCommanders, OptionListsReportBadItemsAndKeepTheGoodOnes) {
  Commanders c;
  ASSERT_TRUE(c.run("var rep, wit, ski;\n"
                    "starting begin\n"
                    " rep := McRepair(1, [1], [2], [[4, 700], 3, [7, 3], 99, [5], [10, 4], [-3]]);\n"
                    " wit := McWithdraw(1, rep, [3], [[4, 300], 5, [99, 1], [8, [10, 10, 3]], [7, 900]]);\n"
                    " ski := McSkirmish(1, [], [[1, []], 5, [3, 2]]) end;"))
      << c.rig.error();
  const ai::TMcRepair& r = *Commanders::slot(c.rig.local("rep")).rep;
  EXPECT_EQ(r.hum_limit, 700);
  EXPECT_EQ(r.safety, 3);
  EXPECT_EQ(r.repb_place, 4);
  EXPECT_FALSE(r.place_only);  // set by 3, cleared by [-3]
  const ai::TMcWithdraw& w = *Commanders::slot(c.rig.local("wit")).wit;
  EXPECT_EQ(w.hum_lo, 300);
  EXPECT_EQ(w.veh_hi, 900);
  EXPECT_EQ(w.repid, std::stoi(c.rig.local("rep")));
  EXPECT_NE(Commanders::slot(c.rig.local("ski")).ski, nullptr);
  std::vector<std::string> errors;
  for (const std::string& r : c.rig.reports())
    errors.push_back(r.substr(r.rfind(": ") + 2));
  EXPECT_EQ(errors, (std::vector<std::string>{"McRepair options list format error.!",
                                              "McRepair options list format error.!",
                                              "McWithdraw options list format error.!",
                                              "McWithdraw options list format error.!",
                                              "McSkirmish options list format error.!"}));
}

// A move refused for a value out of its range leaves no commander: none
// holds its units, and a later call adding a unit finds none to join.
TEST(VelmCommanders, AMoveRefusedForAValueOutOfRangeLeavesNoCommander) {
  const char* cases[] = {
      "[1, 20001], [[30, 16]], []",             // a unit number past the table
      "[1], [[30, 16], [30, 40000]], []",       // a waypoint beyond 16 bits
      "[1], [[30, 16]], [[2, 1], [3, 200]]",    // an option beyond 8 bits
  };
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    Commanders c;
    ASSERT_TRUE(c.rig.compile(std::string("starting McMove(5, ") + args + ");")) << c.rig.error();
    std::string refusal;
    try {
      c.rig.run(1);
    } catch (const foundation::Exception& e) {
      refusal = e.message();
    }
    EXPECT_NE(refusal.find("Range check error"), std::string::npos) << refusal;
    EXPECT_EQ(world::unit_by_number(1)->macro, 0);
    for (const ai::tmc& m : ai::mc) EXPECT_EQ(m.typ, ai::mc_free);
    ASSERT_TRUE(c.run("var a, b; starting begin a := GetUnitMc(1); b := AddMcUnits(a, [2]) end;")) << c.rig.error();
    EXPECT_EQ(c.rig.local("a"), "0");
    EXPECT_EQ(c.rig.local("b"), "0");
    EXPECT_EQ(world::unit_by_number(2)->macro, 0);
  }
}

// Runs a script whose starting block makes a registry and then a creating
// call that is refused; the refusal's text.
std::string refusal_after_a_registry(Commanders& c, const std::string& call) {
  if (!c.rig.compile("var reg; starting begin reg := McRegistry(1, []); " + call + " end;")) return c.rig.error();
  try {
    c.rig.run(1);
  } catch (const foundation::Exception& e) {
    return e.message();
  }
  return "";
}

// No commander but the registry is live, none holds a unit, and a later
// call adding a unit finds none to join.
void expect_no_commander_made(Commanders& c) {
  for (const ai::tmc& m : ai::mc) EXPECT_TRUE(m.typ == ai::mc_free || m.typ == ai::mc_registry) << int(m.typ);
  EXPECT_EQ(world::unit_by_number(1)->macro, 0);
  ASSERT_TRUE(c.run("var a, b; starting begin a := GetUnitMc(1); b := AddMcUnits(a, [2]) end;")) << c.rig.error();
  EXPECT_EQ(c.rig.local("a"), "0");
  EXPECT_EQ(c.rig.local("b"), "0");
  EXPECT_EQ(world::unit_by_number(2)->macro, 0);
}

// A script list written as text, "[1, [2, -3]]"; the caller frees it.
script::tlist* list_of_text(const char*& s) {
  script::tlist* head = nullptr;
  script::tlist** at = &head;
  for (++s;; at = &(*at)->next) {
    while (*s == ' ' || *s == ',') ++s;
    if (*s == ']') {
      ++s;
      return head;
    }
    *at = new script::tlist;
    script::tvalue& v = (*at)->value;
    if (*s == '[') {
      v.typ = script::vk_list;
      v.listval = list_of_text(s);
      v.listcount = script::plist_length(v.listval);
      continue;
    }
    char* after = nullptr;
    v.typ = script::vk_int;
    v.intval = std::int32_t(std::strtol(s, &after, 10));
    if (after == s) throw std::invalid_argument(std::string("not a list: ") + s);
    s = after;
  }
}

struct OwnedList {
  explicit OwnedList(const char* text) : list(list_of_text(text)) {}
  ~OwnedList() { script::plist_destroy(list); }
  script::tlist* list;
};

// A call of an ai-level creator: McSkirmish, McRepair or McWithdraw, with
// priority 5, no others and no repair commander.
struct AiCall {
  const char* creator;
  const char* units;
  const char* options;
  std::string trace() const { return std::string(creator) + " units " + units + " options " + options; }
  std::int32_t make(const script::tlist* u, const script::tlist* o) const {
    const std::string name = creator;
    if (name == "McSkirmish") return ai::builtin_McSkirmish(5, u, o);
    if (name == "McRepair") return ai::builtin_McRepair(5, u, o, nullptr);
    return ai::builtin_McWithdraw(5, 0, o, u);
  }
};

// Makes a registry through a script, then the ai-level call, which is
// refused; the refusal's text.
std::string ai_refusal_after_a_registry(Commanders& c, const AiCall& call) {
  if (!c.run("var reg; starting reg := McRegistry(1, []);")) return c.rig.error();
  const OwnedList units(call.units), options(call.options);
  try {
    call.make(units.list, options.list);
  } catch (const foundation::Exception& e) {
    return e.message();
  }
  return "";
}

// The other creators, refused for a value out of its range, leave no
// commander either.
TEST(VelmCommanders, CreatorsRefusedForAValueOutOfRangeLeaveNoCommander) {
  const char* cases[] = {
      "McBase(5, [1, 20001], [], [], [], [])",            // a unit number past the table
      "McBase(5, [1], [[2, 10, 40000]], [], [], [])",     // a build value beyond 16 bits
      "McBase(5, [1], [], [5, 300], [], [])",             // a technology beyond a byte
      "McBase(5, [1], [], [], [], [[1, 200]])",           // an option beyond 8 bits
      "McAttack(5, reg, [1, 20001], [])",                 // a unit number past the table
      "McPatrol(5, reg, [1, 20001], [])",
      "McSkirmish(5, [1, 20001], [])",
      "McSkirmish(5, [1], [[3, 2], [1, [[1, [10, 8, 0], [40000, 8, 0]]]]])",  // a position beyond 16 bits
      "McCustom(5, [1, 20001])",
  };
  for (const char* call : cases) {
    SCOPED_TRACE(call);
    Commanders c;
    const std::string refusal = refusal_after_a_registry(c, call);
    EXPECT_NE(refusal.find("Range check error"), std::string::npos) << refusal;
    expect_no_commander_made(c);
  }
  // The ai-level creators the scenario book calls, given the same lists.
  const AiCall ai_cases[] = {
      {"McSkirmish", "[1, 20001]", "[]"},                                        // a unit number past the table
      {"McSkirmish", "[1]", "[[3, 2], [1, [[1, [10, 8, 0], [40000, 8, 0]]]]]"},  // a position beyond 16 bits
      {"McRepair", "[1]", "[[4, 700], [5, 40000]]"},                             // a limit beyond 16 bits
      {"McRepair", "[1]", "[3, [7, 200]]"},                                      // a safety beyond 8 bits
      {"McWithdraw", "[1]", "[[4, 300], [7, 40000]]"},                           // a mark beyond 16 bits
  };
  for (const AiCall& call : ai_cases) {
    SCOPED_TRACE(call.trace());
    Commanders c;
    const std::string refusal = ai_refusal_after_a_registry(c, call);
    EXPECT_NE(refusal.find("Range check error"), std::string::npos) << refusal;
    expect_no_commander_made(c);
  }
}

// The ai-level creators refuse a malformed option before they take a slot
// or a unit.
TEST(VelmCommanders, AiLevelCreatorsRefusedForAMalformedOptionLeaveNoCommander) {
  struct Case {
    AiCall call;
    const char* error;
  };
  const Case cases[] = {
      {{"McSkirmish", "[1]", "[[3, 2], [9, 1]]"}, "McSkirmish options list format error."},  // a key of no option
      {{"McSkirmish", "[1]", "[[2, 5]]"}, "McSkirmish options list format error."},  // a strategy not a list
      {{"McRepair", "[1]", "[3, 5]"}, "McRepair options list format error."},        // a plain value of no option
      {{"McRepair", "[1]", "[[1]]"}, "McRepair options list format error."},         // a key without its value
      {{"McWithdraw", "[1]", "[[4, 300], [3, 1]]"}, "McWithdraw options list format error."},  // a key of no option
      {{"McWithdraw", "[1]", "[4]"}, "McWithdraw options list format error."},                 // a plain value
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.call.trace());
    Commanders c;
    EXPECT_EQ(ai_refusal_after_a_registry(c, k.call), k.error);
    expect_no_commander_made(c);
  }
}

// A build item that is not a list is a clear error, and the call takes
// nothing.
TEST(VelmCommanders, ABaseBuildItemThatIsNotAListIsRefusedBeforeAnythingIsTaken) {
  struct Case {
    const char* builds;
    const char* error;
  };
  const Case cases[] = {
      {"[7]", "VELM function \"McBase\" : McBase build list format error: item 1 is not a list."},
      {"[[2, 10, 11, 3], 7]", "VELM function \"McBase\" : McBase build list format error: item 2 is not a list."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.builds);
    Commanders c;
    EXPECT_EQ(refusal_after_a_registry(c, std::string("McBase(5, [1], ") + k.builds + ", [], [], [])"), k.error);
    expect_no_commander_made(c);
  }
}

TEST(VelmCommanders, RegistrySwitchesAreOptionNumbersWithASign) {
  Commanders c;
  ASSERT_TRUE(c.run("var reg; starting reg := McRegistry(1, [7, 9, -9, 8, -2147483647 - 1, 2147483647, -8]);"))
      << c.rig.error();
  const ai::TMcReg& r = *Commanders::slot(c.rig.local("reg")).reg;
  EXPECT_TRUE(r.ignore_fog);
  EXPECT_FALSE(r.buildings);
  EXPECT_FALSE(r.only_important);
  EXPECT_EQ(c.rig.reports(), std::vector<std::string>{});
}

TEST(VelmCommanders, UnitSetsOfALiveCommander) {
  Commanders c;
  ASSERT_TRUE(c.run("var id, reg, a, b, g1, g2, r1, r2, cl, cl2, gu, dead, emp;\n"
                    "starting begin\n"
                    " id := McCustom(0, [1]);\n"
                    " a := AddMcUnits(id, [2, 5000, 0]); g1 := GetMcUnits(id); gu := GetUnitMc(2);\n"
                    " r1 := RemoveMcUnits(id, [1]); r2 := RemoveMcUnits(id, [1]); g2 := GetMcUnits(id);\n"
                    " reg := McRegistry(1, []); b := AddMcUnits(reg, [3]);\n"
                    " cl := ClearMcUnits(id); emp := GetMcUnits(id); cl2 := ClearMcUnits(id);\n"
                    " KillMc(id); dead := [ClearMcUnits(id), AddMcUnits(id, [1]), GetMcUnits(id), GetUnitMc(20001)] end;"))
      << c.rig.error();
  EXPECT_EQ(c.rig.local("a"), "1");  // numbers without a unit are passed over
  EXPECT_EQ(c.rig.local("g1"), "[1,2]");
  EXPECT_EQ(c.rig.local("gu"), c.rig.local("id"));
  EXPECT_EQ(c.rig.local("r1"), "1");
  EXPECT_EQ(c.rig.local("r2"), "0");  // no longer its unit
  EXPECT_EQ(c.rig.local("g2"), "[2]");
  EXPECT_EQ(c.rig.local("b"), "0");  // a registry takes no units
  EXPECT_EQ(c.rig.local("cl"), "1");
  EXPECT_EQ(c.rig.local("emp"), "[]");
  EXPECT_EQ(c.rig.local("cl2"), "1");  // a live commander without units
  EXPECT_EQ(c.rig.local("dead"), "[0,0,[],0]");
}

TEST(VelmCommanders, RepairSetsByNumber) {
  Commanders c;
  ASSERT_TRUE(c.run("var id, s0, s1, s2, s9, add9;\n"
                    "starting begin id := McRepair(1, [1], [2], []);\n"
                    " add9 := AddMcUnitsSpec(id, [3], 9); AddMcUnitsSpec(id, [3], 2);\n"
                    " s0 := GetMcUnitsSpec(id, 0); s1 := GetMcUnitsSpec(id, 1); s2 := GetMcUnitsSpec(id, 2);\n"
                    " s9 := GetMcUnitsSpec(id, 9) end;"))
      << c.rig.error();
  EXPECT_EQ(c.rig.local("s0"), "[1]");
  EXPECT_EQ(c.rig.local("s1"), "[2]");
  EXPECT_EQ(c.rig.local("s2"), "[3]");
  EXPECT_EQ(c.rig.local("s9"), "[]");
}

TEST(VelmCommanders, WaitForMcEndsWhenTheCommanderDoes) {
  Commanders c;
  ASSERT_TRUE(c.run("var id, t, stop, waited;\n"
                    "starting begin id := McCustom(0, [1]); WaitForMc(id); stop := t end;\n"
                    "every 1 do begin t := t + 1; if t = 3 then KillMc(id); enable end;\n"
                    "every 1 do begin WaitForMc(77); waited := 1 end;",
                    8))
      << c.rig.error();
  const std::string stop = c.rig.local("stop");
  EXPECT_TRUE(stop == "3" || stop == "4") << stop;  // resumed at the first test after the kill
  EXPECT_EQ(c.rig.local("waited"), "1");  // an id that is not live ends the wait at once
}

TEST(VelmCommanders, SkirmishConfiguration) {
  Commanders c;
  ASSERT_TRUE(c.run("var id, cus, v0, v1, vfull, f1, ch, pos, lst, bad, badl, park;\n"
                    "starting begin id := McSkirmish(1, [], []); cus := McCustom(0, [1]);\n"
                    " v0 := McSAddVehicles(id, [], [1], [1], [1], -1);\n"
                    " v1 := McSAddVehicles(id, [3], [1], [2], [1], -1);\n"
                    " ch := McSChangeVehicles(id, 25, [3], [1], [2], [1], -1);\n"
                    " f1 := McSAddFortification(id, [4], [3]);\n"
                    " pos := McSSetPosList(id, [[1, [5, 5, 0]]]); lst := McSGetVehList(id, 1);\n"
                    " park := McSParking(id, [2], true);\n"
                    " bad := [McSAddVehicles(cus, [3], [1], [2], [1], -1), McSSetStrategy(0, []), McSParking(-3, [], true)];\n"
                    " badl := McSGetVehList(cus, 1) end;"))
      << c.rig.error();
  EXPECT_EQ(c.rig.local("v0"), "0");  // an empty list frees the group found
  EXPECT_EQ(c.rig.local("v1"), "1");
  EXPECT_EQ(c.rig.local("ch"), "1");
  EXPECT_EQ(c.rig.local("f1"), "1");
  EXPECT_EQ(c.rig.local("pos"), "1");
  EXPECT_EQ(c.rig.local("lst"), "[]");
  EXPECT_EQ(c.rig.local("park"), "1");
  EXPECT_EQ(c.rig.local("bad"), "[0,0,0]");
  EXPECT_EQ(c.rig.local("badl"), "[]");
  ASSERT_EQ(c.rig.reports().size(), 4u);
  for (const std::string& r : c.rig.reports()) EXPECT_NE(r.find("McSkirmish config: macro not found."), std::string::npos);
}

struct FilterRow {
  const char* input;
  const char* output;
};

TEST(VelmCommanders, ConditionalStrategyFilter) {
  const FilterRow rows[] = {
      {"[1, [2, 9, 0], 1, [2, 10, 0], 1, [2, 9, 0], 0, [1, 20, 3]]", "[[1,6,1],[2,9,0],[1,6,1],[2,10,0]]"},
      {"[1, [1, 17, 7]]", "[[1,2,2],[2,3,2],[1,17,7]]"},
      {"[1, [2, 5, 4], 2, [2, 1, 3], 1, [2, 3], 1, [2, 12, 6], 7]", "[[1,4,4],[2,5,4],[1,0,3],[2,1,3],[1,2,0],[2,3,0],[1,6,6],[2,12,6]]"},
      {"[1, [2, 9, 0], 1, [2, 11, 0], 1, [2, 12, 0], 1, [7, 40]]", "[[1,6,1],[2,9,0],[1,6,1],[2,11,0],[1,6,2],[2,12,0],[7,40,0]]"},
      {"[]", "[]"},
      {"[1, [1, 16, -2147483647 - 1]]", "[[1,2,-429496728],[2,3,-429496728],[1,16,-2147483648]]"},
  };
  for (const FilterRow& row : rows) {
    VelmRig rig;
    ASSERT_TRUE(rig.compile(std::string("var r; starting r := McSConditionalStrategyFilter(") + row.input + ");"))
        << rig.error();
    rig.run(1);
    EXPECT_EQ(rig.local("r"), row.output) << row.input;
  }
}

TEST(VelmCommanders, BuildListOfABaseAndOfBuildings) {
  VelmRig rig({.units = "building 1 at 12,10 type 1 facing 2\nhuman 1 at 4,4 class 1\n"});
  ASSERT_TRUE(rig.compile("var a, b, c; starting begin a := GetBuildList([1, 2, 99]); b := GetBuildList(1);"
                          " c := GetBuildList(0) end;"))
      << rig.error();
  rig.run(1);
  const world::TKQBuilding* depot = world::as_building(world::unit_by_number(1));
  ASSERT_NE(depot, nullptr);
  const std::string item = "[[" + std::to_string(world::building_kind(*depot)) + "," + std::to_string(depot->xs) +
                           "," + std::to_string(depot->ys) + "," + std::to_string(depot->smer) + "]]";
  EXPECT_EQ(rig.local("a"), item);  // the human and the free number add nothing
  EXPECT_EQ(rig.local("b"), depot->base == 1 ? item : "[]");
  EXPECT_EQ(rig.local("c"), "[]");
}

}  // namespace
