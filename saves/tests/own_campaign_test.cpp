// The game's own campaign "Am" ("Frontier"), packed into data5.kqp by the
// build: Campaigns\Am\ holds its definition and start characters,
// Missions\__Am\01\ and \02\ its two missions.  The first mission, started
// from the campaign's root as the campaign screen starts it, is won by its
// script once the squad stands at the stockade; the won mission writes the
// campaign save into the player's profile, the campaign goes on from it,
// and the second mission's script sees the variables and the characters
// the first one left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/text.h"
#include "saves/ucampaignsave.h"
#include "saves/uloadmission.h"
#include "script/velmglobaldata.h"
#include "script/velmtags.h"
#include "script/velmvalue.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "simulation/ugame_result.h"
#include "testing/recording_view.h"
#include "testing/scenario.h"
#include "testing/own_campaign.h"
#include "testing/test_world.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

namespace fs = std::filesystem;
using zarn_testing::CampaignPerson;
using zarn_testing::people_of_side_1;

// The player's answers: the debriefing goes on to the next campaign
// mission, and going on starts it from the save just made, as the campaign
// run does after a won mission (the first successor; the campaign screen's
// test plays the intro sequences on the way).
class CampaignView : public zarn_testing::RecordingView {
 public:
  std::int32_t ShowMissionDebriefing() override {
    RecordingView::ShowMissionDebriefing();
    return simulation::kFormNextCampaignMission;
  }
  void ShowMissionResult(const world::TMissionResult& mr) override {
    RecordingView::ShowMissionResult(mr);
    for (std::int32_t i = 1; i <= mr.Count; ++i)
      if (!mr.Txt[i].empty()) medals.push_back((mr.Ok[i] ? "+ " : "- ") + foundation::utf16_to_utf8(mr.Txt[i]));
  }
  void CampGo() override {
    RecordingView::CampGo();
    ASSERT_NE(saves::current_camp_save, nullptr);
    continued_from.push_back(saves::current_camp_save->fname);
    if (saves::GetNextMissionNum(saves::current_camp_save, 1) > 0)
      simulation::DoOpenCampaignFile(saves::current_camp_save->fname, 1);
  }
  std::vector<std::string> continued_from;
  std::vector<std::string> medals;
};

class OwnCampaign : public ::testing::Test {
 protected:
  void SetUp() override {
    old_profiles_ = foundation::ProfilesPath;
    foundation::ProfilesPath = foundation::AddBackSlash(foundation::PakGamePath((dir_.path() / "UserProfiles").string()));
  }
  void TearDown() override { foundation::ProfilesPath = old_profiles_; }
  fs::path saves_folder() const { return dir_.path() / "UserProfiles" / "normal" / "Tester" / "CampaignSaves"; }

  zarn_testing::TempGameFolder dir_;
  std::string old_profiles_;
};

TEST_F(OwnCampaign, CarriesVariablesAndCharactersFromTheFirstMissionToTheSecond) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  zarn_testing::Scenario& game = camp.game();
  CampaignView view;

  const std::int32_t errors_before = script::runtime_error_count();

  // The campaign screen opens the campaign (the engine's start read it
  // before the scenario linked data5) and runs it from its root.
  saves::read_campaign("Am");
  ASSERT_NE(saves::savetree, nullptr);
  EXPECT_EQ(saves::savetree->next, nullptr) << "a new profile has no saves";
  simulation::DoOpenCampaignFile("Am", 1);
  EXPECT_EQ(saves::campaign.name, "Frontier");
  EXPECT_EQ(saves::campaign.missions[1].name, u"The crossing");
  EXPECT_EQ(saves::campaign.missions[2].name, u"Holding the stockade");
  EXPECT_EQ(saves::campaign.missions[2].nnext, 0) << "the campaign ends after mission 2";
  EXPECT_EQ(world::mission_name, "__Am\\01");
  EXPECT_EQ(world::mission_campaign, 1);
  EXPECT_EQ(world::mission_number, 1);
  ASSERT_EQ(saves::current_camp_save, saves::savetree);
  EXPECT_EQ(saves::current_input, "Campaigns\\Am\\Start.txt");
  ASSERT_FALSE(world::mission_strings.empty());
  EXPECT_EQ(world::mission_strings[0], u"The crossing") << "from the mission's extra archive am01";
  EXPECT_EQ(saves::ReqPak1, "am01");
  EXPECT_TRUE(foundation::GamePak->IsSubPakFile("am01"));
  EXPECT_EQ(script::get_global_character_set_size("Sergeant", true), 1) << "the campaign's start characters";

  // The starting block brings the sergeant of the start characters.
  game.run(1);
  const std::int32_t sergeant = script::GetTag(1);
  ASSERT_GT(sergeant, 0) << "NewCharacter made no sergeant";
  const world::TKQHuman* ada = world::as_human(world::unit_by_number(sergeant));
  ASSERT_NE(ada, nullptr);
  EXPECT_EQ(ada->jmeno.view(), "Ada Brandt");
  EXPECT_EQ(ada->bskills[1], 7);
  EXPECT_TRUE(ada->placed);

  // The player sends the squad to the stockade.
  camp.send_squad_to_stockade();
  std::vector<CampaignPerson> before_win;
  const bool won = game.run_until(
      [&] {
        if (world::mission_name != "__Am\\01") return true;
        // The people as they were before the won mission's experience.
        if (!script::test_global_character("Squad", false)) before_win = people_of_side_1();
        return false;
      },
      4000);
  ASSERT_TRUE(won) << "the crossing was not won: " << zarn_testing::OwnCampaignGame::squad_positions()
                   << script::last_runtime_error();
  ASSERT_EQ(before_win.size(), 4u);

  // The won mission made the campaign save of mission 1 (difficulty 2,
  // both medals, not saved: the star), packed into the profile, and the
  // campaign went on from it.
  EXPECT_EQ(view.count("ShowMissionDebriefing"), 1u);
  // Both medals of the mission, their texts from the campaign's text file
  // (the fourth row's language text is not loaded here).
  EXPECT_EQ(view.medals, (std::vector<std::string>{"+ The whole squad reached the stockade.",
                                                   "+ The squad crossed the valley within three minutes."}));
  ASSERT_EQ(view.continued_from, std::vector<std::string>{"Am01-0$T"});
  EXPECT_TRUE(fs::is_regular_file(saves_folder() / "Am01-0$T.kqp")) << saves_folder();
  EXPECT_FALSE(fs::exists(saves_folder() / "Am01-0$T.txt"));
  EXPECT_FALSE(fs::exists(saves_folder() / "temp"));

  // The second mission, loaded from that save.
  EXPECT_EQ(world::mission_name, "__Am\\02");
  EXPECT_EQ(world::mission_number, 2);
  ASSERT_NE(saves::current_camp_save, nullptr);
  EXPECT_EQ(saves::current_camp_save->fname, "Am01-0$T");
  EXPECT_EQ(saves::current_input, saves::camp_save_folder() + "Am01-0$T.txt");
  EXPECT_EQ(script::global_variable_names(false), (std::vector<std::string>{"Operation", "Stockade", "Survivors"}));
  const auto* squad = script::global_character_set("Squad", false);
  ASSERT_NE(squad, nullptr);
  ASSERT_EQ(squad->size(), 4u);

  game.run(1);
  EXPECT_EQ(script::GetTag(1), 4) << "the survivors the first mission counted";
  EXPECT_EQ(script::GetTag(2), 4) << "the characters of the set";
  EXPECT_EQ(script::GetTag(3), 4) << "the veterans placed";
  EXPECT_EQ(script::GetTag(4), 38) << "the stockade's X from a list variable";
  EXPECT_EQ(script::GetTag(5), 1) << "the operation's name, a text with blanks";

  // The veterans are the people of the first mission, by name, with the
  // base skills and experience the campaign kept for them, and more
  // experience than before the won mission gave them theirs.
  const std::vector<CampaignPerson> veterans = people_of_side_1();
  const auto names = [](const std::vector<CampaignPerson>& people) {
    std::vector<std::string> out;
    for (const CampaignPerson& p : people) out.push_back(p.name);
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<std::string> veteran_names = names(veterans);
  EXPECT_EQ(veteran_names, names(before_win));
  EXPECT_EQ(std::count(veteran_names.begin(), veteran_names.end(), "Ada Brandt"), 1);
  std::vector<CampaignPerson> kept;
  for (const script::tcharacterlist& e : *squad) {
    EXPECT_TRUE(e.alive);
    kept.push_back({e.hc.njmeno, e.hc.nzad[1], e.hc.nbsk[1]});
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, veterans);
  const auto experience = [](const std::vector<CampaignPerson>& people) {
    std::int64_t sum = 0;
    for (const CampaignPerson& p : people) sum += p.experience;
    return sum;
  };
  EXPECT_GE(experience(veterans), experience(before_win) + 4 * 400);

  // The script shows what came through on screen.
  simulation::ProcessDebugStrings();
  ASSERT_GE(simulation::nrvypisu, 1);
  EXPECT_EQ(simulation::rvypisy[0], u"Back from the valley crossing: 4 of 4 veterans");

  // Holding the stockade for two minutes wins the campaign's last mission:
  // its save goes below the first one and the campaign goes on no further.
  const bool held = game.run_until([&] { return view.continued_from.size() == 2; }, 4300);
  ASSERT_TRUE(held) << "the stockade was not held; tick " << simulation::tick << " "
                    << script::last_runtime_error();
  EXPECT_GE(simulation::tick, 4200);
  EXPECT_EQ(view.continued_from[1], "Am02-0$0$N");
  EXPECT_EQ(saves::GetNextMissionNum(saves::current_camp_save, 1), 0) << "the campaign has ended";
  EXPECT_TRUE(fs::is_regular_file(saves_folder() / "Am02-0$0$N.kqp"));
  EXPECT_EQ(script::runtime_error_count(), errors_before) << "the missions' scripts reported " << script::last_runtime_error();

  // The save tree read back from the profile lists the campaign's saves:
  // the root, the won first mission and below it the won second one.
  saves::current_camp_save = nullptr;
  saves::read_save_tree();
  ASSERT_NE(saves::savetree, nullptr);
  EXPECT_EQ(saves::savetree->fname, "Am");
  const saves::tcampsave* first = saves::savetree->next;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->fname, "Am01-0$T");
  EXPECT_EQ(first->mission, 1);
  EXPECT_EQ(first->alt, nullptr);
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->fname, "Am02-0$0$N");
  EXPECT_EQ(first->next->mission, 2);
  EXPECT_EQ(first->next->next, nullptr);
  EXPECT_EQ(saves::get_camp_save_by_fname("am02-0$0$n.txt"), first->next);
}

}  // namespace
