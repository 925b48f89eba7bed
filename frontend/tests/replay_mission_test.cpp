// Replays of a mission started through the front-end: the campaign run of
// the interface records the mission when the scripts switched recording on,
// its close writes the file below Replays, and a replay the scripts named
// is played back at the next start, tick for tick as it was recorded.
#include "frontend/tests/seqcamp_fixture.h"

#include <algorithm>
#include <regex>

#include "simulation/ugame.h"
#include "simulation/ureplay.h"
#include "testing/own_campaign.h"
#include "world/u_map.h"
#include "world/u_msg.h"

namespace frontend::testing {
namespace {

class ReplayMission : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    screen_ = render::PANX_Registry.CreateElement(0, 0);
    reset_replay();
  }
  void TearDown() override {
    reset_replay();
    GameScreenTest::TearDown();
  }
  static void reset_replay() {
    simulation::ReplayPlaying = false;
    simulation::ReplayEnabled = false;
    simulation::ReplayFilename.clear();
    simulation::ReplaySystem.NewGame(false, "");
  }

  // The campaign screen's run of mission 1 from the campaign's start: the
  // intro sequence the interface is asked to play reports its end at once.
  void run_mission_1() {
    Lua("KQ_loadcampaign(" + std::to_string(screen_->FID) + ", 'Am')");
    Lua("KQ_camprun()");
    Lua("KQ_SEQ_FINISH()");
    Calls();
  }

  // The files below the mission's replay folder.
  std::vector<std::string> replays() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(root_ / "Replays" / "__Am" / "01", ec))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  render::TPANX_Element* screen_ = nullptr;
};

TEST_F(ReplayMission, CampaignMissionIsRecordedAtItsCloseAndPlayedBackTickForTick) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  zarn_testing::Scenario& game = camp.game();
  constexpr std::int32_t kTicks = 150;

  // Recorded: the player sends the squad off after the first tick.
  Lua("KQ_ENABLE_REPLAY(true)");
  run_mission_1();
  ASSERT_EQ(world::mission_name, "__Am\\01") << ::testing::PrintToString(g_reports);
  EXPECT_FALSE(simulation::ReplayPlaying);
  EXPECT_TRUE(simulation::ReplaySystem.FEnabled) << "the mission start began no recording";
  const std::size_t first = game.sums().size();
  game.run(1);
  const std::string start = zarn_testing::OwnCampaignGame::squad_positions();
  const std::int32_t due = simulation::tick + 1;
  camp.send_squad_to_stockade();
  game.run(kTicks - 1);
  const std::vector<std::uint32_t> recorded(game.sums().begin() + std::ptrdiff_t(first), game.sums().end());
  const std::string moved = zarn_testing::OwnCampaignGame::squad_positions();
  ASSERT_NE(moved, start) << "the squad did not move";
  simulation::CloseGame();

  // The close wrote one file, named by the start time, with the start lines
  // and the player's order.
  const std::vector<std::string> files = replays();
  ASSERT_EQ(files.size(), 1u) << "no replay below " << (root_ / "Replays").string();
  EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(\d\d \d\d \d\d \d\d \d\d \d\d - 0)"))) << files[0];
  const std::vector<std::string> lines = simulation::ParseReplayRecords(
      simulation::InflateReplay(zarn_testing::read_file(root_ / "Replays" / "__Am" / "01" / files[0]), files[0]),
      files[0]);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("E&R", 0), 0u) << lines[0];
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), "E&D2;") != lines.end());
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("E&S", 0) == 0; }));
  const std::string order = zarn_testing::TestWorld::order(
      due, '>', 'M', {1, 2, 3, zarn_testing::OwnCampaignGame::sergeant()}, zarn_testing::TestWorld::to_hex(34, 11));
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), order) != lines.end()) << ::testing::PrintToString(lines);

  // Played back: the scripts name the file, the same start plays it, and
  // without an order of the player every tick ends as it did.
  Lua("KQ_SET_REPLAY_FN([[__Am/01/" + files[0] + "]])");
  run_mission_1();
  EXPECT_TRUE(simulation::ReplayPlaying) << ::testing::PrintToString(g_reports);
  EXPECT_TRUE(simulation::ReplayFilename.empty());
  EXPECT_FALSE(simulation::ReplaySystem.FEnabled);
  const std::size_t again = game.sums().size();
  game.run(kTicks);
  const std::vector<std::uint32_t> played(game.sums().begin() + std::ptrdiff_t(again), game.sums().end());
  EXPECT_EQ(played, recorded);
  EXPECT_EQ(zarn_testing::OwnCampaignGame::squad_positions(), moved);

  // A played replay is not recorded again.
  simulation::CloseGame();
  EXPECT_FALSE(simulation::ReplayPlaying);
  EXPECT_EQ(replays(), files);
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

// A replay that cannot be played at a campaign start is reported with its
// file and fault; the mission is closed again, the player is back in the
// menu, and the next run starts the mission as usual.
TEST_F(ReplayMission, UnplayableReplayAtACampaignStartReturnsToTheMenuAndTheNextRunPlays) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  const struct {
    const char* file;
    const char* bytes;  // nullptr: no file
    const char* fault;
  } cases[] = {
      {"lost_game", nullptr, "Cannot open"},
      {"torn_game", "no zlib stream", "cannot decompress"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.bytes != nullptr) put(std::string("Replays/broken/") + c.file, c.bytes);
    g_reports.clear();
    GameScreen->Hide();
    Lua("KQ_ENABLE_REPLAY(true)");
    Lua(std::string("KQ_SET_REPLAY_FN([[broken/") + c.file + "]])");
    Lua("KQ_loadcampaign(" + std::to_string(screen_->FID) + ", 'Am')");
    Lua("KQ_camprun()");
    Lua("KQ_SEQ_FINISH()");

    ASSERT_EQ(g_reports.size(), 1u) << ::testing::PrintToString(g_reports);
    EXPECT_NE(g_reports[0].find(c.file), std::string::npos) << g_reports[0];
    EXPECT_NE(g_reports[0].find(c.fault), std::string::npos) << g_reports[0];
    EXPECT_EQ(world::map, nullptr) << "the mission stayed loaded";
    EXPECT_FALSE(simulation::GameRunning);
    EXPECT_FALSE(simulation::ReplayPlaying);
    EXPECT_FALSE(GameScreen->Visible());
    const std::vector<std::string> calls = Calls();
    EXPECT_TRUE(std::find(calls.begin(), calls.end(), "FROMKQ_BACKTOMENU") != calls.end())
        << ::testing::PrintToString(calls);
    EXPECT_TRUE(simulation::ReplayFilename.empty());
    EXPECT_TRUE(replays().empty()) << "the failed start saved a recording";

    // The next run plays the mission and records it.
    g_reports.clear();
    run_mission_1();
    EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
    EXPECT_EQ(world::mission_name, "__Am\\01");
    EXPECT_NE(world::map, nullptr);
    EXPECT_TRUE(GameScreen->Visible());
    EXPECT_FALSE(simulation::ReplayPlaying);
    EXPECT_TRUE(simulation::ReplaySystem.FEnabled);
    simulation::CloseGame();
    EXPECT_EQ(replays().size(), 1u);
    fs::remove_all(root_ / "Replays" / "__Am");
  }
}

}  // namespace
}  // namespace frontend::testing
