// The campaign screen: the diagram's pictures for small trees, the run
// button and difficulty calls, clicks handled in the next frame, running
// with sequences, and deleting with and without game saves that refer to
// the deleted campaign saves.
#include "frontend/tests/seqcamp_fixture.h"

#include "testing/archives.h"

#include <filesystem>

namespace frontend::testing {
namespace {

// Three missions in a chain, 0 to 1 to 2, give each test a small tree to open. Mission 1 names a
// video, mission 2 an intro and a final sequence, which the running tests expect to see played.
class CampaignScreen : public SeqCampTest {
 protected:
  void SetUp() override {
    SeqCampTest::SetUp();
    write_missions("Am",
                   "CAMPAIGN Test\r\n"
                   "MISSION 0 NAME Start MAP 00 NEXT 1\r\n"
                   "MISSION 1 NAME \"First Light\" MAP 01 NEXT 2 VIDEO 1\r\n"
                   "MISSION 2 NAME Last MAP 02 SEQNAME s2.seq FINISHSEQ end.seq\r\n"
                   "END_OF_CAMPAIGN\r\n");
    element_ = render::PANX_Registry.CreateElement(0, 0);
  }
  // The file is empty, so a save is described by its name and its write time alone. `age` is in
  // hours: the smaller it is, the newer the save, and opening the screen selects the newest.
  void save(const std::string& name, int age) {
    zarn_testing::write_file(camp_saves() / (name + ".txt"), "");
    fs::last_write_time(camp_saves() / (name + ".txt"),
                        fs::file_time_type::clock::now() - std::chrono::hours(age));
  }
  void open() {
    Lua("KQ_loadcampaign(" + std::to_string(element_->FID) + ", 'Am')");
  }
  std::vector<std::string> pictures() const { return pictures_of(*element_); }
  render::TPANX_Element* element_ = nullptr;
};

TEST_F(CampaignScreen, WithoutSavesTheRootIsSelectedWithThePlaceholderBelow) {
  open();
  ASSERT_NE(akt_save, nullptr);
  EXPECT_EQ(akt_save, saves::savetree);
  ASSERT_NE(new_save, nullptr) << ::testing::PrintToString(g_reports) << saves::campaign.name << " "
                               << saves::campaign.missions[0].nnext << " " << world::akt_camp;
  EXPECT_EQ(new_save->mission, 1);
  // The placeholder's name is made up by the tree, so it is read back to build the expected click
  // call.
  const std::string ph = new_save->fname;
  EXPECT_EQ(pictures(), (std::vector<std::string>{
                            "First@201,6 0x0 KQ_campclick('Am');",
                            "Act@201,6 0x0",
                            "V2@218,33 4x10",
                            "Empty@201,41 0x0 KQ_campclick([[" + ph + "]]);",
                            "camera@0,41 30x25 untiled",
                        }));
  // The run button gets 506 here, where a placeholder for the next mission exists, and 505 when
  // the selected save belongs to the last mission.
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "FROMKQ_CAMP_TREE_MAKE_TEXT 38 6 Start",
                         "FROMKQ_CAMP_TREE_MAKE_TEXT 38 41 First Light",
                         "FROMKQ_SET_CAMP_RUN_BUTTON_VIS true",
                         "FROMKQ_SET_CAMP_RUN_BUTTON 506",
                     }));
  // One flag per mission: missions 0 and 1 are on the diagram, mission 2 is not reached yet.
  EXPECT_TRUE(kresleno[0] && kresleno[1] && !kresleno[2]);
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

TEST_F(CampaignScreen, OpeningReportsAMissingElementOrCampaign) {
  // This child makes clearing visible: an unknown element ID leaves it in place, while an empty
  // campaign code fails only after the element was taken over and emptied.
  render::PANX_Registry.CreateElement(0, element_->FID);
  Lua("KQ_loadcampaign(777, 'Am')");
  EXPECT_EQ(element_->FChildren.size(), 1u);
  // The element is the campaign's before the code is checked.
  Lua("KQ_loadcampaign(" + std::to_string(element_->FID) + ", '')");
  EXPECT_EQ(g_reports, (std::vector<std::string>{"KQ_LoadCampaign: Unable to find Element with ID <777>",
                                                 "KQ_LoadCampaign: Campaign ID can not be empty"}));
  EXPECT_TRUE(element_->FChildren.empty());
  EXPECT_EQ(CAMP_ELE, element_);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(CampaignScreen, MedalsStarAndSelectionOfTheNewestSave) {
  save("Am01-0$H", 2);      // mission 1, difficulty 2, two medals
  save("Am02-0$0$N", 1);    // mission 2, difficulty 2, star; the newest
  open();
  ASSERT_NE(akt_save, nullptr);
  EXPECT_EQ(akt_save->fname, "Am02-0$0$N");
  EXPECT_EQ(new_save, nullptr);  // mission 2 ends the campaign
  // Rows are 35 pixels apart, at 6, 41 and 76. A save that is not selected sits two pixels further
  // in, so mission 1 is at 203,43, while the selected one is at 201,76 with the Act picture over
  // it.
  EXPECT_EQ(pictures(), (std::vector<std::string>{
                            "First@203,8 0x0 KQ_campclick('Am');",
                            "V2@218,33 4x10",
                            "Yellow@203,43 0x0 KQ_campclick('Am01-0$H');",
                            "M1@207,46 0x0",
                            "M2@216,46 0x0",
                            "V2@218,68 4x10",
                            "Yellow@201,76 0x0 KQ_campclick('Am02-0$0$N');",
                            "Act@201,76 0x0",
                            "Star@212,95 0x0",
                            "camera@0,41 30x25 untiled",
                            "camera@0,76 30x25 untiled",
                        }));
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "FROMKQ_CAMP_TREE_MAKE_TEXT 38 6 Start",
                         "FROMKQ_CAMP_TREE_MAKE_TEXT 38 41 First Light",
                         "FROMKQ_CAMP_TREE_MAKE_TEXT 38 76 Last",
                         "FROMKQ_SET_CAMP_DIFF 2",
                         "FROMKQ_SET_CAMP_RUN_BUTTON_VIS true",
                         "FROMKQ_SET_CAMP_RUN_BUTTON 505",
                     }));
}

// Siblings stand 40 pixels apart and a vertical bar starts two pixels left of its centre, so
// centres 220, 260 and 300 give bars at 218, 258 and 298. The horizontal bars fill the gaps
// between them: 222 + 36 = 258 and 262 + 36 = 298. The last bar at 218 shows that the newest save,
// Am01-2$B, is the leftmost child.
TEST_F(CampaignScreen, ThreeChildrenShareOneJunction) {
  save("Am01-0$D", 3);  // difficulty 2, medal 1 ... 'D' = 65 + 3
  save("Am01-1$A", 2);
  save("Am01-2$B", 1);
  open();
  std::vector<std::string> lines;
  for (const std::string& p : pictures())
    if (p.rfind("V2", 0) == 0 || p.rfind("H2", 0) == 0 || p.rfind("T@", 0) == 0 || p.rfind("LT", 0) == 0 ||
        p.rfind("RT", 0) == 0)
      lines.push_back(p);
  // The parent at x 260 over children at 220, 260 and 300; the middle one
  // stands straight below and gets no horizontal bar.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "V2@258,33 4x2", "T@258,35 0x0",
                       "LT@219,36 0x0", "H2@222,35 36x4", "V2@218,37 4x6",
                       "V2@258,37 4x6",
                       "RT@297,36 0x0", "H2@262,35 36x4", "V2@298,37 4x6",
                       "V2@218,68 4x10",  // down to the placeholder below the newest save
                   }));
}

TEST_F(CampaignScreen, ClickSelectsInTheNextFrameAndThePlaceholderRuns) {
  save("Am01-0$H", 2);
  save("Am02-0$0$N", 1);
  open();
  // Reading the calls also empties the record, so a bare `Calls()` drops what came before and the
  // next check sees only new ones.
  Calls();
  // The name is matched without regard to case. The click itself only switches the run button; the
  // selection waits for `CampaignCheck`.
  Lua("KQ_campclick('am01-0$h')");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"FROMKQ_SET_CAMP_RUN_BUTTON_VIS true"}));
  EXPECT_EQ(akt_save->fname, "Am02-0$0$N");  // nothing changes before the frame
  CampaignCheck();
  EXPECT_EQ(akt_save->fname, "Am01-0$H");
  ASSERT_NE(new_save, nullptr);  // mission 1 has a successor
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "FROMKQ_SET_CAMP_RUN_BUTTON 506",
                         "FROMKQ_CAMP_TREE_MAKE_TEXT 38 6 Start",
                         "FROMKQ_CAMP_TREE_MAKE_TEXT 38 41 First Light",
                         "FROMKQ_CAMP_TREE_MAKE_TEXT 38 76 Last",
                         "FROMKQ_SET_CAMP_DIFF 2",
                     }));
  const std::size_t drawn = element_->FChildren.size();
  // An unknown name hides the run button and leaves nothing for the next frame to do.
  Lua("KQ_campclick('nothing')");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"FROMKQ_SET_CAMP_RUN_BUTTON_VIS false"}));
  CampaignCheck();
  EXPECT_TRUE(Calls().empty());

  // The placeholder runs from the selected save without redrawing: the
  // intro sequence of mission 2 plays first.
  Lua("KQ_campdiff(7)");
  // A difficulty above the range is held at 3, and that value reaches `game_difficulty` when the
  // run begins.
  EXPECT_EQ(CAMP_DIFF, 3);
  // The name has to be read before the frame, because running the placeholder clears `new_save`.
  Lua("KQ_campclick('" + new_save->fname + "')");
  Calls();
  CampaignCheck();
  EXPECT_EQ(element_->FChildren.size(), drawn);
  EXPECT_EQ(new_save, nullptr);
  EXPECT_EQ(world::game_difficulty, 3);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"setVisible menu false", "FROMKQ_PLAYSEQ 0 s2.seq"}));
  // The mission does not start yet: `RunCampSave` is parked as the handler for the end of the
  // sequence, and KQ_SEQ_FINISH calls it and clears it.
  EXPECT_EQ(SeqOnFinish, &RunCampSave);
  EXPECT_EQ(foundation::LeaveGameHook, &LeaveGameHook_2);
  Lua("KQ_SEQ_FINISH()");
  EXPECT_EQ(SeqOnFinish, nullptr);
  EXPECT_EQ(akt_save, nullptr);  // started: the selection is cleared
  // The difficulty is a global and would otherwise stay at 3 for the tests that follow.
  world::game_difficulty = 2;
}

TEST_F(CampaignScreen, TheLastMissionPlaysTheFinalSequenceAndReturns) {
  save("Am01-0$H", 2);
  save("Am02-0$0$N", 1);
  open();
  Calls();
  // The newest save is of mission 2, which has no successor, so running it plays the campaign's
  // FINISHSEQ instead of starting a mission.
  Lua("KQ_camprun()");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"setVisible menu false", "FROMKQ_PLAYSEQ 0 end.seq"}));
  Lua("KQ_SEQ_FINISH()");
  Lua("KQ_SEQ_FINISH()");  // runs once
  EXPECT_EQ(Calls(), (std::vector<std::string>{"FROMKQ_BACKTOMENU"}));
  // Leaving a game marked with the special video plays the rejection sequence.
  play_special_video = true;
  LeaveGameHook_2();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"FROMKQ_BACKTOMENU", "FROMKQ_PLAYSEQ 0 reject.seq"}));
  EXPECT_FALSE(play_special_video);
}

// The first two letters choose the side, in either case: "ar" gives 1, "RU" gives 2, and "Am" as
// well as the unknown "Xx" give 0.
TEST_F(CampaignScreen, SequenceSideFollowsTheSaveName) {
  const struct {
    const char* name;
    int side;
  } cases[] = {{"Am01-0$H", 0}, {"ar01-0$H", 1}, {"RU01-0$H", 2}, {"Xx01", 0}};
  saves::tcampsave node;
  for (const auto& c : cases) {
    node.fname = c.name;
    akt_save = &node;
    // The sequence name holds a quote and a closing long bracket, either of which could end a Lua
    // string early; it must still arrive unchanged.
    CampGo_PlaySeq("a\"]].seq");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"FROMKQ_PLAYSEQ " + std::to_string(c.side) + " a\"]].seq"}));
  }
  // `akt_save` points at a local node and must not outlive it.
  akt_save = nullptr;
}

// Am01-0$H has the child Am02-0$0$N and the sibling Am01-1$H. The sibling is the newest and is
// selected on opening, so the setup clicks the older branch and runs a frame to make it the one to
// delete.
class CampaignDelete : public CampaignScreen {
 protected:
  void SetUp() override {
    CampaignScreen::SetUp();
    save("Am01-0$H", 3);
    save("Am02-0$0$N", 2);
    save("Am01-1$H", 1);
    open();
    Lua("KQ_campclick('Am01-0$H')");
    CampaignCheck();
    Calls();
    // Game saves: an archive and a folder made from the deleted subtree, one
    // from another save, and a link that leads out of the folder.
    zarn_testing::write_test_kqp(game_saves(), "g1.kqp",
                                 {{"description.txt", "SAVE\r\n  CAMPAIGN Am Am02-0$0$N\r\nEND_OF_SAVE\r\n"}});
    // CAMPAIGN stands behind another entry on the same line here, so the reference has to be found
    // in the middle of a line too.
    put_in(game_saves() / "g2",  "SAVE\r\n  ANSWER 2 CAMPAIGN Am Am01-0$H\r\n");
    put_in(game_saves() / "g3",  "SAVE\r\n  CAMPAIGN Am Am01-1$H\r\n");
    put("elsewhere/description.txt", "CAMPAIGN Am Am01-0$H\r\n");
    fs::create_directory_symlink(root_ / "elsewhere", game_saves() / "g4");
  }
  static void put_in(const fs::path& dir, const std::string& description) {
    fs::create_directories(dir);
    zarn_testing::write_file(dir / "description.txt", description);
  }
  // The answer of the Lua function is kept in a global so it can be read from the C side; the pop
  // leaves the Lua stack as it was.
  void Delete(bool expected) {
    lua_State* L = LUAScript->State();
    Lua("__deleted = KQ_CAMPDELETE()");
    lua_getglobal(L, "__deleted");
    EXPECT_EQ(lua_toboolean(L, -1) != 0, expected);
    lua_pop(L, 1);
  }
};

// -1: a dialog closed without an answer, as the client's is until it is built.
TEST_F(CampaignDelete, AnsweringNoToEitherQuestionDeletesNothing) {
  // Reply 0 means yes and 1 means no. The number of questions must equal the number of replies, so
  // a refusal of the first question keeps the second from being asked. The passes share one setup,
  // which works because a refused deletion leaves files and selection alone.
  for (const std::deque<std::int32_t>& replies :
       {std::deque<std::int32_t>{1}, std::deque<std::int32_t>{0, 1}, std::deque<std::int32_t>{-1},
        std::deque<std::int32_t>{0, -1}}) {
    view_.replies = replies;
    view_.questions.clear();
    Delete(false);
    EXPECT_EQ(view_.questions.size(), replies.size());
    EXPECT_TRUE(fs::exists(camp_saves() / "Am01-0$H.txt"));
    EXPECT_TRUE(fs::exists(camp_saves() / "Am02-0$0$N.txt"));
    EXPECT_TRUE(fs::exists(game_saves() / "g1.kqp"));
    EXPECT_TRUE(fs::exists(game_saves() / "g2"));
    EXPECT_NE(akt_save, nullptr);
  }
}

// g1 refers to the child save and g2 to the selected one, so both go with the subtree. g3 belongs
// to the sibling and stays, as does the sibling itself, on disk and in the tree.
TEST_F(CampaignDelete, YesTwiceDeletesTheSubtreeAndItsGameSavesOnly) {
  view_.replies = {0, 0};
  Delete(true);
  ASSERT_EQ(view_.questions.size(), 2u);
  EXPECT_EQ(akt_save, nullptr);
  EXPECT_EQ(new_save, nullptr);
  EXPECT_FALSE(fs::exists(camp_saves() / "Am01-0$H.txt"));
  EXPECT_FALSE(fs::exists(camp_saves() / "Am02-0$0$N.txt"));
  EXPECT_TRUE(fs::exists(camp_saves() / "Am01-1$H.txt"));
  EXPECT_FALSE(fs::exists(game_saves() / "g1.kqp"));
  EXPECT_FALSE(fs::exists(game_saves() / "g2"));
  EXPECT_TRUE(fs::exists(game_saves() / "g3" / "description.txt"));
  EXPECT_TRUE(fs::exists(root_ / "elsewhere" / "description.txt"));  // the link is passed over
  EXPECT_EQ(saves::get_camp_save_by_fname("Am01-0$H"), nullptr);
  EXPECT_NE(saves::get_camp_save_by_fname("Am01-1$H"), nullptr);
}

TEST_F(CampaignDelete, WithoutReferringGameSavesOneQuestion) {
  // `fs::remove` takes away the link itself, not the folder it points to.
  fs::remove(game_saves() / "g4");
  fs::remove_all(game_saves() / "g2");
  fs::remove(game_saves() / "g1.kqp");
  view_.replies = {0};
  Delete(true);
  // The second question is asked only when some game save refers to the branch; g3, made from the
  // sibling, does not count.
  EXPECT_EQ(view_.questions.size(), 1u);
  EXPECT_FALSE(fs::exists(camp_saves() / "Am01-0$H.txt"));
  EXPECT_TRUE(fs::exists(game_saves() / "g3"));
  // The flag tells a folder (false) from an archive (true). The result is the campaign save's name
  // from the description, or "CHYBA" for a folder that does not exist and for a file that is no
  // archive.
  EXPECT_EQ(Zjisti_Camp((game_saves() / "g3").string(), false), "Am01-1$H");
  EXPECT_EQ(Zjisti_Camp((game_saves() / "none").string(), false), "CHYBA");
  zarn_testing::write_file(game_saves() / "bad.kqp", "not an archive");
  EXPECT_EQ(Zjisti_Camp((game_saves() / "bad.kqp").string(), true), "CHYBA");
}

}  // namespace
}  // namespace frontend::testing
