// The character selection and skill reward screens: moving people between
// the panels, the skill pips beside the faces, the team handed back, the
// class limits, the reward previews and their hand-out, the sort protocol
// of both unit lists and the Lua texts the screens' scripts receive.
#include "frontend/scharsel.h"
#include "frontend/sreward.h"

#include "frontend/kqlua_hooks.h"
#include "frontend/slua.h"
#include "frontend/tests/lua_text.h"
#include "platform/fs.h"
#include "render/panx_unitlist.h"
#include "testing/files.h"
#include "testing/test_world.h"
#include "world/namelists.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/upredicates.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace frontend {
namespace {

// The screens' calls, each kept as one line in `calls`.
constexpr const char* kScripts = R"lua(
calls = {}
local function add(s) calls[#calls + 1] = s end
local function ids(units)
  local out = {}
  for i = 1, table.getn(units or {}) do out[i] = units[i].UNITID end
  return table.concat(out, ",")
end
function FROMKQ_CHARACTERSELECT_SHOW(t) add("SHOW " .. t.FORMID .. " " .. t.MIN .. "-" .. t.MAX .. " " .. ids(t.UNITS)) end
function FROMKQ_CHARACTERSELECT_INFO(t) add("INFO " .. ids(t.UNITS)) end
function FROMKQ_CHARACTERSELECT_SELECT(t)
  add("SELECT " .. t.ID .. " hire=" .. tostring(t.CANHIRE) .. " fire=" .. tostring(t.CANFIRE) ..
      " class=" .. tostring(t.CHANGECLASS))
end
function FROMKQ_REWARDSKILLS_UPDATESELECTION(t)
  add("REWARD " .. t.ID .. " skill=" .. t.SELSKILL .. " pips=" .. table.getn(t.PIPS[1]) .. " " .. t.EXPSTR[1] ..
      " " .. t.EXPNXTSTR[1] .. " " .. t.EXPPROG[1])
end
function FROMKQ_CLOSEFORM_NORMAL(id) add("CLOSE " .. id) end
function by_id_down(a, b) return a.ID > b.ID end
function broken(a, b) error("no order") end
)lua";

// Shared fixture of both screens. The Lua host, its register hook, the game folder and the
// screens' lists are globals, so SetUp points them at this test's own objects or empties them, and
// TearDown puts the old host, hook and folder back. Tests act through the screens' functions or
// through Lua, then compare the global lists and the recorded calls.
class TeamScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_host_ = LUAScript;
    saved_register_ = LUA_CustomRegister;
    // The old host and hook are saved first, since TearDown has to put them back. The scripts go
    // in after Open because they need an open Lua state.
    LUAScript = &lua_;
    LUA_CustomRegister = &KQLUA_Register;
    old_dir_ = platform::game_dir();
    platform::set_game_dir(dir_.string());
    lua_.Open();
    lua_.ToLua(kScripts);
    // The class type also picks the main skill: the tests below expect skill 1 for a soldier and
    // skill 2 for class 2. Class 3 gets a name but no type here.
    world::defhumans.classes[world::class_soldier].class_type = world::classtype_soldier;
    world::defhumans.classes[2].class_type = 2;
    world::defPeopleNames[1] = u"Soldier";
    world::defPeopleNames[2] = u"Engineer";
    world::defPeopleNames[3] = u"Mechanic";
    CharacterSelectionClear();
    SRewardDone();
  }
  // Both screens are shut down while the Lua host is still open. The class types and names written
  // by SetUp sit in global tables, so they are wiped here to keep them out of later tests.
  void TearDown() override {
    SCharSelDone();
    SRewardDone();
    world::defhumans.classes[world::class_soldier].class_type = 0;
    world::defhumans.classes[2].class_type = 0;
    for (std::int32_t c = 1; c <= 3; ++c) world::defPeopleNames[c].clear();
    lua_.Close();
    LUAScript = saved_host_;
    LUA_CustomRegister = saved_register_;
    platform::set_game_dir(old_dir_);
  }
  // The recorded calls since the last look.
  std::vector<std::string> Calls() { return zarn_testing::lua_recorded_calls(lua_); }
  // Units are numbered from 1 in the order they are made, and the tests use those numbers as
  // literals. Creating another unit in the middle of a test shifts the numbers of those after it.
  world::TKQHuman* person(const char* name, std::uint8_t cls = 1) {
    world::TKQHuman* h = w_.human(1, 0, 0, cls);
    h->jmeno = name;
    return h;
  }
  // Reads the global list in row order, so a comparison checks the order of the people as well as
  // who is in the list.
  static std::vector<std::int32_t> ids(std::int32_t list) {
    std::vector<std::int32_t> out;
    for (const TCharSelItem& i : CharList[std::size_t(list)]) out.push_back(i.ID);
    return out;
  }

  zarn_testing::TestWorld w_{20, 20};
  TLUA lua_;
  TLUA* saved_host_ = nullptr;
  void (*saved_register_)() = nullptr;
  std::string old_dir_;
  // Members are destroyed after TearDown has run, so the old game folder is set again before this
  // temporary one goes away.
  zarn_testing::TempFolder dir_{"scharsel_"};
};

// ---- Character selection ----------------------------------------------------------------

TEST_F(TeamScreens, DoubleClickingAPoolMemberHiresHimAndKeepsASelectionNearby) {
  // Pool of three (units 2..4), team of one (unit 1); the selection after
  // the move: the pool row that took his place, the pool's new last row,
  // or with the pool emptied the moved person in the team.
  const struct {
    std::vector<std::int32_t> pool;
    // Rows count from 0. Row 1 of {2,3,4} is unit 3; without him the pool is {2,4} and row 1 is
    // now unit 4, who becomes selected. Row 2 is unit 4; the pool shrinks to {2,3}, so the
    // selection drops to row 1, unit 3.
    std::int32_t row;
    std::vector<std::int32_t> team_after, pool_after;
    // One selected row per list, with -1 for none. The last case has its 1 in the team's place:
    // unit 2 was appended behind unit 1 and is now row 1 there.
    std::array<std::int32_t, 4> selection;
    const char* select;
  } cases[] = {
      {{2, 3, 4}, 1, {1, 3}, {2, 4}, {-1, -1, 1, -1}, "SELECT 4 hire=true fire=false class=false"},
      {{2, 3, 4}, 2, {1, 4}, {2, 3}, {-1, -1, 1, -1}, "SELECT 3 hire=true fire=false class=false"},
      {{2}, 0, {1, 2}, {}, {-1, 1, -1, -1}, "SELECT 2 hire=false fire=true class=false"},
  };
  for (std::int32_t n = 1; n <= 4; ++n) person("P");
  for (const auto& c : cases) {
    CharacterSelectionClear();
    // The panel number is the list index plus 2: panel 3 fills list 1, the team, and panel 4 fills
    // list 2, the pool.
    CharacterSelectionAdd(3, 1, false, true);
    for (std::int32_t u : c.pool) CharacterSelectionAdd(4, u, false, true);
    // Empties the log, so that the comparison below sees nothing but the calls of the click.
    Calls();
    CharacterSelectionUnitListClick(2, c.row, true);
    EXPECT_EQ(ids(1), c.team_after) << c.row;
    EXPECT_EQ(ids(2), c.pool_after) << c.row;
    EXPECT_EQ(CSLIndex, c.selection) << c.row;
    // INFO carries the team's units joined by commas. No fixed member exists in this test, so the
    // expected text can be built from the team alone.
    const std::string team_info = "INFO " + [&] {
      std::string s;
      for (std::int32_t u : c.team_after) s += (s.empty() ? "" : ",") + std::to_string(u);
      return s;
    }();
    EXPECT_EQ(Calls(), (std::vector<std::string>{c.select, team_info})) << c.row;
  }
}

TEST_F(TeamScreens, ClicksSelectOneRowAcrossTheListsAndHireFireMovesIt) {
  person("A"), person("B"), person("C"), person("D");
  CharacterSelectionAdd(2, 1, true, false);  // fixed member, may change class
  CharacterSelectionAdd(3, 2, true, true);   // team
  CharacterSelectionAdd(4, 3, false, true);  // pool
  CharacterSelectionAdd(5, 4, true, false);  // unavailable: no class change shown
  Calls();

  // Nothing selected: hire/fire does nothing.
  CharacterSelection_HireFire();
  EXPECT_TRUE(Calls().empty());
  // Rows outside a list and a single click in the pool.
  for (const auto& [list, row] : {std::pair{1, 1}, {1, -1}, {4, 0}, {-1, 0}}) CharacterSelectionUnitListClick(list, row, false);
  // List 1 has one row, so row 1 lies just past its end and -1 just before its start. The lists
  // run from 0 to 3, which rules out 4 and -1.
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(CSLIndex, (std::array<std::int32_t, 4>{-1, -1, -1, -1}));

  CharacterSelectionUnitListClick(0, 0, true);  // a double click outside team and pool only selects
  CharacterSelectionUnitListClick(3, 0, false);
  CharacterSelectionUnitListClick(2, 0, false);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SELECT 1 hire=false fire=true class=true",
                                               "SELECT 4 hire=false fire=true class=false",
                                               "SELECT 3 hire=true fire=false class=false"}));
  // Three lists were clicked, yet one entry is set: selecting a row in one list clears the
  // selection in the others.
  EXPECT_EQ(CSLIndex, (std::array<std::int32_t, 4>{-1, -1, 0, -1}));
  // Hired: the pool is empty, so the moved person stays selected in the team.
  CharacterSelection_HireFire();
  EXPECT_EQ(ids(1), (std::vector<std::int32_t>{2, 3}));
  // INFO gives the team in row order and the fixed member, unit 1, after it.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SELECT 3 hire=false fire=true class=false", "INFO 2,3,1"}));
  // Fired again: the team's row 1 was the last, so row 0 is selected.
  CharacterSelection_HireFire();
  // Unit 3 sat in team row 1 and goes back to the pool. The team is left with row 0, unit 2, who
  // was added with the right to change class, hence class=true below.
  EXPECT_EQ(ids(1), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(ids(2), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SELECT 2 hire=false fire=true class=true", "INFO 2,1"}));

  // The class change goes to the selected person, when he may change.
  CharacterSelectionChangeClass(3);
  // The new class is written to the person himself, not just to the list row, and the screen gets
  // a fresh SELECT and INFO to show it.
  EXPECT_EQ(world::as_human(world::unit_by_number(2))->povolani, 3);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SELECT 2 hire=false fire=true class=true", "INFO 2,1"}));
  CharacterSelectionUnitListClick(2, 0, false);
  Calls();
  // Unit 3 was added without the right to change class, so the request is dropped: his class stays
  // 1 and no call is sent.
  CharacterSelectionChangeClass(2);
  EXPECT_EQ(world::as_human(world::unit_by_number(3))->povolani, 1);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(TeamScreens, ClassLimitsAreClampedAndOnlyEnabledClassesAreSent) {
  person("Ada Brandt"), person("Bo", 2), person("Cy", 3);
  CharacterSelectionAdd(2, 3, false, false);
  CharacterSelectionAdd(3, 1, true, true);
  CharacterSelectionAdd(3, 2, false, true);
  CharacterSelectionAdd(6, 2, false, true);  // no such panel
  // Limits are forced into range rather than refused: 300 becomes 255 and -3 becomes 0. Setting
  // limits does not enable the class, so class 5 is missing from the PROFS text below.
  CharacterSelectionMinProf(5, 300);
  CharacterSelectionMaxProf(5, -3);
  EXPECT_EQ(Prof[5].MinProf, 255);
  EXPECT_EQ(Prof[5].MaxProf, 0);
  EXPECT_FALSE(Prof[5].Enabled);
  CharacterSelectionEnable(0), CharacterSelectionEnable(100), CharacterSelectionMinProf(100, 1);  // ignored
  // Class 3 is enabled before class 1, but PROFS comes out in class order. Its index runs without
  // gaps, and ID carries the class number.
  CharacterSelectionEnable(3);
  CharacterSelectionEnable(1);
  CharacterSelectionMinProf(1, 1);
  CharacterSelectionMaxProf(1, 2);
  // Class 3 was given no limits and shows the reset values 0 and 1000. The team comes first in
  // UNITS and the fixed member last; he is counted in UNIT_COUNT_AI and not in UNIT_COUNT.
  EXPECT_EQ(CharSelPanelData(),
            "PROFS={[1]={ID=1,NAME=[[Soldier]],MIN=1,MAX=2,},[2]={ID=3,NAME=[[Mechanic]],MIN=0,MAX=1000,},},"
            "PROF_COUNT=2,"
            "UNITS={[1]={UNITID=1,UNITCHANGEABLE=true,UNITCHANGECLASS=true,UNITNAME=[[Ada Brandt]],PROF=1,},"
            "[2]={UNITID=2,UNITCHANGEABLE=true,UNITCHANGECLASS=false,UNITNAME=[[Bo]],PROF=2,},"
            "[3]={UNITID=3,UNITCHANGEABLE=false,UNITCHANGECLASS=false,UNITNAME=[[Cy]],PROF=3,},},"
            "UNIT_COUNT=2,UNIT_COUNT_AI=1,");
  // The arguments are minimum, maximum and form number, and the script prints the form number
  // first.
  CharacterSelectionOpen(1, 3, 7);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SHOW 7 1-3 1,2,3"}));
  // Clearing resets the limits.
  CharacterSelectionClear();
  EXPECT_EQ(Prof[1].MinProf, 0);
  EXPECT_EQ(Prof[1].MaxProf, 1000);
  EXPECT_FALSE(Prof[1].Enabled);
}

TEST_F(TeamScreens, UnitDataShowsExperienceDividedBy30WithItsLevelsLimits) {
  world::TKQHuman* h = person("Ada");
  // Shown experience is the stored value divided by 30. Progress is the share of the way between
  // the two limits: (2000 - 1000) / (3000 - 1000) is 50 %.
  h->experiences[1] = 30 * 2000, h->skills[1] = 1;   // halfway between 1000 and 3000
  h->experiences[2] = 30 * 1125, h->skills[2] = 1;   // 6.25 %
  h->experiences[3] = 30 * 1250 + 29;                // 12.5 % (the remainder dropped): halves to even
  // At the top both limits are 240000, which leaves no span to divide by, and progress is given as
  // 100.
  h->experiences[4] = 30 * 250000, h->skills[4] = 10;  // above the top: equal limits
  const std::string s = CharSelUnitData(1);
  // The limits follow from the experience, while LVL is the stored skill: entry 3 has limits 1000
  // and 3000 although its level is still 0.
  EXPECT_NE(s.find("UNITEXP={[1]={EXP=2000,EXP1=1000,EXP2=3000,PROG=50,LVL=1,},"
                   "[2]={EXP=1125,EXP1=1000,EXP2=3000,PROG=6,LVL=1,},"
                   "[3]={EXP=1250,EXP1=1000,EXP2=3000,PROG=12,LVL=0,},"
                   "[4]={EXP=250000,EXP1=240000,EXP2=240000,PROG=100,LVL=10,},},"),
            std::string::npos)
      << s;
  // Sixteen characters reach just into the third key, so the unit number and texture are pinned
  // down without fixing the rest of the text here.
  EXPECT_EQ(s.substr(0, 16), "ID=1,TEXTURE=0,N");
}

TEST_F(TeamScreens, SkillPipsAreGoldForTheClassesMainSkillUpToTheLevel) {
  world::TKQHuman* h = person("Ada");  // a soldier: skill 1 is his main one
  h->skills[1] = 3, h->skills[2] = 1, h->skills[3] = 0, h->skills[4] = 10;
  CharacterSelectionAdd(3, 1, false, true);
  const std::vector<TPip> pips = CharacterSelectionPips(1, 0, 50, 100, 200);
  // Four skills with ten pips each, stored skill by skill; grey pips are returned too, so the
  // count does not depend on the levels.
  ASSERT_EQ(pips.size(), 40u);
  // Counts the pips of skill c whose red part is r. Skill c starts at index (c - 1) * 10, so skill
  // 2 covers 10 to 19.
  const auto count = [&](std::int32_t c, float r) {
    std::int32_t n = 0;
    for (std::size_t e = 0; e < 10; ++e) n += pips[std::size_t(c - 1) * 10 + e].R == r;
    return n;
  };
  const float gold = 1.0f, brown = 0.6706f, grey = 0.1961f;
  EXPECT_EQ(count(1, gold), 3);
  EXPECT_EQ(count(1, grey), 7);
  // Level 3 lights indexes 0 to 2, so index 3 is the first grey one.
  EXPECT_EQ(pips[2].R, gold);
  EXPECT_EQ(pips[3].R, grey);
  EXPECT_EQ(count(2, brown), 1);
  EXPECT_EQ(count(3, grey), 10);
  EXPECT_EQ(count(4, brown), 10);
  // The third argument shifts the pips along with the x position: 100 + 50 + 6 is 156, and 200 + 5
  // is 205. Each level moves 3 to the right and each skill 6 down, so index 11, the second pip of
  // skill 2, sits at 159 and 211.
  EXPECT_EQ(pips[0], (TPip{156, 205, 2, 5, 1.0f, 0.7686f, 0.3686f}));
  EXPECT_EQ(pips[11].X, 159);
  EXPECT_EQ(pips[11].Y, 211);
  // The team has one row, so row 1 does not exist and gives no pips.
  EXPECT_TRUE(CharacterSelectionPips(1, 1, 50, 0, 0).empty());
}

TEST_F(TeamScreens, TheResultIsTheMissionTeamAndThePoolLosesAMission) {
  world::TKQHuman* fixed = person("F");
  world::TKQHuman* team = person("T");
  world::TKQHuman* pool = person("P");
  world::TKQHuman* rested = person("R");
  world::TKQHuman* away = person("U");
  for (world::TKQHuman* h : {fixed, team, pool, away}) h->last_mission = 2;
  rested->last_mission = 0;
  CharacterSelectionAdd(2, 1, false, false);
  CharacterSelectionAdd(3, 2, false, true);
  CharacterSelectionAdd(4, 3, false, true);
  CharacterSelectionAdd(4, 4, false, true);
  CharacterSelectionAdd(5, 5, false, false);
  // Only the people of the team panel are handed back; the fixed member, unit 1, is not among
  // them.
  EXPECT_EQ(CharacterSelectionEnd(), std::vector<std::int32_t>{2});
  EXPECT_EQ(fixed->last_mission, 2);
  EXPECT_EQ(team->last_mission, 2);
  // People in the pool and in the unavailable panel both drop from 2 to 1, while the fixed member
  // and the team keep their 2. The rested one is already at 0 and does not go below it.
  EXPECT_EQ(pool->last_mission, 1);
  EXPECT_EQ(rested->last_mission, 0);
  EXPECT_EQ(away->last_mission, 1);
  for (std::int32_t l = 0; l < kCharLists; ++l) EXPECT_TRUE(CharList[std::size_t(l)].empty());
}

TEST_F(TeamScreens, SortingTakesOnlyAPermutationAndTheSelectionFollowsItsPerson) {
  for (std::int32_t n = 1; n <= 3; ++n) person("P");
  for (std::int32_t u : {1, 2, 3}) CharacterSelectionAdd(4, u, false, true);
  // Selects unit 1, who ends up in row 2 after the downward sort; the selection has to move there
  // with him.
  CSLIndex[2] = 0;
  const std::string info = CharacterSelectionUnitListSortPairInfo(2);
  EXPECT_EQ(info.substr(0, 4), "{[1]");
  EXPECT_EQ(CharacterSelectionUnitListSortPairInfo(1), "{}");
  // A sort takes three steps: the info text describes the rows, Lua sorts them with the named
  // comparator, and SortPair applies the resulting order to the list. Rows in that order count
  // from 0.
  lua_.ToLua("PANX_SORTTABLE(" + info + ",by_id_down);");
  CharacterSelectionUnitListSortPair(2);
  EXPECT_EQ(ids(2), (std::vector<std::int32_t>{3, 2, 1}));
  EXPECT_EQ(CSLIndex[2], 2);
  // A failing comparator, a repeated row and a short list leave the order.
  for (const char* sort : {"PANX_SORTTABLE(%s,broken);", "PANX_sortcallback({1,1,0});", "PANX_sortcallback({0,1});",
                           "PANX_sortcallback({0,1,3});"}) {
    std::string text = sort;
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, info);
    CharacterSelectionUnitListSortPairInfo(2);  // a new sort clears the last order
    lua_.ToLua(text);
    CharacterSelectionUnitListSortPair(2);
    // The list already stands at 3, 2, 1. Had the first sort's order 2, 1, 0 survived, applying it
    // again would turn the list back to 1, 2, 3 and fail here.
    EXPECT_EQ(ids(2), (std::vector<std::int32_t>{3, 2, 1})) << sort;
  }
}

TEST_F(TeamScreens, LuaHandlersMoveAndCloseTheSelection) {
  person("A"), person("B");
  CharacterSelectionAdd(3, 1, false, true);
  CharacterSelectionAdd(4, 2, false, true);
  CharacterSelectionUnitListClick(1, 0, false);
  Calls();
  lua_.ToLua("KQ_TEAMSELECT_HIREFIRE()");
  // The fired person is appended to the end of the pool, behind unit 2.
  EXPECT_EQ(ids(2), (std::vector<std::int32_t>{2, 1}));
  lua_.ToLua("KQ_TEAMSELECT_CLOSE(4)");
  // Firing the last team member leaves nobody to select there, so the selection follows unit 1
  // into the pool. INFO is sent even for an empty team, with nothing after the space.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SELECT 1 hire=true fire=false class=false", "INFO ", "CLOSE 4"}));
}

// ---- Skill reward ---------------------------------------------------------------------------

class Reward : public TeamScreens {
 protected:
  // A soldier whose rewarded skill 1 rises by two levels; skill 2 gains a
  // level from the quarter share, skill 3 would gain one if chosen, skill
  // 4 two if chosen.
  world::TKQHuman* soldier() {
    world::TKQHuman* h = person("Ada");
    // With skill 1 chosen, skill 2 gets a quarter of the reward: 6500 + 875 = 7375 passes the
    // limit of 7000 and gives level 3.
    h->experiences[2] = 30 * 6500, h->skills[2] = 2;
    // A quarter share gives 4000 + 875 = 4875 and no new level; the full reward gives 7500, which
    // passes 7000.
    h->experiences[3] = 30 * 4000, h->skills[3] = 2;
    return h;
  }
  // This is 3500 as shown on screen. The chosen skill gets it whole and each other skill a
  // quarter, 875.
  static constexpr std::int32_t kExp = 30 * 3500;
};

TEST_F(Reward, TheListHoldsHumansWithTheirMainSkillAndSelectionWrapsRoundFour) {
  soldier();
  w_.vehicle(1);             // 2: not a human
  person("Bo", 2);           // 3: class type 2
  // The vehicle, the number 77 that no unit has, and 0 are left out, so two items remain and unit
  // 3 sits in row 1.
  EXPECT_EQ(MakeRewardList({1, 2, 3, 77, 0}, kExp), 2);
  ASSERT_EQ(PANX_RewardList.size(), 2u);
  EXPECT_EQ(PANX_RewardList[0].Skill, 1);
  EXPECT_EQ(PANX_RewardList[1].Skill, 2);
  EXPECT_EQ(PANX_RewardList[1].Name, u"Bo");
  RewardUnitListClick(0, 2, 0);
  RewardUnitListClick(0, -1, 0);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(RLIndex, 0);
  lua_.ToLua("KQ_REWARDSKILL_SELECT(6)");
  EXPECT_EQ(PANX_RewardList[0].Skill, 2);
  // Numbers above four go round, so 5 lands on 1 and 8 on 4. Below 1 the result is 4: -3 does not
  // give the 1 that a plain wrap would.
  for (const auto& [id, skill] : {std::pair{1, 1}, {4, 4}, {5, 1}, {8, 4}, {0, 4}, {-3, 4}}) {
    RewardSkills_SkillSelect(id);
    EXPECT_EQ(PANX_RewardList[0].Skill, skill) << id;
  }
  Calls();
  RewardUnitListClick(0, 1, 0);
  EXPECT_EQ(RLIndex, 1);
  // Bo's chosen skill is 2, so skill 1, the one the script prints, shows the quarter share: 875 of
  // 1000 is 87.5 %, rounded to the even 88.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"REWARD 3 skill=2 pips=100 +875 875/1000 88"}));
}

TEST_F(Reward, ThePreviewMarksLevelsGainedAndLevelsThatChoosingWouldGive) {
  world::TKQHuman* h = soldier();
  MakeRewardList({1}, kExp);
  // Building the text also fills the global RewardPreview, which the checks below read.
  const std::string data = RewardPersonData(PANX_RewardList[0]);
  using Row = std::vector<std::uint8_t>;
  // Levels count from 1, so entry 0 is skipped and ten entries are copied.
  const auto row = [](std::size_t k) {
    return Row(RewardPreview.Pips[k].begin() + 1, RewardPreview.Pips[k].begin() + 11);
  };
  // 2 marks a level gained in the chosen skill, 3 one already held, 4 one gained through the
  // quarter share and 5 one that choosing this skill would add.
  EXPECT_EQ(row(1), (Row{2, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(row(2), (Row{3, 3, 4, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(row(3), (Row{3, 3, 5, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(row(4), (Row{5, 5, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(RewardPreview.ExpStr[1], "+3500");
  EXPECT_EQ(RewardPreview.ExpNxtStr[1], "3500/7000");
  // (3500 - 3000) / (7000 - 3000) is 12.5 %.
  EXPECT_EQ(RewardPreview.ExpProg[1], 12);  // 12.5 to even
  EXPECT_EQ(RewardPreview.ExpStr[2], "+875");
  EXPECT_EQ(RewardPreview.ExpNxtStr[2], "7375/11000");
  // The person is left as he was.
  EXPECT_EQ(h->skills[1], 0);
  EXPECT_EQ(h->experiences[2], 30 * 6500);
  EXPECT_NE(data.find("SELSKILL=1,}"), std::string::npos);
  EXPECT_NE(data.find("EXPSTR={[1]=[[+3500]],[2]=[[+875]],"), std::string::npos) << data.substr(0, 200);

  // The faces' pips: the chosen skill red up to its new level, the others
  // brown to their level, dark red to the quarter share's, grey to the
  // level if chosen.
  const std::vector<TPip> pips = RewardPips(0, 40, 0, 0);
  // Pips are compared by height and red part. Unlike the selection screen, empty levels give no
  // pip here: 2 + 3 + 3 + 2 make ten.
  std::vector<std::pair<std::int32_t, float>> seen;
  for (const TPip& p : pips) seen.emplace_back(p.Y, p.R);
  const float red = 1, dark = 0.698f, brown = 0.6706f, grey = 0.1961f;
  EXPECT_EQ(seen, (std::vector<std::pair<std::int32_t, float>>{{5, red}, {5, red},
                                                                {11, brown}, {11, brown}, {11, dark},
                                                                {17, brown}, {17, brown}, {17, grey},
                                                                {23, grey}, {23, grey}}));
  // Pips are 3 wide and 4 apart, starting 6 to the right of the given offset.
  EXPECT_EQ(pips[1].X, 40 + 6 + 4);
  EXPECT_EQ(pips[1].W, 3);

  // A negative reward keeps the last preview.
  TRewardItem negative = PANX_RewardList[0];
  negative.Exp = -30;
  // A marker that any recalculation would overwrite with a number.
  RewardPreview.ExpStr[1] = "kept";
  RewardPreviewOf(negative);
  EXPECT_EQ(RewardPreview.ExpStr[1], "kept");
}

TEST_F(Reward, HandingOutGivesEachRewardOnceAndClosesTheForm) {
  world::TKQHuman* h = soldier();
  MakeRewardList({1}, kExp);
  RewardSkills_SkillSelect(3);
  Calls();
  lua_.ToLua("KQ_REWARDSKILLS(5)");
  EXPECT_EQ(h->experiences[3], 30 * 4000 + kExp);
  // Skill 3 was chosen, so the soldier's main skill falls back to the quarter share.
  EXPECT_EQ(h->experiences[1], kExp / 4);
  EXPECT_EQ(h->skills[3], 3);
  // The emptied list is what keeps a second call from paying out again or closing the form once
  // more.
  EXPECT_TRUE(PANX_RewardList.empty());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"CLOSE 5"}));
  // An empty list does nothing.
  lua_.ToLua("KQ_REWARDSKILLS(5)");
  EXPECT_EQ(h->experiences[3], 30 * 4000 + kExp);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(Reward, SortingReordersTheItemsAndKeepsTheSelectedPerson) {
  person("A"), person("B");
  MakeRewardList({1, 2}, 30);
  RewardUnitListClick(0, 1, 0);
  const std::string info = RewardUnitListSortPairInfo(0);
  lua_.ToLua("PANX_SORTTABLE(" + info + ",by_id_down);");
  RewardUnitListSortPair(0);
  EXPECT_EQ(PANX_RewardList[0].ID, 2);
  // Unit 2 was selected in row 1; sorting downwards puts him in row 0, and the index follows.
  EXPECT_EQ(RLIndex, 0);
  RewardUnitListSortPairInfo(0);
  // Row 0 twice is no permutation, so the order must stay as it was.
  lua_.ToLua("PANX_sortcallback({0,0});");
  RewardUnitListSortPair(0);
  EXPECT_EQ(PANX_RewardList[0].ID, 2);
}

}  // namespace
}  // namespace frontend
