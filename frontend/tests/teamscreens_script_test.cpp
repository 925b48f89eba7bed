// The shipped interface scripts of the character selection and the skill
// reward screens, driven through the main window's procedure against the
// engine's own handlers: the face lists bound, hire and fire, the team's
// limits before the mission may start, and the chosen skill handed out.
#include "frontend/scharsel.h"

#include <optional>

#include "frontend/sreward.h"
#include "frontend/tests/menu_fixture.h"
#include "render/panx_unitlist.h"
#include "world/udatstr_units.h"

namespace frontend::testing {
namespace {

// The interface of the built game folder over a test world of three
// soldiers (units 1..3).
class TeamScreensScript : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    old_exe_dir_ = foundation::PakExeDir;
    foundation::PakExeDir = foundation::AddBackSlash(
        foundation::PakGamePath(zarn_testing::own_campaign_data5_file().parent_path().string()));
    world_.emplace(zarn_testing::Scenario::Setup{.width = 20, .height = 20, .seed = 3,
                                                 .archives = {zarn_testing::own_campaign_data5_archive()}});
    world_->add("human 1 at 8,6 class 1\nhuman 1 at 9,6 class 1\nhuman 1 at 10,6 class 1");
    StartInterface();
  }
  void TearDown() override {
    SCharSelDone();
    SRewardDone();
    world_.reset();
    foundation::PakExeDir = old_exe_dir_;
    MenuTest::TearDown();
  }
  std::string old_exe_dir_;
  std::optional<zarn_testing::Scenario> world_;
};

TEST_F(TeamScreensScript, TheTeamMayGoOnlyWithinItsLimits) {
  CharacterSelectionClear();
  CharacterSelectionAdd(3, 1, false, true);
  CharacterSelectionAdd(3, 2, false, true);
  CharacterSelectionAdd(4, 3, false, true);
  CharacterSelectionEnable(1);
  CharacterSelectionMinProf(1, 1);
  CharacterSelectionOpen(1, 2, 9);
  ASSERT_TRUE(Shown("FormWindows[9]"));
  for (std::int32_t l = 0; l < kCharLists; ++l) {
    const auto* list = dynamic_cast<const render::TPANX_UnitList*>(Element("CharSel.lists[" + std::to_string(l) + "]"));
    ASSERT_NE(list, nullptr) << l;
    EXPECT_EQ(list->FUserData, l);
    EXPECT_TRUE(list->FUpdateProc && list->FSortItemsProc) << l;
  }
  EXPECT_EQ(TextOf(Element("CharSel.status")), "Team: 2");

  // Hiring the pool's man makes three: the mission may not start.
  CharacterSelectionUnitListClick(2, 0, false);
  EXPECT_EQ(TextOf(Element("CharSel.hirefire")), "Hire");
  Click("CharSel.hirefire");
  EXPECT_EQ(CharList[1].size(), 3u);
  EXPECT_EQ(TextOf(Element("CharSel.hirefire")), "Fire");
  EXPECT_EQ(TextOf(Element("CharSel.status")), "Team: 3 (1-2)");
  Click("CharSel.start");
  EXPECT_TRUE(Shown("FormWindows[9]"));
  // Fired again, the team may go; the game closes the form.
  Click("CharSel.hirefire");
  Click("CharSel.start");
  EXPECT_EQ(Id("FormWindows[9]"), -1);
  EXPECT_EQ(CharacterSelectionEnd(), (std::vector<std::int32_t>{1, 2}));
  Lua("FROMKQ_TEAMSELECT_HIDE()");
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

TEST_F(TeamScreensScript, TheChosenSkillGetsTheFullRewardOnOk) {
  world::TKQHuman* h = world::as_human(world::unit_by_number(1));
  ASSERT_NE(h, nullptr);
  const auto before = h->experiences;
  ASSERT_EQ(MakeRewardList({1}, 30 * 400), 1);
  Lua("FROMKQ_REWARDSKILLS_SHOW({FORMID=8,TEXT=[[Share it out]]})");
  RewardUnitListClick(0, 0, 0);
  ASSERT_TRUE(Shown("FormWindows[8]"));
  EXPECT_TRUE(dynamic_cast<const render::TPANX_UnitList*>(Element("Reward.faces"))->FUpdateProc);
  EXPECT_EQ(TextOf(Element("Reward.rows[3].gain")), "+100");
  Click("Reward.rows[3].button");
  EXPECT_EQ(PANX_RewardList[0].Skill, 3);
  EXPECT_EQ(TextOf(Element("Reward.rows[3].gain")), "+400");
  Click("Reward.ok");
  EXPECT_EQ(Id("FormWindows[8]"), -1);
  EXPECT_EQ(h->experiences[3], before[3] + 30 * 400);
  EXPECT_EQ(h->experiences[2], before[2] + 30 * 100);
  EXPECT_TRUE(PANX_RewardList.empty());
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

}  // namespace
}  // namespace frontend::testing
