/*
 * Drives the unit face boxes, the resource pool panel, the chat log and the interface hint against
 * a live Lua host, and checks both the C++ state and the calls that reach the scripts. The fixture
 * loads recorder functions under the interface's names, so a test sets up world data, runs a
 * refresh and reads the calls back as text. Much of the state is global (face boxes, pools, the
 * active unit, the Lua host), so it is reset around a test and pointers to test-local objects are
 * taken out again. Sort order and face layout need no host and run as plain tests.
 */
#include "frontend/gamepanels.h"

#include "drawing/unit_faces.h"
#include "frontend/ghints.h"
#include "frontend/kqlua_hooks.h"
#include "frontend/slua.h"
#include "frontend/tests/lua_text.h"
#include "platform/fs.h"
#include "render/panx_unitlist.h"
#include "testing/files.h"
#include "testing/test_world.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua.hpp>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace frontend {
namespace {

using ::testing::ElementsAre;

// The interface's calls that the panels make, kept in `calls` as their text.
constexpr const char* kScripts = R"lua(
calls = {}
local function keep(name)
  _G[name] = function(t)
    local parts = {}
    for k, v in pairs(t) do parts[#parts + 1] = k .. "=" .. tostring(v) end
    table.sort(parts)
    calls[#calls + 1] = name .. " " .. table.concat(parts, ",")
  end
end
keep("FROMKQ_ADDCHAT")
keep("FROMKQ_INGAME_HINT")
keep("FROMKQ_DISPLAY_STRINGS_ADJUST_TOP")
function byname(a, b) return a.ID > b.ID end
function broken(a, b) error("no order") end
)lua";

// Swaps the global Lua host for its own and puts the saved host, register hook and game folder
// back afterwards, so tests outside the fixture see the globals they had.
class Panels : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_host_ = LUAScript;
    saved_register_ = LUA_CustomRegister;
    LUAScript = &lua_;
    LUA_CustomRegister = &KQLUA_Register;
    errors.clear();
    ResourcePanel = {};
    // A failing comparator's report goes to luadebug.txt of the game folder.
    old_dir_ = platform::game_dir();
    platform::set_game_dir(dir_.string());
    lua_.Open();
    // Set before the scripts are loaded, so that an error in kScripts itself is recorded too.
    lua_.ErrorCallback = [](const std::string& e) { errors.push_back(e); };
    lua_.ToLua(kScripts);
    world::ktery_hrac = 1;
    // The row tops are sent again only when they change. A top left by an earlier test could equal
    // the new one and suppress the calls a test waits for.
    LastRTextTop = 0;
    ChatLog = {};
    simulation::DialogsLog.clear();
    ClearFaceBoxes();
    PANX_FACESORTCALLBACK.clear();
  }
  void TearDown() override {
    ClearFaceBoxes();
    PANX_FACESORTCALLBACK.clear();
    simulation::DialogsLog.clear();
    ResourcePanel = {};
    world::ktery_hrac = 0;
    lua_.Close();
    LUAScript = saved_host_;
    LUA_CustomRegister = saved_register_;
    platform::set_game_dir(old_dir_);
  }
  // The recorded calls since the last look.
  std::vector<std::string> Calls() { return zarn_testing::lua_recorded_calls(lua_); }
  // The unit numbers of a face box in display order.
  static std::vector<std::int32_t> Box(std::size_t b) {
    std::vector<std::int32_t> out;
    // A box holds positions in MyFaces, not unit numbers, so the number is looked up through the
    // face.
    for (std::int32_t i : FaceBoxes[b].FaceIndexes) out.push_back(MyFaces[std::size_t(i)].Index);
    return out;
  }

  TLUA lua_;
  TLUA* saved_host_ = nullptr;
  void (*saved_register_)() = nullptr;
  // Static because the error callback captures nothing and could not reach a member of the
  // instance. SetUp therefore has to clear it for each test.
  static inline std::vector<std::string> errors;
  std::string old_dir_;
  zarn_testing::TempFolder dir_{"gamepanels_"};
};

TEST_F(Panels, FacesGoToTheirBoxesWithImportantPeopleFirstThenSortNumberThenNewest) {
  zarn_testing::TestWorld w(20, 20);
  world::ktery_hrac = 1;
  world::TKQHuman* a = w.human(1, 2, 2);     // 1
  world::TKQHuman* b = w.human(1, 3, 2);     // 2
  world::TKQHuman* c = w.human(1, 4, 2);     // 3
  world::TKQHuman* d = w.human(1, 5, 2);     // 4
  w.human(2, 6, 2);                          // 5: another side's
  world::TKQHuman* hidden = w.human(1);      // 6: on no hex
  world::TKQVehicle* v = w.vehicle(1, 8, 2); // 7
  world::TKQHuman* dead = w.human(1);        // 8: dead, kept by its old number
  c->dulezitost = 100;
  d->SortNumber = -1;
  dead->DeadUnit = true;
  dead->trvaninapadu = 1;
  (void)a, (void)b, (void)hidden, (void)v;
  // The refresh takes this flag down again, so it is raised by hand before each further refresh.
  world::jednotky_zmeneny = true;
  RefreshFaces(0);
  EXPECT_FALSE(world::jednotky_zmeneny);
  // 3 leads by its dulezitost of 100 and 4 follows by its SortNumber of -1. 2 and 1 tie on both,
  // so the higher number comes first. By its own number 8 would stand before 2; its place at the
  // end agrees with the old number 1 in trvaninapadu.
  EXPECT_THAT(Box(0), ElementsAre(3, 4, 2, 1, 8));
  EXPECT_THAT(Box(1), ElementsAre(7));
  EXPECT_TRUE(Box(2).empty());
  EXPECT_EQ(FaceBoxes[0].FaceCount, 5);

  // A Lua comparator orders the people again; one that fails keeps the
  // engine's order instead of an earlier sort's.
  PANX_FACESORTCALLBACK = "byname";
  world::jednotky_zmeneny = true;
  RefreshFaces(0);
  // The comparator replaces the engine's rule altogether: 3 loses its lead, and the dead unit
  // counts with its own number 8.
  EXPECT_THAT(Box(0), ElementsAre(8, 4, 3, 2, 1));
  PANX_FACESORTCALLBACK = "broken";
  world::jednotky_zmeneny = true;
  RefreshFaces(0);
  EXPECT_THAT(Box(0), ElementsAre(3, 4, 2, 1, 8));
  EXPECT_FALSE(errors.empty());
}

TEST_F(Panels, FaceEntriesShowHealthSelectionAndRemoteCounts) {
  zarn_testing::TestWorld w(20, 20);
  world::ktery_hrac = 1;
  struct Case {
    std::int32_t health;
    render::TPANX_Colour bar;
  };
  const render::TPANX_Colour green{70 / 255.0f, 214 / 255.0f, 70 / 255.0f, 1}, yellow{1, 1, 0, 1}, red{1, 0, 0, 1};
  // Values on both sides of each limit: green starts above 500, yellow above 250, and 250 itself
  // is already red.
  const Case cases[] = {{1000, green}, {501, green}, {500, yellow}, {251, yellow}, {250, red}, {0, red}};
  std::vector<world::TKQHuman*> people;
  for (const Case& c : cases) {
    world::TKQHuman* h = w.human(1, 2 + std::int32_t(people.size()), 2);
    h->health = c.health;
    people.push_back(h);
  }
  people[0]->RemoteCount = 2;
  people[0]->skills[3] = 3;
  people[1]->selected = 1;
  people[2]->selected = 1;
  world::ActiveUnit = people[2];
  world::jednotky_zmeneny = true;
  RefreshFaces(0);
  ASSERT_EQ(FaceBoxes[0].FaceCount, 6);
  for (std::int32_t pos = 0; pos < 6; ++pos) {
    render::TPANX_UL_UpdateUnitData r;
    UnitListUpdateUnit(1, pos, r);
    const TMyFace& f = MyFaces[std::size_t(FaceBoxes[0].FaceIndexes[std::size_t(pos)])];
    // The box shows the newest unit first, so position 0 is the last case. Numbers were given out
    // in a row, and the distance from the first person's number leads back to the case: position 0
    // gives k = 5.
    const std::size_t k = std::size_t(f.Index - people[0]->cislo);
    EXPECT_EQ(r.HealthCol, cases[k].bar) << cases[k].health;
    EXPECT_EQ(r.RemCnt, k == 0 ? "2/3" : "") << k;
    EXPECT_EQ(r.Selected, k == 1 || k == 2) << k;
    if (k == 1) {
      EXPECT_EQ(r.SelectedCol, (render::TPANX_Colour{104 / 255.0f, 1, 23 / 255.0f, 1}));
    }
    if (k == 2) {
      EXPECT_EQ(r.SelectedCol, (render::TPANX_Colour{235 / 255.0f, 253 / 255.0f, 1, 1}));
    }
  }
  // The face under the pointer; positions and boxes outside do nothing.
  UnitListMoveMouse(1, 0);
  EXPECT_EQ(LastFaceMouseOver, MyFaces[std::size_t(FaceBoxes[0].FaceIndexes[0])].Index);
  UnitListMoveMouse(1, -1);
  EXPECT_EQ(LastFaceMouseOver, -1);
  render::TPANX_UL_UpdateUnitData untouched;
  UnitListUpdateUnit(4, 0, untouched);
  // Six faces take positions 0 to 5, so 6 is the first one outside. The Health check below shows
  // that the record was not filled.
  UnitListUpdateUnit(1, 6, untouched);
  EXPECT_EQ(untouched.Health, 0.0f);
  UnitListClick(1, -1, 0);
  UnitListClick(0, 0, 0);
  render::TPANX_UL_UpdateData d;
  UnitListUpdate(2, d);  // the vehicle box, with no list element bound
  EXPECT_EQ(d.Count, 0);
  EXPECT_EQ(d.GapW, 6);
  EXPECT_EQ(d.GapH, 12);
  UnitListSetup(0, 99999);  // not an element: the box keeps no list
  EXPECT_EQ(FaceListElement(0), nullptr);
  // The unit belongs to this test's world, so the global must not keep pointing at it.
  world::ActiveUnit = nullptr;
}

// Entry i of the order names the face that goes to place i: {2, 0, 1} over {10, 11, 12} gives 12,
// 10, 11. An order that fails the check leaves the faces as they were.
TEST(SortOrder, IsTakenOnlyWhenItIsAPermutationOfTheFaces) {
  const std::vector<std::int32_t> faces = {10, 11, 12};
  struct Case {
    std::vector<std::int32_t> order, want;
  };
  const Case cases[] = {
      {{2, 0, 1}, {12, 10, 11}},
      {{0, 1, 2}, {10, 11, 12}},
      {{}, {10, 11, 12}},         // the comparator failed: nothing left
      {{2, 0}, {10, 11, 12}},     // too short, from an earlier list
      {{1, 1, 0}, {10, 11, 12}},  // an index twice
      {{0, 1, 3}, {10, 11, 12}},  // outside
      {{0, -1, 2}, {10, 11, 12}},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplySortOrder(faces, c.order), c.want) << ::testing::PrintToString(c.order);
}

TEST(FaceLayout, TheColumnCountWithTheLargestFacesWins) {
  struct Case {
    std::int32_t count, width, height, frame_h, frame_w, max_h, max_w;
    std::int32_t rows, cols, face_h, face_w;
  };
  // In the third case four columns leave 200 / 4 - 6 = 44 for the width, and the 64:80 shape makes
  // the height 35. Two columns need two rows, and 64 / 2 - 12 = 20 is a lower face, so four
  // columns win.
  const Case cases[] = {
      {5, 400, 300, 17, 36, 100, 80, 2, 3, 100, 80},
      {1, 100, 200, 12, 6, 100, 80, 1, 1, 100, 80},
      {4, 200, 64, 12, 6, 64, 80, 1, 4, 35, 44},
      {3, 10, 10, 12, 6, 100, 80, 0, 0, 0, 0},  // no face fits
      {0, 400, 300, 12, 6, 100, 80, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Started at -1 so that an output left unwritten differs from the zeros that mean no face
    // fits.
    std::int32_t rows = -1, cols = -1, fh = -1, fw = -1;
    drawing::FacesFitInRect(c.count, c.width, c.height, rows, cols, fh, fw, c.frame_h, c.frame_w, c.max_h, c.max_w);
    EXPECT_EQ(std::vector<std::int32_t>({rows, cols, fh, fw}),
              std::vector<std::int32_t>({c.rows, c.cols, c.face_h, c.face_w}))
        << c.count << " in " << c.width << "x" << c.height;
  }
}

TEST_F(Panels, PoolsOfThePlayersSideAreListedWithTheActiveBuildingsPool) {
  zarn_testing::TestWorld w(20, 20);
  world::ktery_hrac = 1;
  world::tpool p1, p2, p3;
  p1.side = 1;
  p1.mats[1] = 120, p1.mats[2] = 30, p1.mats[3] = 0;
  // The third number is the production and the fourth its maximum, while the text for Lua names
  // prodmax before prod.
  p1.power = {5, 10, 7, 20, 0};
  p2.side = 2;
  p3.side = 1;
  p3.mats[1] = 1;
  world::pools[1] = &p1, world::pools[2] = &p2, world::pools[3] = &p3;
  world::npools = 3;
  world::tbase base{1, &p3, nullptr};
  world::bases[1] = &base;
  world::nbases = 1;
  world::TKQBuilding* depot = w.numbered<world::TKQBuilding>(1, 1);
  // The active pool is found through the building: base 1 points at p3, which is pool 3.
  depot->base = 1;
  world::ActiveUnit = depot;

  RefreshPools();
  EXPECT_EQ(ResourcePanel.Num, 2);
  EXPECT_EQ(ResourcePanel.Idx[0], 1);
  EXPECT_EQ(ResourcePanel.Idx[1], 3);
  // A position in Idx counted from 0, not a pool number: pool 3 stands at Idx[1]. The Lua call
  // passes this 1 unchanged although its table keys start at 1.
  EXPECT_EQ(ResourcePanel.ActiveNum, 1);
  EXPECT_EQ(MakeResourcePool(p1), "{mat1=120,mat2=30,mat3=0,powerneed=5,needmax=10,prodmax=20,prod=7}");
  EXPECT_EQ(RefreshPoolsCall(),
            "FROMKQ_REFRESHPOOLS(2,1,{[1]={mat1=120,mat2=30,mat3=0,powerneed=5,needmax=10,prodmax=20,prod=7},"
            "[2]={mat1=1,mat2=0,mat3=0,powerneed=0,needmax=0,prodmax=0,prod=0},})");
  // Two pools: the text rows start 50 down, each 15 below the last.
  const std::vector<std::string> rows = Calls();
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows[0], "FROMKQ_DISPLAY_STRINGS_ADJUST_TOP ID=1,TOP=60");
  // Row 15 lies 14 steps of 15 below the first: 60 + 210 = 270.
  EXPECT_EQ(rows[14], "FROMKQ_DISPLAY_STRINGS_ADJUST_TOP ID=15,TOP=270");
  RefreshPools();
  EXPECT_TRUE(Calls().empty());  // the same top: nothing sent again

  // Without pools of the player's side the rows start as for one pool.
  world::ktery_hrac = 5;
  world::ActiveUnit = nullptr;
  RefreshPools();
  EXPECT_EQ(ResourcePanel.Num, 0);
  EXPECT_EQ(ResourcePanel.ActiveNum, -1);
  EXPECT_EQ(Calls().front(), "FROMKQ_DISPLAY_STRINGS_ADJUST_TOP ID=1,TOP=35");
  EXPECT_EQ(RefreshPoolsCall(), "FROMKQ_REFRESHPOOLS(0,-1,{})");
  // The pools and the base are locals of this test, so the global tables must let go of them
  // before it returns.
  world::pools[1] = world::pools[2] = world::pools[3] = nullptr;
  world::npools = 0;
  world::bases[1] = nullptr;
  world::nbases = 0;
}

TEST_F(Panels, AChatMessageOfThreeLinesIsThreeCallsButOneLogEntry) {
  AddToChatLog(u"one\r\ntwo\nthree", 2);
  // Both line endings split the text and no carriage return stays in it. The recorder sorts the
  // fields by name, since Lua's pairs gives no fixed order.
  EXPECT_THAT(Calls(), ElementsAre("FROMKQ_ADDCHAT FROM=0,TEXT=one,TYPE=2", "FROMKQ_ADDCHAT FROM=0,TEXT=two,TYPE=2",
                                   "FROMKQ_ADDCHAT FROM=0,TEXT=three,TYPE=2"));
  EXPECT_EQ(ChatLog.Count, 1);
  EXPECT_EQ(ChatLog.Data[0].Text, u"one\r\ntwo\nthree");
  EXPECT_EQ(ChatLog.Data[0].Typ, 2);
  ASSERT_EQ(simulation::DialogsLog.size(), 1u);
  EXPECT_EQ(simulation::DialogsLog[0].LogType, simulation::lt_Dialog);
  for (int i = 0; i < 5; ++i) AddToChatLog(u"m" + std::u16string(1, char16_t(u'0' + i)), 0);
  // The log keeps four messages, newest first. Six were added, so the three-line one and m0 have
  // dropped out.
  EXPECT_EQ(ChatLog.Count, 4);
  EXPECT_EQ(ChatLog.Data[0].Text, u"m4");
  EXPECT_EQ(ChatLog.Data[3].Text, u"m1");
}

TEST_F(Panels, TheInterfaceHintIsSentWithItsTimeAndAnEmptyTextClearsIt) {
  SetInterfaceHint(u"Build a depot", 3000);
  // The 500 is not passed on: an empty text goes out with time 0.
  SetInterfaceHint(u"", 500);
  _SIHProc(u"Oil", 0, false);
  EXPECT_THAT(Calls(), ElementsAre("FROMKQ_INGAME_HINT HINT=Build a depot,TIME=3000", "FROMKQ_INGAME_HINT HINT=,TIME=0",
                                   "FROMKQ_INGAME_HINT HINT=Oil,TIME=0"));
}

TEST_F(Panels, AClickOnAHintElementThatNoHintOwnsDoesNothing) {
  GameHints.clear();
  PANX_DoHint(nullptr, true);
  lua_.ToLua("KQ_HINTCLICK(12345, 1)");
  lua_.ToLua("KQ_RESOURCEBAR_CLICK(300)");
  lua_.ToLua("KQ_RESOURCEBAR_CLICK(0)");
  lua_.ToLua("KQ_INFO_SKILLHINTCLICK(9)");
  // Calling an unregistered name is a Lua error as well, so this also shows that the KQ_ functions
  // exist.
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  lua_.ToLua("KQ_FACESORT('byname')");
  EXPECT_EQ(PANX_FACESORTCALLBACK, "byname");
  // Choosing a comparator raises the change flag, so the next refresh sorts the faces again.
  EXPECT_TRUE(world::jednotky_zmeneny);
}

}  // namespace
}  // namespace frontend
