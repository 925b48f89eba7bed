// The game's own campaign "Frontier" played from the campaign screen on
// the built game folder: the screen opened from Lua, the run button, the
// intro sequences played through the interface's sequence call, the
// missions started through the game screen and won as a player wins them,
// and the final sequence with the return to the menu.
#include "frontend/tests/seqcamp_fixture.h"

#include "frontend/dxcontrols.h"
#include "frontend/client_view.h"
#include "frontend/gamescreen.h"
#include "saves/uloadmission.h"
#include "script/velmglobaldata.h"
#include "script/velmvariables.h"
#include "script/velmtags.h"
#include "simulation/gameengine.h"
#include "simulation/ugame_result.h"
#include "testing/archives.h"
#include "testing/own_campaign.h"
#include "world/u_map.h"

namespace frontend::testing {
namespace {

// The debriefing goes on to the next campaign mission.
class GoingOnView : public AnsweringView {
 public:
  std::int32_t ShowMissionDebriefing() override {
    AnsweringView::ShowMissionDebriefing();
    return simulation::kFormNextCampaignMission;
  }
};

// Going on is the campaign screen's, as in the client.
class CampaignRunView : public GoingOnView {
 public:
  void CampGo() override {
    AnsweringView::CampGo();
    ASSERT_NE(saves::current_camp_save, nullptr);
    continued_from.push_back(saves::current_camp_save->fname);
    frontend::CampGo(saves::current_camp_save);
  }
  std::vector<std::string> continued_from;
};

// Going on is the client's own step.
class ClientCampGoView : public GoingOnView {
 public:
  void CampGo() override {
    AnsweringView::CampGo();
    frontend::client_view().CampGo();
  }
};

class OwnCampaignScreen : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    screen_ = render::PANX_Registry.CreateElement(0, 0);
    player_ = render::PANX_Registry.CreateElement(0, 0);
    // The interface plays a sequence on its player element and reports
    // the end back.
    Lua("seq_element = " + std::to_string(player_->FID) + R"(
function FROMKQ_PLAYSEQ(side, file)
  calls[#calls + 1] = 'FROMKQ_PLAYSEQ ' .. tostring(side) .. ' ' .. tostring(file)
  KQ_SEQ_RUN(seq_element, file, 'KQ_SEQ_FINISH()')
end
)");
  }
  // Frames of the main loop until the running sequence has ended; each
  // wait for a key is answered with `key`.  The video shown at the first
  // wait (-1 none) and the frames taken, -1 when it did not end.
  struct Played {
    std::int32_t video_at_wait = -1;
    int frames = -1;
  };
  Played play_sequence(std::uint32_t key) {
    Played p;
    for (int frame = 1; frame <= 100; ++frame) {
      if (!SequenceFile) {
        p.frames = frame - 1;
        return p;
      }
      if (SequenceFile->FKeyWait) {
        if (p.video_at_wait < 0) p.video_at_wait = SequenceFile->FCurVideo;
        player_->FICallback_KeyPress(player_, key);
      }
      SeqTick();
      CampaignCheck();
    }
    return p;
  }

  render::TPANX_Element* screen_ = nullptr;
  render::TPANX_Element* player_ = nullptr;
};

TEST_F(OwnCampaignScreen, RunsTheCampaignFromTheScreenThroughItsSequences) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  zarn_testing::Scenario& game = camp.game();
  CampaignRunView view;
  const std::int32_t errors_before = script::runtime_error_count();

  // A new profile: the campaign's start alone, selected, with the
  // placeholder of mission 1 below it.
  Lua("KQ_loadcampaign(" + std::to_string(screen_->FID) + ", 'Am')");
  ASSERT_NE(akt_save, nullptr) << ::testing::PrintToString(g_reports);
  EXPECT_EQ(akt_save, saves::savetree);
  EXPECT_EQ(saves::campaign.name, "Frontier");
  ASSERT_NE(new_save, nullptr);
  EXPECT_EQ(new_save->mission, 1);
  EXPECT_EQ(pictures_of(*screen_), (std::vector<std::string>{
                                       "First@201,6 0x0 KQ_campclick('Am');",
                                       "Act@201,6 0x0",
                                       "V2@218,33 4x10",
                                       "Empty@201,41 0x0 KQ_campclick([[" + new_save->fname + "]]);",
                                       "camera@0,41 30x25 untiled",  // mission 1 has an intro
                                   }));
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "FROMKQ_CAMP_TREE_MAKE_TEXT 38 6 The frontier",
                         "FROMKQ_CAMP_TREE_MAKE_TEXT 38 41 The crossing",
                         "FROMKQ_SET_CAMP_RUN_BUTTON_VIS true",
                         "FROMKQ_SET_CAMP_RUN_BUTTON 506",
                     }));

  // Run: the menu hides and mission 1's intro plays; its key is skipped
  // with Esc, and at its end mission 1 starts from the campaign's start.
  Lua("KQ_camprun()");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"setVisible menu false", "FROMKQ_PLAYSEQ 0 Campaigns\\Am\\Intro01.seq"}));
  ASSERT_NE(SequenceFile, nullptr) << ::testing::PrintToString(g_reports);
  EXPECT_EQ(SeqOnFinish, &RunCampSave);
  const Played intro1 = play_sequence(27);
  EXPECT_GT(intro1.frames, 0);
  EXPECT_EQ(intro1.video_at_wait, 0) << "the intro's video was shown while it waited";
  EXPECT_EQ(SeqOnFinish, nullptr);
  EXPECT_EQ(akt_save, nullptr);
  EXPECT_EQ(world::mission_name, "__Am\\01");
  EXPECT_EQ(world::mission_number, 1);
  EXPECT_EQ(saves::current_input, "Campaigns\\Am\\Start.txt");
  EXPECT_EQ(ActiveForm, GameScreen) << "the game screen is shown";

  // The player wins the crossing.
  game.run(1);
  ASSERT_GT(zarn_testing::OwnCampaignGame::sergeant(), 0);
  camp.send_squad_to_stockade();
  ASSERT_TRUE(game.run_until([&] { return !view.continued_from.empty(); }, 4000))
      << "the crossing was not won: " << zarn_testing::OwnCampaignGame::squad_positions()
      << script::last_runtime_error();
  ASSERT_EQ(view.continued_from, std::vector<std::string>{"Am01-0$T"});
  EXPECT_TRUE(fs::is_regular_file(camp_saves() / "Am01-0$T.kqp"));

  // The won mission goes on to mission 2's intro, which finds the squad
  // living in the campaign save the crossing wrote and shows its video.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"FROMKQ_PLAYSEQ 0 Campaigns\\Am\\Intro02.seq"}));
  ASSERT_NE(SequenceFile, nullptr);
  ASSERT_EQ(SequenceFile->Chars().size(), 1u);
  EXPECT_EQ(SequenceFile->Chars()[0].Name, "Squad");
  EXPECT_TRUE(SequenceFile->Chars()[0].Value);
  const Played intro2 = play_sequence(27);
  EXPECT_GT(intro2.frames, 0);
  EXPECT_EQ(intro2.video_at_wait, 0);

  // Mission 2 starts from that save with the carried variables and
  // characters.
  EXPECT_EQ(world::mission_name, "__Am\\02");
  EXPECT_EQ(world::mission_number, 2);
  EXPECT_EQ(saves::current_input, saves::camp_save_folder() + "Am01-0$T.txt");
  EXPECT_EQ(script::global_variable_names(false), (std::vector<std::string>{"Operation", "Stockade", "Survivors"}));
  EXPECT_EQ(script::get_global_character_set_size("Squad", false), 4);
  game.run(1);
  EXPECT_EQ(script::GetTag(1), 4) << "the survivors the first mission counted";
  EXPECT_EQ(script::GetTag(3), 4) << "the veterans placed";
  EXPECT_EQ(zarn_testing::people_of_side_1().size(), 4u);

  // Holding the stockade wins the campaign: the final sequence plays (any
  // key ends it) and the interface goes back to the menu.
  ASSERT_TRUE(game.run_until([&] { return view.continued_from.size() == 2; }, 4300))
      << "the stockade was not held; tick " << simulation::tick << " " << script::last_runtime_error();
  EXPECT_EQ(view.continued_from[1], "Am02-0$0$N");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"FROMKQ_PLAYSEQ 0 Campaigns\\Am\\Final.seq"}));
  EXPECT_EQ(SeqOnFinish, &BackToMenu);
  const Played final_seq = play_sequence(13);
  EXPECT_GT(final_seq.frames, 0);
  EXPECT_EQ(final_seq.video_at_wait, 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"FROMKQ_BACKTOMENU"}));
  EXPECT_EQ(SeqOnFinish, nullptr);
  EXPECT_EQ(script::runtime_error_count(), errors_before) << script::last_runtime_error();

  // Opened again, the screen shows both won missions and selects the
  // newest save, which ends the campaign.
  Lua("KQ_loadcampaign(" + std::to_string(screen_->FID) + ", 'Am')");
  ASSERT_NE(akt_save, nullptr);
  EXPECT_EQ(akt_save->fname, "Am02-0$0$N");
  EXPECT_EQ(new_save, nullptr);
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "FROMKQ_CAMP_TREE_MAKE_TEXT 38 6 The frontier",
                         "FROMKQ_CAMP_TREE_MAKE_TEXT 38 41 The crossing",
                         "FROMKQ_CAMP_TREE_MAKE_TEXT 38 76 Holding the stockade",
                         "FROMKQ_SET_CAMP_DIFF 2",
                         "FROMKQ_SET_CAMP_RUN_BUTTON_VIS true",
                         "FROMKQ_SET_CAMP_RUN_BUTTON 505",
                     }));
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

// The mission that follows a won one cannot start: its start is reported
// once with its file and fault, the mission is closed again and its
// archive given back, the game screen goes and the menu comes back, the
// campaign save the win wrote stays, and the next run starts that mission.
// Without an intro the start runs inside the game tick that won; with one,
// at the intro's end.
TEST_F(OwnCampaignScreen, NextMissionThatCannotStartReturnsToTheMenuAndTheNextRunPlays) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  zarn_testing::Scenario& game = camp.game();
  ClientCampGoView view;
  const std::string folder = "Missions\\__Am\\02\\";
  const std::string good_description =
      "MISSION\r\n  MAP map.txt\r\n  SOURCES sources.txt\r\n  CAMPAIGN 1 2\r\nEND_OF_MISSION\r\n";
  const struct {
    const char* name;
    const char* map;                                 // mission 2's map code, nullptr: its own
    std::vector<zarn_testing::ArchiveEntry> files;  // over mission 2's own
    bool intro;
    const char* file;
    const char* fault;
  } cases[] = {
      {"missing mission", "03", {}, false, "Missions\\__Am\\03\\description.txt", "doesn`t exist"},
      {"damaged description", nullptr,
       {{folder + "description.txt", "MISSION\r\n  MAP map.txt\r\n  CAMPAING 1 2\r\nEND_OF_MISSION\r\n"}}, false,
       "description.txt", "END_OF_MISSION expected but 'CAMPAING'"},
      {"description damaged before its map", nullptr,
       {{folder + "description.txt", "MISSION\r\n  CAMPAING 1 2\r\n  MAP map.txt\r\nEND_OF_MISSION\r\n"}}, false,
       "description.txt", "END_OF_MISSION expected but 'CAMPAING'"},
      {"script error", nullptr,
       {{folder + "description.txt", good_description}, {folder + "main.src", "starting begin x := ; end;"}}, false,
       "main line 1", "Compiling error"},
      {"script error after the intro", nullptr,
       {{folder + "description.txt", good_description}, {folder + "main.src", "starting begin x := ; end;"}}, true,
       "main line 1", "Compiling error"},
  };
  const fs::path over = root_ / "over";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(camp_saves());
    fs::create_directories(camp_saves());
    fs::remove_all(over);
    const std::string archive = foundation::PakGamePath((over / "mission2").string());
    if (!c.files.empty()) {
      zarn_testing::write_test_kqp(over, "mission2.kqp", c.files);
      ASSERT_TRUE(foundation::GamePak->AddPakFile(archive, false, -1));
    }

    // Mission 1 runs from the screen; a tick later its script ends it won.
    Lua("KQ_loadcampaign(" + std::to_string(screen_->FID) + ", 'Am')");
    if (c.map != nullptr) saves::campaign.missions[2].map = c.map;
    if (!c.intro) saves::campaign.missions[2].seqname.clear();
    Lua("KQ_camprun()");
    play_sequence(27);
    ASSERT_EQ(world::mission_name, "__Am\\01") << ::testing::PrintToString(g_reports);
    ASSERT_TRUE(GameScreen->Visible());
    game.run(1);
    Calls();
    g_reports.clear();
    script::set_mission_result(1, u"");
    EXPECT_NO_THROW(game.run(1));
    if (c.intro) {
      EXPECT_EQ(Calls(), (std::vector<std::string>{"FROMKQ_PLAYSEQ 0 Campaigns\\Am\\Intro02.seq"}));
      EXPECT_GT(play_sequence(27).frames, 0);
    }

    ASSERT_EQ(g_reports.size(), 1u) << ::testing::PrintToString(g_reports);
    EXPECT_NE(g_reports[0].find(c.file), std::string::npos) << g_reports[0];
    EXPECT_NE(g_reports[0].find(c.fault), std::string::npos) << g_reports[0];
    EXPECT_EQ(world::map, nullptr) << "the mission stayed loaded";
    EXPECT_FALSE(foundation::GamePak->IsSubPakFile("am02")) << "mission 2's archive stayed linked";
    EXPECT_TRUE(saves::ReqPak1.empty());
    EXPECT_FALSE(simulation::GameRunning);
    EXPECT_FALSE(GameScreen->Visible());
    const std::vector<std::string> calls = Calls();
    EXPECT_TRUE(std::find(calls.begin(), calls.end(), "FROMKQ_BACKTOMENU") != calls.end())
        << ::testing::PrintToString(calls);
    EXPECT_TRUE(fs::is_regular_file(camp_saves() / "Am01-0$N.kqp"));

    // Back on the screen the won mission's save is selected; with mission 2
    // whole again the next run starts it from that save.
    if (!c.files.empty()) foundation::GamePak->RemovePakFile(archive);
    g_reports.clear();
    Lua("KQ_loadcampaign(" + std::to_string(screen_->FID) + ", 'Am')");
    ASSERT_NE(akt_save, nullptr);
    EXPECT_EQ(akt_save->fname, "Am01-0$N");
    Lua("KQ_camprun()");
    play_sequence(27);
    EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
    EXPECT_EQ(world::mission_name, "__Am\\02");
    EXPECT_NE(world::map, nullptr);
    EXPECT_EQ(saves::current_input, saves::camp_save_folder() + "Am01-0$N.txt");
    EXPECT_TRUE(GameScreen->Visible());
    simulation::CloseGame();
    GameScreen->Hide();
  }
}

}  // namespace
}  // namespace frontend::testing
