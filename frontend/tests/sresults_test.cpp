// The mission result screens: the play-time text, the medal and per-side
// statistics tables, the single-player data, and both windows of the
// game's own scripts run modally until the player closes them.
#include "frontend/sresults.h"

#include <gmock/gmock.h>

#include <functional>

#include "foundation/pglobal.h"
#include "frontend/fakeforms.h"
#include "frontend/tests/menu_fixture.h"
#include "saves/ucampaignsave.h"
#include "world/udebrief.h"
#include "world/ugameinit.h"
#include "world/uview.h"

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

namespace frontend::testing {
namespace {

using simulation::Debriefing;
using simulation::TDebriefingItem;

TEST(MissionResult, PlayTimeIsHoursAndMinutesOfTenSecondSamples) {
  // Six samples make a minute and a started minute is cut off: 125 samples give 20 whole minutes,
  // and 400 give 66 minutes, shown as 1:06. A negative count reads as zero.
  const struct {
    std::int32_t samples;
    const char* text;
  } cases[] = {
      {-1, "0:00"}, {0, "0:00"}, {5, "0:00"}, {6, "0:01"}, {59, "0:09"}, {60, "0:10"}, {125, "0:20"},
      {359, "0:59"}, {360, "1:00"}, {400, "1:06"}, {7205, "20:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cas(c.samples), c.text) << c.samples;
  EXPECT_EQ(Cas_Nuly(9), "09");
  EXPECT_EQ(Cas_Nuly(10), "10");
  EXPECT_EQ(BoolToStrL(true), "true");
}

TEST(MissionResult, MedalSlotsBeyondTheCountAreNeverEarned) {
  world::TMissionResult mr;
  mr.Count = 2;
  // Slots 3 and 4 are set to true on purpose: with Count at 2 both must still come out as false,
  // although their texts are written.
  mr.Ok[1] = true, mr.Ok[2] = false, mr.Ok[3] = true, mr.Ok[4] = true;
  // The third text contains the two brackets that would end a plain Lua long string, so it has to
  // be quoted one level up, with [=[ and ]=].
  mr.Txt[1] = u"Fast", mr.Txt[2] = u"Nobody lost", mr.Txt[3] = u"a]]b", mr.Txt[4] = u"";
  EXPECT_EQ(GetMissionResultLUA(mr),
            "{text={[1]=[[Fast]],[2]=[[Nobody lost]],[3]=[=[a]]b]=],[4]=[[]],},"
            "earned={[1]=true,[2]=false,[3]=false,[4]=false,}}");
}

TEST(MissionResult, SubCampaignTitles) {
  // In campaign 1 the text is 759 plus the part, in campaign 3 it is 764 plus the part. A part out
  // of range, or another campaign, falls back to 760.
  const struct {
    std::int32_t campaign, subcamp, text;
  } cases[] = {
      {1, 1, 760}, {1, 2, 761}, {1, 3, 762}, {1, 5, 764}, {1, 6, 760}, {2, 3, 760},
      {3, 0, 760}, {3, 1, 765}, {3, 5, 769}, {0, 2, 760},
  };
  for (const auto& c : cases) EXPECT_EQ(SubCampLang(c.campaign, c.subcamp), c.text) << c.campaign << "/" << c.subcamp;
}

TDebriefingItem sample(std::uint16_t base) {
  // Each field gets the next number after the one before, so a swapped or missing column shows in
  // the text: sample(1) must read 1 to 9 in order.
  TDebriefingItem d;
  d.Humans = base, d.Vehicles = base + 1, d.Buildings = base + 2, d.HumansStrength = base + 3;
  d.VehiclesStrength = base + 4, d.BuildingsStrength = base + 5, d.Crates = base + 6, d.Oil = base + 7;
  d.Veverovo = base + 8;
  return d;
}

class DebriefTable : public ::testing::Test {
 protected:
  void TearDown() override { simulation::FreeDebriefing(); }
};

TEST_F(DebriefTable, TheLastTwoSamplesOfEachSideAreLeftOut) {
  // The sides are global, so they are emptied first; side 2, which gets no samples below, then
  // stands for the empty case.
  for (auto& side : Debriefing) side.clear();
  Debriefing[0] = {sample(1)};
  Debriefing[1] = {sample(1), sample(2)};
  Debriefing[3] = {sample(1), sample(2), sample(3)};
  // An event's side is stored from 0 and written from 1: 2 becomes SIDE=3, and 0 becomes SIDE=1.
  Debriefing[3][0].Events = {{simulation::ev_vehicle_constructed, 2}, {simulation::ev_technology_invented, 0}};
  // Of 62 samples 60 are written, and at six a minute that makes the expected TIME=10.
  Debriefing[4].assign(62, sample(0));
  const std::string body = MakeLuaDebrief();
  const std::string empty = "={COUNT=0,TIME=0,ITEMS={},},";
  // Each side's block is three characters of index plus the empty body, so this cut covers exactly
  // the first two. C++ side 0 is Lua entry 1, hence the filled side 3 appears below as [4].
  EXPECT_EQ(body.substr(0, 2 * (3 + empty.size())), "[1]" + empty + "[2]" + empty);
  EXPECT_NE(body.find("[3]" + empty +
                      "[4]={COUNT=1,TIME=0,ITEMS={[1]={HUMANS=1,VEHICLES=2,BUILDINGS=3,HUMANSSTRENGTH=4,"
                      "VEHICLESSTRENGTH=5,BUILDINGSSTRENGTH=6,CRATES=7,OIL=8,VEVEROVO=9,COUNT=2,"
                      "ITEMS={[1]={TYPE=1,SIDE=3,},[2]={TYPE=14,SIDE=1,},},},},},[5]={COUNT=60,TIME=10,"),
            std::string::npos)
      << body.substr(0, 600);

  // The text is a Lua table of nine sides.
  lua_State* L = luaL_newstate();
  ASSERT_EQ(luaL_dostring(L, ("t = {" + body + "} return #t, #t[5].ITEMS, t[5].ITEMS[60].VEVEROVO, "
                                               "#t[9].ITEMS, t[4].ITEMS[1].ITEMS[2].TYPE")
                                  .c_str()),
            0)
      << lua_tostring(L, -1);
  // The five returned values lie on the stack in order, so -5 is the first of them, the number of
  // sides.
  EXPECT_EQ(lua_tonumber(L, -5), 9);
  EXPECT_EQ(lua_tonumber(L, -4), 60);
  EXPECT_EQ(lua_tonumber(L, -3), 8);
  EXPECT_EQ(lua_tonumber(L, -2), 0);
  EXPECT_EQ(lua_tonumber(L, -1), 14);
  lua_close(L);
}

// The game's own scripts show both windows; a frame of the modal loop
// takes the window's lines and presses one of its buttons.
class ResultScreens : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    foundation::HlavniOknoHW = 1;  // a window that gets no platform records
    foundation::UIDrawTickProc = &ResultScreens::tick;
    // The hook is a static function, so what it shares with the tests is static too and outlives
    // each of them; a caption left over must not press a button in the next test.
    press_ = {};
  }
  void TearDown() override {
    foundation::UIDrawTickProc = nullptr;
    foundation::HlavniOknoHW = 0;
    simulation::FreeDebriefing();
    world::skirmish = false;
    SingleDebriefCampCaption.clear();
    MenuTest::TearDown();
  }
  // The labels of the open window and the captions of its buttons.
  struct Window {
    std::vector<std::string> labels, buttons;
  };
  static bool tick() {
    // Nothing happens until a test has named a button, a form is open and the scripts are running.
    if (!press_.empty() && FakeFormID >= 0 && LUAScript) {
      // The window's id is handed over through a Lua global, which is then read from the stack.
      // While the entry is no number, the press stays armed for a later frame.
      LUAScript->ToLua("__win = FormWindows[" + std::to_string(FakeFormID) + "]");
      lua_State* L = LUAScript->State();
      lua_getglobal(L, "__win");
      render::TPANX_Element* win =
          lua_isnumber(L, -1) ? render::PANX_Registry.GetElement(std::int32_t(lua_tonumber(L, -1))) : nullptr;
      // Popped whether or not a window was found, as this runs every frame and the stack would
      // otherwise grow.
      lua_pop(L, 1);
      if (win != nullptr) {
        shown_ = {};
        render::TPANX_Element* chosen = nullptr;
        for (render::TPANX_Element* c : win->FChildren) {
          const std::string text = TextOf(c);
          // Children that ignore the mouse count as labels, the others as buttons.
          if (c->FNoMouseEvent) {
            shown_.labels.push_back(text);
          } else {
            shown_.buttons.push_back(text);
            if (text == press_) chosen = c;
          }
        }
        // Disarmed before the click's script runs, so one caption gives one press; a test must set
        // it again before each window.
        press_.clear();
        if (chosen) LUAScript->ToLua(chosen->FCallback_MOUSECLICK);
      }
    }
    return true;
  }
  static inline std::string press_;
  static inline Window shown_;
};

TEST_F(ResultScreens, MedalWindowListsTheMedalsWithTheirMarks) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  AnsweringView view;
  StartInterface();
  world::TMissionResult mr;
  // Slot 3 is within the count but gets no text, and the window is expected to leave it out.
  mr.Count = 4;
  mr.Ok[1] = true, mr.Ok[2] = false, mr.Ok[4] = true;
  mr.Txt[1] = u"The whole squad came back.", mr.Txt[2] = u"The car was lost.";
  mr.Txt[4] = u"You finished the mission without reloading a saved game.";
  // Set before the call, which returns only once the window is closed.
  press_ = "OK";
  ShowMissionResult(mr);
  EXPECT_EQ(shown_.labels, (std::vector<std::string>{"Medals", "[+] The whole squad came back.",
                                                      "[ ] The car was lost.",
                                                      "[+] You finished the mission without reloading a saved game."}));
  EXPECT_EQ(FakeFormRes, 1);
  EXPECT_TRUE(FakeGDs.empty());
  EXPECT_THAT(g_reports, ::testing::IsEmpty());
}

TEST_F(ResultScreens, DebriefingAnswersTheCampaignsWayOn) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  AnsweringView view;
  StartInterface();
  for (auto& side : Debriefing) side.assign(3, TDebriefingItem{});
  Debriefing[world::ktery_hrac].assign(126, TDebriefingItem{});  // 125 intervals: 20 minutes
  SingleDebriefCampCaption = u"Frontier";

  // Outside a campaign a single mission goes on as the last one would.
  world::skirmish = true;
  EXPECT_NE(BuildMissionDebriefData().find("coe=702,campaign=[[Frontier]],time=[[Play time 0:20]],"),
            std::string::npos)
      << BuildMissionDebriefData();
  press_ = "Finish";
  EXPECT_EQ(ShowMissionDebriefing(), 702);
  EXPECT_EQ(shown_.labels, (std::vector<std::string>{"Mission result", "Campaign", "Frontier", "Play time 0:20"}));
  EXPECT_EQ(shown_.buttons, (std::vector<std::string>{"Finish", "Leave"}));

  // A mission with a next one goes on with 701, or leaves with 700.
  world::skirmish = false;
  Debriefing[world::ktery_hrac].clear();
  EXPECT_NE(BuildMissionDebriefData().find("coe=701,campaign=[[Frontier]],time=[[Play time ??:??]],"),
            std::string::npos);
  press_ = "Continue";
  EXPECT_EQ(ShowMissionDebriefing(), 701);
  press_ = "Leave";
  EXPECT_EQ(ShowMissionDebriefing(), 700);

  // In the campaign the mission being played decides: the first goes on,
  // the last ends the campaign, whichever save is current by then.
  saves::read_campaign("Am");
  // The current save stays the same for both checks, so only the mission number can turn 701 into
  // 702.
  saves::current_camp_save = saves::savetree;
  world::mission_number = 1;
  EXPECT_NE(BuildMissionDebriefData().find("coe=701,"), std::string::npos) << BuildMissionDebriefData();
  world::mission_number = 2;
  EXPECT_NE(BuildMissionDebriefData().find("coe=702,"), std::string::npos) << BuildMissionDebriefData();
  // The fixture does not reset these two globals, so the test does it itself.
  saves::current_camp_save = nullptr;
  world::mission_number = 0;
  EXPECT_THAT(g_reports, ::testing::IsEmpty());
}

}  // namespace
}  // namespace frontend::testing
