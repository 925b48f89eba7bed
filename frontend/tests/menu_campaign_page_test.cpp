// The game's own menu script (lua\menu.lua of the built Data1.kqp) driving
// the campaign screen: the main menu's "Campaign" button, the page with the
// tree of the own campaign "Am", the difficulty switches, the back and
// delete buttons, the run button with the intro sequence played on the
// menu's sequence player, and the way back when the player leaves.  Clicks
// and keys go through the main window's procedure, as in the client.
#include "frontend/tests/menu_fixture.h"

#include "frontend/dxcontrols.h"
#include "frontend/gamescreen.h"

namespace frontend::testing {
namespace {

class MenuCampaignPage : public MenuTest {
 protected:
  // The labels and the picture names inside the tree element.
  struct Tree {
    std::vector<std::string> labels, pictures;
  };

  Tree TreeShown() {
    Tree t;
    const render::TPANX_Element* tree = Element("CampaignPage.tree");
    if (tree == nullptr) return t;
    for (const render::TPANX_Element* c : tree->FChildren) {
      if (c->ElementType() == render::TYPE_LABEL)
        t.labels.push_back(TextOf(c) + "@" + std::to_string(int(c->FX)) + "," + std::to_string(int(c->FY)));
      else
        t.pictures.push_back(describe(*c).substr(0, describe(*c).find('@')));
    }
    return t;
  }
};

TEST_F(MenuCampaignPage, RunsTheOwnCampaignFromTheMenuScript) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  AnsweringView view;
  StartInterface();
  ASSERT_TRUE(Shown("menu")) << ::testing::PrintToString(g_reports);
  EXPECT_EQ(Id("menu"), Id("MainMenu.root"));
  EXPECT_FALSE(Shown("CampaignPage.root"));
  EXPECT_FALSE(Shown("SeqPlayer.element"));
  EXPECT_EQ(TextOf(Element("MainMenu.campaign")), "Campaign");

  // "Campaign" opens the page: the game draws the campaign's start with the
  // placeholder of mission 1 below it and labels both rows.
  Click(Element("MainMenu.campaign"));
  EXPECT_FALSE(Shown("MainMenu.main"));
  ASSERT_TRUE(Shown("CampaignPage.root"));
  EXPECT_EQ(CAMP_ELE, Element("CampaignPage.tree"));
  ASSERT_NE(akt_save, nullptr) << ::testing::PrintToString(g_reports);
  EXPECT_EQ(saves::campaign.name, "Frontier");
  Tree tree = TreeShown();
  EXPECT_EQ(tree.pictures, (std::vector<std::string>{"First", "Act", "V2", "Empty", "camera"}));
  EXPECT_EQ(tree.labels, (std::vector<std::string>{"The frontier@38,6", "The crossing@38,41"}));
  EXPECT_TRUE(Shown("CampaignPage.run"));
  EXPECT_EQ(TextOf(Element("CampaignPage.run")), "Continue");
  EXPECT_EQ(TextOf(Element("CampaignPage.switches[2]")), "Normal");

  // Back shows the main page; opening again draws the same tree, not a
  // second set of labels.
  Click(Element("CampaignPage.back"));
  EXPECT_TRUE(Shown("MainMenu.main"));
  EXPECT_FALSE(Shown("CampaignPage.root"));
  Click(Element("MainMenu.campaign"));
  ASSERT_TRUE(Shown("CampaignPage.root"));
  tree = TreeShown();
  EXPECT_EQ(tree.labels.size(), 2u);
  EXPECT_EQ(tree.pictures.size(), 5u);

  // Delete asks, and No keeps the save.
  view.replies = {1};
  Click(Element("CampaignPage.delete"));
  EXPECT_EQ(view.questions, std::vector<std::string>{"Do you really want to delete this campaign save?"});
  EXPECT_EQ(akt_save, saves::savetree);
  EXPECT_EQ(TreeShown().pictures.size(), 5u);

  // The hard switch sets the campaign's difficulty.
  Click(Element("CampaignPage.switches[3]"));
  EXPECT_EQ(CAMP_DIFF, 3);

  // Run: the menu hides and the campaign's intro video plays full-screen;
  // a key skips it.  Then the first mission's film plays on the sequence
  // player, which has the keys; Esc skips it and mission 1 starts.
  Click(Element("CampaignPage.run"));
  EXPECT_FALSE(Shown("menu"));
  EXPECT_TRUE(Shown("IntroPlayer.element"));
  EXPECT_EQ(SequenceFile, nullptr);
  Key(32);
  Frame();
  EXPECT_FALSE(Shown("IntroPlayer.element"));
  ASSERT_NE(SequenceFile, nullptr) << ::testing::PrintToString(g_reports);
  EXPECT_TRUE(Shown("SeqPlayer.element"));
  EXPECT_TRUE(Element("SeqPlayer.element")->FICallback_KeyPress) << "the sequence plays on the player";
  EXPECT_EQ(render::PANX_KeyboardEle, Element("SeqPlayer.element"));
  EXPECT_EQ(SeqOnFinish, &RunCampSave);
  bool waited = false;
  for (int frame = 0; frame < 100 && SequenceFile; ++frame) {
    if (SequenceFile->FKeyWait && !waited) {
      waited = true;
      EXPECT_EQ(SequenceFile->FCurVideo, 0) << "the intro's video is shown while it waits";
      Key(27);
    }
    Frame();
  }
  EXPECT_TRUE(waited);
  EXPECT_EQ(SequenceFile, nullptr);
  EXPECT_FALSE(Shown("SeqPlayer.element"));
  EXPECT_EQ(render::PANX_KeyboardEle, nullptr);
  EXPECT_EQ(world::mission_name, "__Am\\01");
  EXPECT_EQ(world::game_difficulty, 3);
  EXPECT_EQ(ActiveForm, GameScreen) << "the game screen is shown";
  EXPECT_FALSE(Shown("menu"));

  // The player leaves the campaign game: the menu comes back on the
  // campaign page with the tree drawn again.
  LeaveGameHook_2();
  EXPECT_TRUE(Shown("menu"));
  EXPECT_TRUE(Shown("CampaignPage.root"));
  EXPECT_EQ(TreeShown().labels.size(), 2u);
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

// The end of the campaign goes back to the main page when the campaign was
// run from there (a won mission continued by the game), and a sequence of
// the interface's own plays and ends without a continuation.
TEST_F(MenuCampaignPage, BackToMenuAndPlainSequences) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  AnsweringView view;
  StartInterface();
  Lua("setVisible(menu, false)");
  EXPECT_FALSE(Shown("menu"));
  Lua("FROMKQ_PLAYSEQ(0, [[Campaigns\\Am\\Final.seq]])");
  ASSERT_NE(SequenceFile, nullptr) << ::testing::PrintToString(g_reports);
  EXPECT_TRUE(Shown("SeqPlayer.element"));
  for (int frame = 0; frame < 100 && SequenceFile; ++frame) {
    if (SequenceFile->FKeyWait) Key(13);
    Frame();
  }
  EXPECT_EQ(SequenceFile, nullptr);
  EXPECT_FALSE(Shown("SeqPlayer.element"));
  EXPECT_FALSE(Shown("menu"));
  // A sequence that cannot be played is passed over: its continuation runs.
  Lua("seq_passed = false; KQ_SEQ_FINISH = function() seq_passed = true end");
  Lua("FROMKQ_PLAYSEQ(0, [[Campaigns\\Am\\Missing.seq]])");
  EXPECT_EQ(SequenceFile, nullptr);
  EXPECT_FALSE(Shown("SeqPlayer.element"));
  EXPECT_EQ(Id("seq_passed and 1 or 0"), 1);
  Lua("FROMKQ_BACKTOMENU()");
  EXPECT_TRUE(Shown("menu"));
  EXPECT_TRUE(Shown("MainMenu.main"));
  EXPECT_FALSE(Shown("CampaignPage.root"));
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

}  // namespace
}  // namespace frontend::testing
