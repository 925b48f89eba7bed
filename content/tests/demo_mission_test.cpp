// The demo mission's script: a few seconds after the start the squad's leader
// asks which way to take, the answer decides his next line, the mission's
// objectives are shown and his scientist finds the oil ahead.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/pak.h"
#include "foundation/text.h"
#include "script/velmtags.h"
#include "testing/recording_view.h"
#include "testing/scenario.h"
#include "world/u_map.h"
#include "world/udebrief.h"

namespace {

std::filesystem::path data5_file() {
  return std::filesystem::path(zarn_testing::scenario_data_archive()).parent_path() / "data5";
}

TEST(DemoMission, TheLeaderAsksTheWayAndTheObjectivesFollow) {
  ASSERT_TRUE(std::filesystem::is_regular_file(data5_file().string() + ".kqp")) << "data5.kqp was not built";
  for (std::int32_t answer : {0, 1}) {
    SCOPED_TRACE(answer);
    zarn_testing::RecordingView view;
    view.game_dialog_answer = answer;
    zarn_testing::Scenario game({.width = 50, .height = 30, .seed = 3,
                                 .archives = {foundation::PakGamePath(data5_file().string())}, .mission = "Demo"});
    game.run(90);
    EXPECT_FALSE(view.has("GameDialog"));  // not yet
    game.run(60);
    EXPECT_EQ(view.count("GameDialog Which way should the squad take? 2"), 1u);
    EXPECT_EQ(script::GetTag(4), answer + 1);
    ASSERT_TRUE(view.has("ShowMissionObjectives"));
    std::string lines;
    for (const std::u16string& l : view.objective_lines) lines += foundation::utf16_to_utf8(l) + "|";
    EXPECT_NE(lines.find("Reach the old stockade.|"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Keep the whole squad together.|"), std::string::npos) << lines;
    // The question, the answers and the chosen one are in the dialogue log.
    std::string log;
    for (const simulation::TDialogLog& d : simulation::DialogsLog) log += foundation::utf16_to_utf8(d.Text) + "|";
    EXPECT_NE(log.find(answer == 0 ? " * Over the ridge" : " * Along the river"), std::string::npos) << log;
    // The oil on the bank ahead, found by the squad's scientist on the way:
    // a sight hint for 30 s at its hex.
    EXPECT_NE(world::hexes[18][34].spec, 0) << "no deposit at 34,18";
    const bool found = game.run_until([&] { return view.has("AddHint 30000 1 34 18"); }, 600);
    EXPECT_TRUE(found) << "the deposit was never found";
  }
}

}  // namespace
