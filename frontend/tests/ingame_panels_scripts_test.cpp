// The in-game interface scripts of the game's own data: the game dialogue,
// the objectives window, the resource pools and the message log, fed with
// the texts the engine sends.
#include "drawing/u_overlay.h"
#include "frontend/gamepanels.h"
#include "frontend/pdialogui.h"
#include "frontend/smapview.h"
#include "frontend/sui.h"
#include "frontend/tests/menu_fixture.h"
#include "render/panx_element.h"
#include "render/panx_label.h"
#include "render/panx_unitlist.h"
#include "simulation/ugame_result.h"
#include "testing/own_campaign.h"

#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

namespace frontend::testing {
namespace {

class IngamePanels : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    camp_.emplace();
    StartInterface();
  }
  void TearDown() override {
    DialogCHChecked = HintCHChecked = OtherCHChecked = false;
    SetInGameLogElement(-1);
    camp_.reset();
    MenuTest::TearDown();
  }
  // The shown texts of an element's children.
  std::vector<std::string> Captions(const std::string& expr) {
    std::vector<std::string> out;
    if (const render::TPANX_Element* e = Element(expr))
      for (const render::TPANX_Element* c : e->FChildren)
        if (c->GetVisible() && !TextOf(c).empty()) out.push_back(TextOf(c));
    return out;
  }
  render::TPANX_Element* Child(const std::string& expr, const std::string& caption) {
    if (const render::TPANX_Element* e = Element(expr))
      for (render::TPANX_Element* c : e->FChildren)
        if (TextOf(c) == caption) return c;
    return nullptr;
  }
  std::optional<zarn_testing::OwnCampaignGame> camp_;
};

TEST_F(IngamePanels, TheDialogueShowsTheAnswersAndAnswersWithTheirNumber) {
  Lua(GameDialogCall(u"Which way?", {u"|Left", u"Right"}, 0));
  EXPECT_EQ(Captions("FormWindows[0]"), (std::vector<std::string>{"Which way?", "Left", "Right"}));
  Click(Child("FormWindows[0]", "Right"));
  EXPECT_EQ(Id("FormWindows[0]"), -1);  // the game closed the form: the window went
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

TEST_F(IngamePanels, ObjectivesShowInTheirColoursWithTheDoneOnesStruckThrough) {
  const std::string list = MissionObjectivesList({u"TThe valley", u"NFind the oil", u"XSave Anna"});
  Lua("FROMKQ_MISSIONOBJECTIVES_SHOW({LIST={" + list + "},COUNT=3,FORMID=1,ALLOW_END=true})");
  EXPECT_EQ(Captions("FormWindows[1]"), (std::vector<std::string>{"Mission objectives", "The valley", "Find the oil",
                                                                   "Save Anna", "OK", "End the mission"}));
  const render::TPANX_Element* done = Element("Objectives.lines[3]");
  const render::TPANX_Element* open = Element("Objectives.lines[2]");
  ASSERT_TRUE(done && open);
  EXPECT_TRUE(done->FFont.Style & (1u << render::fsStrikeThrough));
  EXPECT_FALSE(open->FFont.Style & (1u << render::fsStrikeThrough));
  EXPECT_NEAR(done->FFont.Colour.R, 128 / 255.0, 0.01);
  EXPECT_NEAR(open->FFont.Colour.B, 189 / 255.0, 0.01);
  Click(Child("FormWindows[1]", "OK"));
  EXPECT_EQ(Id("FormWindows[1]"), -1);
  // Without the end allowed there is only OK.
  Lua("FROMKQ_MISSIONOBJECTIVES_SHOW({LIST={" + list + "},COUNT=3,FORMID=2,ALLOW_END=false})");
  EXPECT_EQ(Child("FormWindows[2]", "End the mission"), nullptr);
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

TEST_F(IngamePanels, PoolRowsFollowTheGamesListAndOnlyChangedRowsAreWritten) {
  ResourcePanel = {};
  Lua("FROMKQ_REFRESHPOOLS(2,1,{[1]={mat1=120,mat2=30,mat3=0,powerneed=5,needmax=10,prodmax=20,prod=7},"
      "[2]={mat1=1,mat2=0,mat3=0,powerneed=0,needmax=0,prodmax=0,prod=0},})");
  EXPECT_EQ(TextOf(Element("Pools.rows[1]")), "120 / 30 / 0   7/5");
  EXPECT_EQ(TextOf(Element("Pools.rows[2]")), "1 / 0 / 0   0/0");
  EXPECT_GT(Element("Pools.rows[2]")->FFont.Colour.R, Element("Pools.rows[1]")->FFont.Colour.R);  // the active one
  Lua("FROMKQ_REFRESHPOOLS(1,-1,{[1]={mat1=121,mat2=30,mat3=0,powerneed=5,needmax=10,prodmax=20,prod=7},})");
  EXPECT_EQ(TextOf(Element("Pools.rows[1]")), "121 / 30 / 0   7/5");
  EXPECT_FALSE(Shown("Pools.rows[2]"));
  Click("Pools.rows[1]");  // no pool behind slot 0 in this game: nothing happens
  // The face boxes of people, vehicles and buildings came with the pools.
  for (int box = 0; box < 3; ++box) {
    const std::string list = "Pools.boxes[" + std::to_string(box + 1) + "]";
    ASSERT_NE(Element(list), nullptr) << box;
    EXPECT_EQ(FaceListElement(box), Element(list)) << box;
    EXPECT_EQ(dynamic_cast<render::TPANX_UnitList*>(Element(list))->FUserData, box + 1);
    EXPECT_TRUE(Shown(list)) << box;
  }
  EXPECT_EQ(Element("Pools.faces"), Element("Pools.boxes[1]"));
  Lua("FROMKQ_BACKTOMENU()");
  EXPECT_FALSE(Shown("Pools.element"));
  for (int box = 1; box <= 3; ++box) EXPECT_FALSE(Shown("Pools.boxes[" + std::to_string(box) + "]")) << box;
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

// The lines a mission's script puts on the screen (display_strings), as the
// drawing sends them: each shown one under the other, an emptied one
// hidden, and all of them gone with the game.
TEST_F(IngamePanels, TheMissionsScreenTextsShowAndGoWithTheGame) {
  simulation::clear_rvypisy();
  simulation::rvypisy[0] = u"Back from the valley crossing: 4 of 4 veterans";
  simulation::rvypisy[1] = u"Their soldiering: 3";
  simulation::nrvypisu = 2;
  Lua(drawing::animtext_r_text());
  EXPECT_EQ(TextOf(Element("ScreenTexts.rows[1]")), "Back from the valley crossing: 4 of 4 veterans");
  EXPECT_EQ(TextOf(Element("ScreenTexts.rows[2]")), "Their soldiering: 3");
  EXPECT_TRUE(Shown("ScreenTexts.rows[1]"));
  EXPECT_TRUE(Shown("ScreenTexts.rows[2]"));
  const auto first = Element("ScreenTexts.rows[1]")->GetSize(), second = Element("ScreenTexts.rows[2]")->GetSize();
  EXPECT_GE(second.Y, first.Y + first.H);  // one under the other
  simulation::rvypisy[0].clear();
  Lua(drawing::animtext_r_text());
  EXPECT_FALSE(Shown("ScreenTexts.rows[1]"));
  EXPECT_TRUE(Shown("ScreenTexts.rows[2]"));
  Lua("FROMKQ_BACKTOMENU()");
  EXPECT_FALSE(Shown("ScreenTexts.rows[2]"));
  // The next game's same line is shown again.
  Lua(drawing::animtext_r_text());
  EXPECT_TRUE(Shown("ScreenTexts.rows[2]"));
  simulation::clear_rvypisy();
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

// The game screen binds its film strips, pause label and the speaker's face
// and words; the films come and go as the game asks.
TEST_F(IngamePanels, TheGameScreenBindsItsFilmsPauseLabelAndSpeaker) {
  EXPECT_EQ(SlotElement(PANX_Films[0]), Element("GameScreenUi.films[1]"));
  EXPECT_EQ(SlotElement(PANX_Films[1]), Element("GameScreenUi.films[2]"));
  ASSERT_NE(SlotElement(PANX_PausedLabel), nullptr);
  EXPECT_EQ(SlotElement(PANX_PausedLabel), Element("GameScreenUi.paused"));
  EXPECT_EQ(TextOf(SlotElement(PANX_PausedLabel)), "Paused");
  EXPECT_EQ(SlotElement(PANX_Dialog_Xicht), Element("GameScreenUi.face"));
  const auto* say = dynamic_cast<const render::TPANX_Label*>(SlotElement(PANX_Dialog_Xicht_Say));
  ASSERT_NE(say, nullptr);
  EXPECT_TRUE(say->FColourFlows);
  EXPECT_FALSE(SlotElement(PANX_Films[0])->FVisible);
  Lua("FROMKQ_SETGAMEWINDOW(800, 600, 0)");
  Lua("FROMKQ_SHOWFILMS(true)");
  EXPECT_TRUE(Shown("GameScreenUi.films[1]"));
  EXPECT_TRUE(Shown("GameScreenUi.films[2]"));
  // The lower strip sits on the bottom of the map view, above the panel.
  const render::TPANX_Element* low = Element("GameScreenUi.films[2]");
  EXPECT_EQ(low->GetSize().Y + low->GetSize().H, Element("GameScreenUi.panel")->GetSize().Y);
  Lua("FROMKQ_SHOWFILMS(false)");
  EXPECT_FALSE(Shown("GameScreenUi.films[1]"));
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

TEST_F(IngamePanels, TheLogWindowBindsItsBoxAndItsSwitchesSetTheFilters) {
  ASSERT_NE(InGameLogElement(), nullptr);
  EXPECT_EQ(InGameLogElement(), Element("GameLog.box"));
  Lua("GameLog_Show(true)");
  EXPECT_TRUE(Shown("GameLog.window"));
  Click("GameLog.switches[2]");
  EXPECT_TRUE(HintCHChecked);
  EXPECT_TRUE(ForceLogUpdate);
  Click("GameLog.switches[2]");
  EXPECT_FALSE(HintCHChecked);
  Click("GameLog.switches[0]");
  EXPECT_TRUE(DialogCHChecked);
  Lua("GameLog_Show()");
  EXPECT_FALSE(Shown("GameLog.window"));
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

}  // namespace
}  // namespace frontend::testing
