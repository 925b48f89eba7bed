// The demo mission's script: a few seconds after the start the squad's leader
// asks which way to take, the answer decides his next line, the mission's
// objectives are shown and his scientist finds the oil ahead.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/pak.h"
#include "foundation/text.h"
#include "media/psndsys.h"
#include "media/speechnames.h"
#include "script/velmtags.h"
#include "testing/recording_view.h"
#include "testing/scenario.h"
#include "world/u_map.h"
#include "world/udebrief.h"
#include "world/udatstr_globals.h"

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

// The recording view with the game's own speech: lines go to the sound
// system, which times them.
struct SpeakingView : zarn_testing::RecordingView {
  std::int32_t rekni(world::TKQHuman& human, const std::string& sound, const std::u16string& text,
                     bool from_script) override {
    RecordingView::rekni(human, sound, text, from_script);
    return media::rekni(human, sound, text, from_script);
  }
  bool Sound_Playing(std::int32_t ident) override { return media::Sound && media::Sound->Playing(ident); }
  void vysilacka(const std::string& sound) override { media::vysilacka(sound); }
};

// The mission has no voice files: its leader's lines last by their texts
// (70 ms per character + 1000 ms), their captions show, and the script that
// waits on the first line asks its question only when the line is over.
TEST(DemoMission, TheLeadersLinesAreTimedByTheirTextsAndCaptioned) {
  ASSERT_TRUE(std::filesystem::is_regular_file(data5_file().string() + ".kqp")) << "data5.kqp was not built";
  SpeakingView view;
  std::int64_t now = 0;
  media::Sound = std::make_unique<media::TSoundSystem>();  // no output: lines are simulated
  media::Sound->TickCount = [&] { return now; };
  zarn_testing::Scenario game({.width = 50, .height = 30, .seed = 3,
                               .archives = {foundation::PakGamePath(data5_file().string())}, .mission = "Demo"});
  constexpr std::int64_t kTickMs = 100;
  const auto tick = [&] {
    game.run(1);
    now += kTickMs;
  };
  const std::string first = "The valley is quiet. Which way do we take to the stockade?";
  for (int i = 0; i < 300 && world::last_title != first; ++i) tick();
  ASSERT_EQ(world::last_title, first);
  const std::int64_t said = now;
  ASSERT_EQ(view.count("FROMKQ_XICHT_SAY"), 1u);
  for (const std::string& c : view.calls)
    if (c.rfind("FROMKQ_XICHT_SAY", 0) == 0) {
      EXPECT_NE(c.find(":\r" + first), std::string::npos) << c;
    }
  EXPECT_NE(world::last_unit_say_velm, 0);

  const std::int64_t lasts = 70 * std::int64_t(first.size()) + 1000;
  while (now - said < lasts - kTickMs) {
    tick();
    ASSERT_FALSE(view.has("GameDialog")) << "asked after " << now - said << " ms of a " << lasts << " ms line";
  }
  for (int i = 0; i < 50 && !view.has("GameDialog"); ++i) tick();
  EXPECT_TRUE(view.has("GameDialog Which way should the squad take? 2")) << "the script never went on";
  EXPECT_LE(now - said, lasts + 1500);
  for (int i = 0; i < 200 && world::last_title == first; ++i) tick();
  EXPECT_EQ(world::last_title, "Over the ridge, then. Keep your heads down.");
  for (int i = 0; i < 200 && !view.has("ShowMissionObjectives"); ++i) tick();
  EXPECT_TRUE(view.has("ShowMissionObjectives")) << "the script stopped after the second line";
  media::Sound.reset();
}

}  // namespace
