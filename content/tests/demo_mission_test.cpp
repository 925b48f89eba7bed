// The demo mission's script: a little after the start the squad's leader
// asks which way to take, the answer decides his next line, and the
// mission's objectives are shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/pak.h"
#include "foundation/text.h"
#include "script/velmtags.h"
#include "simulation/udebrief.h"
#include "testing/recording_view.h"
#include "testing/scenario.h"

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
    game.run(80);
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
  }
}

}  // namespace
