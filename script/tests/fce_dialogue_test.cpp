// The built-ins of dialogue, questions, medals and mission end, through
// the script rig: what a script gets back, what the player is shown and
// what the dialogue log keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text.h"
#include "script/velmdatstr.h"
#include "script/velmfce_dialogue.h"
#include "script/velmvariables.h"
#include "simulation/ugame.h"
#include "testing/velm_rig.h"
#include "world/ucaptions.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/udebrief.h"
#include "world/uinfo.h"

namespace {

using zarn_testing::VelmRig;

// The first character of each line marks its kind, and several tests rely on the order here. The
// QRoad block is closed by a lone "?", while nothing after "? QRoad2" starts with "?", so that
// question never ends. "$ DLast" must stay last, as a header with no text line after it, and the
// empty line under "* Care" is a deliberately damaged description. A "?" line added near the end
// would change what the QRoad2 case tests.
const std::vector<std::u16string> kTexts = {
    u"$ DIntro",
    u"- Hello (laughs) there [sound]  ***  friend",
    u"? QRoad",
    u"Which road?",
    u"1 North",
    u"2 East",
    u"3 South",
    u"?",
    u"? QEmpty",
    u"Nothing to choose",
    u"? QRoad2",
    u"^ MEnd",
    u"You did well.",
    u"* Speed",
    u"+ Fast enough",
    u"+ Very fast",
    u"- Too slow",
    u"* Care",
    u"+ Careful",
    u"",
    u"- Careless",
    u"$ DLast",
};

// The dialogue log in text form: type, action, unit, text.
std::vector<std::string> log_lines() {
  std::vector<std::string> out;
  // An entry without text still ends in a space, so the separator entry of a spoken line reads "0
  // 4 0 " in the expected lists.
  for (const simulation::TDialogLog& e : simulation::DialogsLog)
    out.push_back(std::to_string(e.LogType) + " " + std::to_string(e.LogAction) + " " + std::to_string(e.Param2) +
                  " " + foundation::utf16_to_utf8(e.Text));
  return out;
}

// Holds the rig together with the process-wide state the dialogue built-ins read and write. That
// state outlives a test, so the constructor clears the log and both medal lists; otherwise one
// case would see the entries of the case before it.
struct Mission {
  // The second human is set apart by its health of 200: the cases below expect Say to refuse it
  // and ForceSay to speak for it all the same.
  explicit Mission(const std::string& units = "human 1 at 8,8 class 1\nhuman 1 at 10,8 class 1 health 200\n")
      : rig(VelmRig::Setup{.units = units}) {
    // These assignments run after the rig member has been built. Campaign 1 and mission 5 yield
    // the "Am\05\05_" prefix the tests expect in sound names.
    world::mission_campaign = 1;
    world::mission_number = 5;
    world::mission_strings = kTexts;
    simulation::DialogsLog.clear();
    script::VELMGainedMedals.clear();
    script::VELMMissingMedals.clear();
  }
  // Returns false only when the source does not compile, so callers assert on it and print the
  // rig's error. A refusal at run time shows up in the script's variables instead.
  bool run(const std::string& source, std::int32_t ticks = 2) {
    if (!rig.compile(source)) return false;
    rig.run(ticks);
    return true;
  }
  // The number must be that of an existing human, because the unit is dereferenced without a
  // check; callers ask only for units that have spoken.
  std::string speaker(std::int32_t n) {
    return foundation::utf16_to_utf8(world::Get_jmeno(world::as_human(world::unit_by_number(n))->jmeno.str()));
  }
  VelmRig rig;
};

TEST(VelmDialogue, SoundNamesFollowCampaignAndMission) {
  Mission m;
  // The identifier's first letter is dropped and the mission number appears twice, padded to two
  // digits: "DIntro" in mission 5 ends in 05\05_Intro, and "XHello" in mission 12 ends in
  // 12\12_Hello.
  EXPECT_EQ(script::dialogue_sound_name("DIntro"), "Am\\05\\05_Intro");
  world::mission_number = 12;
  world::mission_campaign = 3;
  EXPECT_EQ(script::dialogue_sound_name("XHello"), "Ru\\12\\12_Hello");
}

TEST(VelmDialogue, SpeakingVariantsSpeakShowAndLog) {
  struct Case {
    const char* call;
    std::int32_t unit;
    const char* result;
    bool spoken;  // rekni called and the line logged
    bool radio;
  };
  // Unit 1 can speak through every variant listed for it, unit 2 only through the Force variants,
  // and the numbers 0 and 99 have no unit in this mission. A refused call returns 0 and must leave
  // both the view and the log untouched.
  const std::vector<Case> cases = {
      {"Say", 1, "1", true, false},           {"SayNoFace", 1, "1", true, false},
      {"SayNoName", 1, "1", true, false},     {"SayRadio", 1, "1", true, true},
      {"SayRadioNoName", 1, "1", true, true}, {"ForceSay", 2, "1", true, false},
      {"ForceSayNoFace", 2, "1", true, false}, {"ForceSayNoName", 2, "1", true, false},
      {"Say", 2, "0", false, false},          {"SayRadio", 2, "0", false, false},
      {"Say", 0, "0", false, false},          {"Say", 99, "0", false, false},
  };
  for (const Case& c : cases) {
    Mission m;
    const std::string src = "var r; starting r := " + std::string(c.call) + "(" + std::to_string(c.unit) +
                            ", 'DIntro');";
    // A speaking call holds its thread until the line is over, and r is assigned only after that,
    // so the run needs more than the default two ticks.
    ASSERT_TRUE(m.run(src, 8)) << m.rig.error();
    EXPECT_EQ(m.rig.local("r"), c.result) << c.call << " " << c.unit;
    // The view gets the text as written, with brackets and asterisks; only the log gets the
    // cleaned form, "Hello there friend".
    const std::string line = "rekni " + std::to_string(c.unit) + " Am\\05\\05_Intro Hello (laughs) there [sound]  ***  friend 1";
    EXPECT_EQ(m.rig.view().count("rekni"), c.spoken ? 1u : 0u) << c.call;
    if (c.spoken) {
      EXPECT_TRUE(m.rig.view().has(line)) << c.call << testing::PrintToString(m.rig.calls());
      EXPECT_EQ(m.rig.view().has("vysilacka Am\\05\\05_Intro"), c.radio) << c.call;
      EXPECT_EQ(world::last_title_radio, c.radio) << c.call;
      EXPECT_EQ(log_lines(), (std::vector<std::string>{
                                 "0 4 0 ", "0 1 " + std::to_string(c.unit) + " " + m.speaker(c.unit) + ": Hello there friend"}))
          << c.call;
    } else {
      EXPECT_EQ(log_lines(), std::vector<std::string>{}) << c.call;
    }
  }
}

TEST(VelmDialogue, SkippedDialogueLogsButNeitherSpeaksNorWaits) {
  Mission m;
  world::dialogue_skipped = true;
  // One tick is enough to set after, which shows that the skipped call did not hold the thread.
  ASSERT_TRUE(m.run("var r, after; starting begin r := Say(1, 'DIntro'); after := 1 end;", 1)) << m.rig.error();
  EXPECT_EQ(m.rig.local("r"), "0");
  EXPECT_EQ(m.rig.local("after"), "1");
  EXPECT_FALSE(m.rig.view().has("rekni"));
  // The separator and the line itself are logged although the call returns 0.
  EXPECT_EQ(log_lines().size(), 2u);
  world::dialogue_skipped = false;
}

TEST(VelmDialogue, SyncThreadWaitsForTheSpokenLine) {
  Mission m;
  m.rig.view().speech_sound_id = 9;
  ASSERT_TRUE(m.run("var r, after; starting begin r := Say(1, 'DIntro'); after := 1 end;", 1)) << m.rig.error();
  // A variable not yet assigned reads as an empty string.
  EXPECT_EQ(m.rig.local("after"), "");  // the thread waits inside the call
  m.rig.run(4);
  EXPECT_EQ(m.rig.local("after"), "");
  m.rig.run(4);  // five ticks, then the (silent) sound has ended
  EXPECT_EQ(m.rig.local("r"), "1");
  EXPECT_EQ(m.rig.local("after"), "1");
}

TEST(VelmDialogue, MissingOrDamagedTextsSpeakNothing) {
  Mission m;
  // The three calls fail in different ways: DNone has no header, DLast has a header but no line
  // after it, and SayEffect asks the view for the effect but gets none played. Only DLast produces
  // a report.
  ASSERT_TRUE(m.run("var a, b, c; starting begin a := Say(1, 'DNone'); b := Say(1, 'DLast'); c := SayEffect('DIntro') end;"))
      << m.rig.error();
  EXPECT_EQ(m.rig.local("a"), "0");
  EXPECT_EQ(m.rig.local("b"), "0");
  EXPECT_EQ(m.rig.local("c"), "0");
  EXPECT_EQ(m.rig.view().count("PlayEffectIfExists Am\\05\\05_Intro"), 1u);
  EXPECT_EQ(m.rig.reports().size(), 1u);  // the header on the last line
  EXPECT_EQ(log_lines(), std::vector<std::string>{});
}

TEST(VelmDialogue, QueriesOfferAnswersAndLogTheChoice) {
  struct Case {
    const char* call;
    // This index counts from 0 among the answers shown, whereas the script gets the number written
    // before the answer in the texts. With [3, 1] the player sees North and South in text order,
    // so index 1 is South and the result is 3.
    std::int32_t answer;  // the index the player picks among those shown
    const char* result;
    std::vector<std::string> shown;
    // Type 8 is the question, 9 an answer passed over and 10 the answer taken, as the markers "-"
    // and "*" also show.
    std::vector<std::string> log;
  };
  const std::string sep = "0 4 0 " + std::string(46, '-');
  const std::vector<Case> cases = {
      {"Query('qroad')", 1, "2", {"North", "East", "South"},
       {sep, "8 0 0 Which road?", "9 0 0  - North", "10 0 0  * East", "9 0 0  - South"}},
      {"SelectiveQuery('QRoad', [3, 1])", 1, "3", {"North", "South"},
       {sep, "8 0 0 Which road?", "9 0 0  - North", "10 0 0  * South"}},
      {"SelectiveQuery('QRoad', [7, 0, -1])", 0, "0", {}, {}},
      {"Query('QEmpty')", 0, "1", {}, {sep, "8 0 0 Nothing to choose"}},  // no answers
      {"Query('QRoad2')", 0, "0", {}, {}},  // the texts end before a "?" line
      {"Query('QMissing')", 0, "0", {}, {}},
  };
  for (const Case& c : cases) {
    Mission m;
    m.rig.view().game_dialog_answer = c.answer;
    ASSERT_TRUE(m.run("var r; starting r := " + std::string(c.call) + ";")) << m.rig.error();
    EXPECT_EQ(m.rig.local("r"), c.result) << c.call;
    std::vector<std::string> shown;
    // The answers are read only if a dialog was opened, so a refused query compares as an empty
    // list.
    if (m.rig.view().has("GameDialog"))
      for (const std::u16string& a : m.rig.view().game_dialog_answers) shown.push_back(foundation::utf16_to_utf8(a));
    EXPECT_EQ(shown, c.shown) << c.call;
    EXPECT_EQ(log_lines(), c.log) << c.call;
  }
}

TEST(VelmDialogue, QueryWithoutAnswersShowsNothingAndAnswersOne) {
  Mission m;
  // The following "?" header ends the question before any answer, which counts as complete, unlike
  // a question that runs to the end of the texts.
  world::mission_strings = {u"? QNo", u"Are you there?", u"? QNext"};
  ASSERT_TRUE(m.run("var r; starting r := Query('QNo');")) << m.rig.error();
  EXPECT_EQ(m.rig.local("r"), "1");
  EXPECT_FALSE(m.rig.view().has("GameDialog"));
}

TEST(VelmDialogue, QueryInMultiplayerIsRefused) {
  Mission m;
  // The flag is global, so it is put back before the assertion, which could otherwise leave the
  // test with multiplayer still on.
  world::Multiplayer = true;
  const bool ok = m.run("var r; starting r := Query('QRoad');");
  world::Multiplayer = false;
  ASSERT_TRUE(ok) << m.rig.error();
  EXPECT_EQ(m.rig.local("r"), "-1");
  EXPECT_FALSE(m.rig.view().has("GameDialog"));
}

TEST(VelmDialogue, MedalsGatherAndTheScreenShowsThree) {
  Mission m;
  // A positive number gains that "+" row of the medal, and a negative one misses the "-" row of
  // that number. The list is read before GiveMedals, whose identifier matches "MEnd" regardless of
  // case.
  ASSERT_TRUE(m.run("var r; starting begin AddMedal('Speed', 2); AddMedal('Care', 0); AddMedal('Speed', 1);"
                    " AddMedal('Care', 1); AddMedal('Care', -2); r := gained_medals; GiveMedals('mend') end;"))
      << m.rig.error();
  EXPECT_EQ(m.rig.local("r"), "[[Speed,2],[Speed,1],[Care,1]]");
  ASSERT_EQ(script::VELMMissingMedals.size(), 2u);
  EXPECT_EQ(script::VELMMissingMedals[0].items[1].number, 1);  // 0 counts as a missed medal 1
  const world::TMissionResult& mr = m.rig.view().mission_result;
  EXPECT_EQ(mr.Count, 4);
  EXPECT_EQ(mr.MainTxt, u"You did well.");
  // Rows count from 1 and follow the order of gaining: ('Speed', 2) came first, so the second "+"
  // line of Speed leads.
  EXPECT_EQ(mr.Txt[1], u"Very fast");
  EXPECT_EQ(mr.Txt[2], u"Fast enough");
  EXPECT_EQ(mr.Txt[3], u"Careful");
  EXPECT_TRUE(mr.Ok[1] && mr.Ok[2] && mr.Ok[3]);
  EXPECT_TRUE(mr.Ok[4]);  // not saved and loaded
  EXPECT_EQ(script::music_class, 4);
  const std::vector<std::string>& calls = m.rig.calls();
  const auto stop = std::find(calls.begin(), calls.end(), "StopAll");
  ASSERT_NE(stop, calls.end());
  // Sound must stop and the new music start before the result screen is shown.
  EXPECT_EQ(std::vector<std::string>(stop, std::min(stop + 3, calls.end())),
            (std::vector<std::string>{"StopAll", "MusicTick 1", "ShowMissionResult You did well. 4"}));
}

TEST(VelmDialogue, MissedMedalRowsAndDamagedDescriptions) {
  Mission m;
  // Care has a single "-" row, so -2 runs into the damaged description. An unknown medal and an
  // unknown screen give empty texts rather than an error.
  ASSERT_TRUE(m.run("starting begin AddMedal('Care', -2); AddMedal('Speed', -1); AddMedal('Nothing', -1);"
                    " GiveMedals('NoSuchScreen') end;"))
      << m.rig.error();
  const world::TMissionResult& mr = m.rig.view().mission_result;
  EXPECT_EQ(mr.MainTxt, u"");
  EXPECT_EQ(mr.Txt[1], u"Bad identifier in VELM");  // the empty line before the second "-"
  EXPECT_EQ(mr.Txt[2], u"Too slow");
  EXPECT_EQ(mr.Txt[3], u"");
  EXPECT_FALSE(mr.Ok[1] || mr.Ok[2] || mr.Ok[3]);
}

TEST(VelmDialogue, RewardPeopleHandsOutByMissionAndMedals) {
  {  // one mission at a time
    Mission m;
    world::mission_number = 1;
    m.rig.view().reward_list_size = 2;
    ASSERT_TRUE(m.run("starting begin AddMedal('A', 1); AddMedal('B', 1); RewardPeople([1, 2]) end;"))
        << m.rig.error();
    EXPECT_TRUE(m.rig.view().has("MakeRewardList 2 18000"));
    bool shown = false;
    // Only the start of the call is compared, since the text after it is not fixed by this test.
    for (const std::string& c : m.rig.calls())
      if (c.rfind("ToLua FROMKQ_REWARDSKILLS_SHOW({FORMID=7,TEXT=", 0) == 0) shown = true;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m.rig.view().has("RewardUnitListClick 0 0 0"));
    EXPECT_TRUE(m.rig.view().has("FakeFormGD_ShowModal"));
    EXPECT_FALSE(world::VelmDisableExclamations);
  }

  Mission none;
  world::mission_number = 0;
  ASSERT_TRUE(none.run("starting RewardPeople([1]);")) << none.rig.error();
  EXPECT_FALSE(none.rig.view().has("MakeRewardList"));
}

TEST(VelmDialogue, MissionEndStoresTheLastResult) {
  struct Case {
    const char* source;
    const char* result;
  };
  // The second case shows that a later call replaces the whole result: after YouWin the label L1
  // is gone as well as the -1.
  const std::vector<Case> cases = {
      {"YouLost('L1')", "[-1,L1]"},
      {"begin YouLost('L1'); YouWin end", "[1,]"},
      {"YouDidSomethingExtraordinary", "[2,]"},
      {"YouWinInMultiplayer", "[11,]"},
      {"YouLostInMultiplayer", "[10,]"},
  };
  for (const Case& c : cases) {
    Mission m;
    ASSERT_TRUE(m.rig.compile("starting " + std::string(c.source) + ";")) << m.rig.error();
    m.rig.run(1);
    ASSERT_TRUE(script::VELMMissionResult.has_value()) << c.source;
    ASSERT_EQ(script::VELMMissionResult->size(), 2u);
    const std::string got = "[" + std::to_string((*script::VELMMissionResult)[0].number) + "," +
                            foundation::utf16_to_utf8((*script::VELMMissionResult)[1].text) + "]";
    EXPECT_EQ(got, c.result) << c.source;
  }
}

TEST(VelmDialogue, MultiplayerSideAliveReadsThePlayersOfTheSide) {
  Mission m;
  // The definition is global, so it is reset before and after the test.
  world::MultiDef = world::TMultiDef{};
  world::MultiDef.Colors[2].PlayerCount = 2;
  world::MultiDef.Colors[2].Players[0] = 3;
  // Side 2 has players 3 and 5, of whom only 5 is alive; one living player is enough for the
  // answer 1.
  world::MultiDef.Colors[2].Players[1] = 5;
  world::MultiDef.Players[5].Alive = true;
  world::MultiDef.Colors[3].PlayerCount = 40;  // damaged counts and numbers stay in range
  world::MultiDef.Colors[3].Players[0] = 99;
  ASSERT_TRUE(m.run("var r; starting r := [MultiplayerSideAlive(0), MultiplayerSideAlive(9),"
                    " MultiplayerSideAlive(2), MultiplayerSideAlive(3), MultiplayerSideAlive(1)];"))
      << m.rig.error();
  EXPECT_EQ(m.rig.local("r"), "[0,0,1,0,0]");
  world::MultiDef = world::TMultiDef{};
}

TEST(VelmDialogue, BuildQueryAndMsgChangeNothing) {
  Mission m;
  ASSERT_TRUE(m.run("var a, b; starting begin a := BuildQuery('q', ['x']); b := Msg('hello') end;")) << m.rig.error();
  EXPECT_EQ(m.rig.local("b"), "1");
  EXPECT_EQ(log_lines(), std::vector<std::string>{});
}

TEST(VelmDialogue, CaptionCleaning) {
  // A bracket without its partner stays in the text, runs of spaces shrink to one, and spaces at
  // both ends go.
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"Hello (laughs) there", u"Hello there"},
      {u"[a (b] c) d] e", u"e"},  // nested pairs skipped: "(b] c)" inside "[...]"
      {u"  x *** y  ", u"x y"},
      {u"open (never closed", u"open (never closed"},
      {u"(all)", u""},
  };
  for (const auto& [in, out] : cases) {
    // The cleaning works in place, so each constant input is copied first.
    std::u16string t = in;
    world::nahrad_zavorky_mezerou(t);
    EXPECT_EQ(t, out) << foundation::utf16_to_utf8(in);
  }
}

}  // namespace
