// The built-ins of presentation, weather, timers, text helpers, fog, sound,
// music, Lua, the debug log and settings, through the script rig: what a
// script gets back, what the presentation is told and what the world keeps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pglobal.h"
#include "platform/config.h"
#include "platform/fs.h"
#include "script/velmfce_media.h"
#include "script/velmfce_presentation.h"
#include "script/velmvariables.h"
#include "testing/files.h"
#include "testing/velm_rig.h"
#include "world/hexgeom.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"

namespace {

using zarn_testing::VelmRig;

// One case of expect_results. The result is compared as text, so "1" and "1.0" are different
// answers.
struct Call {
  const char* expr;    // a VELM expression
  const char* result;  // the variable's text afterwards
};

// Each expression evaluated in the starting block of a fresh mission
// (the settings made after the rig set up its world).
void settings() {
  foundation::OptGamma = 7;
  foundation::OptBrightness = 55;
  // 0 and 59 are the first and last settings a script can read; 60 and -1 are tried as well and
  // answer 0.
  world::MultiDef.MapParams[0] = 11;
  world::MultiDef.MapParams[59] = 12;
}

// Gives each expression a rig of its own, so nothing one case changes reaches the next. A failed
// compile leaves this helper early, but the calling test still goes on and restores the settings
// it saved.
void expect_results(const std::vector<Call>& cases) {
  for (const Call& c : cases) {
    VelmRig rig;
    settings();
    ASSERT_TRUE(rig.compile(std::string("var r; starting r := ") + c.expr + ";")) << c.expr << ": " << rig.error();
    rig.run(1);
    EXPECT_EQ(rig.local("r"), c.result) << c.expr;
    // The text after << is evaluated on failure alone, so front() is not reached while the list is
    // empty.
    EXPECT_TRUE(rig.reports().empty()) << c.expr << ": " << rig.reports().front();
  }
}

TEST(VelmTextHelpers, BitFieldsCharactersAndSettings) {
  // Saved because settings() writes to globals that outlive the rigs.
  const std::int32_t gamma = foundation::OptGamma, brightness = foundation::OptBrightness;
  // GetBinaryNumber takes value, shift and width, and the answers fit keeping the top bit of the
  // field at its own weight: 13 is binary 1101, width 3 tests the bit worth 4 and gives 4, width 2
  // tests the bit worth 2 and gives 0. Width 0 and width 33 give 0. With -8 shifted by 1, bit 30
  // is set because zeros come in from the left.
  expect_results({
      {"GetBinaryNumber(13, 0, 1)", "1"},
      {"GetBinaryNumber(13, 2, 1)", "1"},
      {"GetBinaryNumber(13, 1, 1)", "0"},
      {"GetBinaryNumber(13, 0, 3)", "4"},
      {"GetBinaryNumber(13, 0, 2)", "0"},
      {"GetBinaryNumber(13, 0, 0)", "0"},
      {"GetBinaryNumber(13, 34, 1)", "1"},  // the shift is taken mod 32
      {"GetBinaryNumber(-1, 0, 32)", "-2147483648"},
      {"GetBinaryNumber(-1, 0, 33)", "0"},
      {"GetBinaryNumber(-8, 1, 31)", "1073741824"},  // an unsigned shift
      {"Char(65)", "A"},
      {"Char(256)", ""},
      {"Char(-1)", ""},
      {"MiniMapVideo_IsActive", "0"},
      {"GetGraphicsGamma", "7"},
      {"GetGraphicsBrightness", "55"},
      {"GetMultiplayerSetting(0)", "11"},
      {"GetMultiplayerSetting(59)", "12"},
      {"GetMultiplayerSetting(60)", "0"},
      {"GetMultiplayerSetting(-1)", "0"},
      {"ToLua('x = 1')", "1"},
      {"GetSideFog(3)", "3"},
      {"GetSideFog(0)", "0"},
      {"GetSideFog(9)", "0"},
  });
  foundation::OptGamma = gamma;
  foundation::OptBrightness = brightness;
  world::MultiDef.MapParams[0] = world::MultiDef.MapParams[59] = 0;
}

TEST(VelmTextHelpers, CharZeroIsOneCharacterAndMonthIsInTheYear) {
  VelmRig rig;
  ASSERT_TRUE(rig.compile("var n, m; starting begin n := Char(0); m := GetMonth end;")) << rig.error();
  rig.run(1);
  // Built with an explicit length, because a plain literal would end at the zero and compare as an
  // empty string.
  EXPECT_EQ(rig.local("n"), std::string(1, '\0'));
  const int month = std::stoi(rig.local("m"));
  // The month comes from the clock, so a range is all that can be expected.
  EXPECT_GE(month, 1);
  EXPECT_LE(month, 12);
}

// Stands in for the clock. It is a global because the hook takes a plain function pointer, which
// can't carry state of its own.
std::int64_t g_counter = 0;
std::int64_t test_counter() { return g_counter; }

TEST(VelmTimer, MeasuresSuccessiveIntervals) {
  // 1000 counts make one second.
  script::set_velm_timer_counter(test_counter, 1000);
  VelmRig rig;
  // Each Wait(1) ends a tick, which lets the test move the counter between two parts of the
  // script. The first TimerEnd comes before any TimerStart and must give 0.
  ASSERT_TRUE(rig.compile("var a, s, b, c; starting begin a := TimerEnd; s := TimerStart; Wait(1); b := TimerEnd; "
                          "Wait(1); c := TimerEnd end;"))
      << rig.error();
  g_counter = 5000;
  rig.run(1);  // a, s
  g_counter = 6000;
  rig.run(1);  // b: one second later
  g_counter = 8500;
  rig.run(1);  // c: 2.5 s after b
  EXPECT_EQ(rig.local("a"), "0");
  EXPECT_EQ(rig.local("s"), "0");
  // (6000 - 5000) / 1000 = 1.0. The next value is (8500 - 6000) / 1000 = 2.5, so TimerEnd also
  // begins a new interval; measured from the start it would be 3.5.
  EXPECT_EQ(rig.local("b"), "1.0");
  EXPECT_EQ(rig.local("c"), "2.5");
  // The hook outlives the rig, so it is taken out to keep later tests from reading this counter.
  script::set_velm_timer_counter(nullptr, 0);
}

TEST(VelmPresentation, ExclamationSwitches) {
  struct Case {
    const char* call;
    bool disabled, in_video;
  };
  for (const Case& c : std::vector<Case>{{"DisableExclamations", true, false},
                                         {"EnableExclamations", false, false},
                                         {"EnableVideoExclamations", false, true},
                                         {"DisableVideoExclamations", false, false}}) {
    VelmRig rig;
    // Both flags start as the opposite of what is expected, so a call that does nothing fails.
    world::VelmDisableExclamations = !c.disabled;
    world::ExclamationsInVideo = !c.in_video;
    // The flag the call should leave alone is then put at its expected value, so a call that
    // changes it fails too. For DisableExclamations, the video flag starts at false and has to
    // stay there.
    if (std::string(c.call).find("Video") != std::string::npos) world::VelmDisableExclamations = c.disabled;
    else world::ExclamationsInVideo = c.in_video;
    ASSERT_TRUE(rig.compile(std::string("starting ") + c.call + ";")) << rig.error();
    rig.run(1);
    EXPECT_EQ(world::VelmDisableExclamations, c.disabled) << c.call;
    EXPECT_EQ(world::ExclamationsInVideo, c.in_video) << c.call;
  }
  world::VelmDisableExclamations = false;
  world::ExclamationsInVideo = false;
}

TEST(VelmPresentation, WeatherColoursAndPicturesReachTheView) {
  world::mission_name = "test1";
  struct Case {
    std::string statement;
    std::vector<std::string> calls;  // in order
    bool reported;
  };
  // The weather number 257 arrives as 1, its low byte. Good file names reach the view with the
  // mission folder in front, and refused ones cause a report and no call. Lua text is cut to its
  // first 50 characters.
  const std::vector<Case> cases = {
      {"r := SetWeather(257, 3, 10)", {"ToLua FROMKQ_WEATHER_SET(1,3,false)"}, false},
      {"LoadColorsTXT('night.txt')",
       {"read_coldefs Missions\\test1\\night.txt", "colors_was_changed", "prepare_grass_palette", "draw_repaint"},
       false},
      {"CacheColorsTXT('day.txt')", {"cache_coldef Missions\\test1\\day.txt"}, false},
      {"LoadPNGOverride('snow.png')", {"load_png_override Missions\\test1\\snow.png"}, false},
      {"LoadColorsTXT('..\\..\\colors.txt')", {}, true},
      {"LoadPNGOverride('C:\\x.png')", {}, true},
      {"CacheColorsTXT('\\abs.txt')", {}, true},
      {"r := ToLua('" + std::string(60, 'a') + "')", {"ToLua " + std::string(50, 'a')}, false},
      {"MiniMapVideo_Play('v.ogv', true, false); MiniMapVideo_Stop", {}, false},
  };
  for (const Case& c : cases) {
    VelmRig rig;
    // Set again once the rig exists, because the file names below are resolved against the mission
    // of that moment.
    world::mission_name = "test1";
    ASSERT_TRUE(rig.compile("var r; starting begin " + c.statement + " end;")) << rig.error();
    // Drops the calls made while the rig was set up, leaving those of the script.
    rig.view().clear();
    rig.run(1);
    std::vector<std::string> got;
    // Keeps the calls under test in the order they came and skips the rest. reload_coldefs appears
    // in no expected list, so one such call would fail its case.
    for (const std::string& call : rig.calls())
      for (const char* name : {"ToLua FROMKQ_WEATHER", "ToLua a", "read_coldefs", "colors_was_changed",
                               "prepare_grass_palette", "draw_repaint", "cache_coldef", "load_png_override",
                               "reload_coldefs"})
        if (call.rfind(name, 0) == 0) got.push_back(call);
    EXPECT_EQ(got, c.calls) << c.statement;
    EXPECT_EQ(!rig.reports().empty(), c.reported) << c.statement;
  }
}

TEST(VelmPresentation, FileNamesStayInTheMissionFolder) {
  // Dots within a name are allowed, even two in a row, as long as the part between separators is
  // not made of dots alone.
  for (const char* ok : {"colors.txt", "sub\\night.txt", "a.b.txt", "x..y.txt"})
    EXPECT_TRUE(script::mission_file_name_ok(ok)) << ok;
  // Refused are an empty name, a part that is all dots, a leading separator of either kind and a
  // drive letter. The last name has a space after the dots, which must not hide them.
  for (const char* bad : {"", "..\\x.txt", "sub\\..\\..\\x", "/etc/passwd", "\\x", "C:x", "...\\x", "sub/../x",
                          ".. \\x"})
    EXPECT_FALSE(script::mission_file_name_ok(bad)) << bad;
}

TEST(VelmPresentation, SetNextMissionChoosesABranchAndEndsTheMission) {
  VelmRig rig;
  ASSERT_TRUE(rig.compile("var r; starting begin SetNextMission(2); r := mission_result end;")) << rig.error();
  rig.run(1);
  // The stored answer is one above the argument: SetNextMission(2) leaves 3.
  EXPECT_EQ(script::SetNextMission_answer, 3);
  EXPECT_TRUE(script::SetNextMissionUsed);
  EXPECT_EQ(rig.local("r"), "[1,]");
  // Both are globals that outlive the rig. They go back to their start values here, since the loop
  // below checks that a refused call leaves them untouched.
  script::SetNextMission_answer = 0;
  script::SetNextMissionUsed = false;
  // 0 and 4 lie just outside the allowed range on either side.
  for (const char* bad : {"0", "4", "-1"}) {
    VelmRig other;
    ASSERT_TRUE(other.compile(std::string("starting SetNextMission(") + bad + ");")) << other.error();
    // The error leaves run() as an exception, so the line after it is reached only when the bad
    // value was accepted.
    try {
      other.run(1);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const foundation::Exception& e) {
      EXPECT_EQ(e.message(), "VELM function \"SetNextMission\" : SetNextMission value " + std::string(bad) +
                                 " Violates the 1..3 range");
    }
    EXPECT_FALSE(script::SetNextMissionUsed) << bad;
    EXPECT_EQ(script::SetNextMission_answer, 0) << bad;
  }
}

TEST(VelmPresentation, BioNamesComeFromTheCreationStream) {
  {
    VelmRig rig;
    ASSERT_TRUE(rig.compile("var a; starting a := GetBioName(1, 2);")) << rig.error();
    rig.run(1);
    // The name depends on a random stream, so the test asks for some name and not a particular
    // one.
    EXPECT_NE(rig.local("a"), "");
  }
  // The first argument is the side and the second the sex. Each pair spoils one of them, to show
  // that the message names the right one.
  for (const auto& [call, message] : std::vector<std::pair<std::string, std::string>>{
           {"GetBioName(5, 1)", "Invalid side 5"}, {"GetBioName(1, 3)", "Invalid sex 3"}}) {
    VelmRig rig;
    ASSERT_TRUE(rig.compile("var a; starting a := " + call + ";")) << rig.error();
    try {
      rig.run(1);
      ADD_FAILURE() << call << " was accepted";
    } catch (const foundation::Exception& e) {
      EXPECT_EQ(e.message(), "VELM function \"GetBioName\" : " + message);
    }
  }
}

TEST(VelmPresentation, AddToLogWritesOnlyInTheEditor) {
  world::mission_name = "test1";
  script::clear_velm_script_log();
  // The first AddToLog comes before the switch is turned on, so at most "hello" may be logged.
  const std::string src = "starting begin AddToLog('not yet'); enable_addtolog := true; AddToLog('hello') end;";
  {
    VelmRig rig;
    ASSERT_TRUE(rig.compile(src)) << rig.error();
    rig.run(1);
    // Outside the editor nothing is logged, although the script has turned the switch on.
    EXPECT_TRUE(script::velm_script_log().empty());
  }
  // The first script left this switch on. Without the reset "not yet" would be logged as well, and
  // the count of one line below would fail.
  script::EnableAddToLog = false;
  foundation::UseEditor = true;
  const std::string previous_dir = platform::game_dir();
  const zarn_testing::TempFolder dir("velmlog_");
  // The log goes into the mission's folder, which the test creates before the game directory is
  // pointed at it.
  std::filesystem::create_directories(dir / "Missions" / "test1");
  platform::set_game_dir(dir.string());
  {
    VelmRig rig;
    world::mission_name = "test1";
    ASSERT_TRUE(rig.compile(src)) << rig.error();
    rig.run(1);
    ASSERT_EQ(script::velm_script_log().size(), 1u);
    const std::string& line = script::velm_script_log()[0];
    EXPECT_EQ(line.substr(line.size() - 7), ": hello") << line;
    // Holds because the mission has just begun and the tick has a single digit.
    EXPECT_EQ(line.find(':'), 1u) << line;  // tick 0 or 1, then the code position
    EXPECT_TRUE(rig.reports().empty()) << rig.reports().front();
    const auto file = platform::read_host_file(foundation::PakHostPath("Missions\\test1\\VELMLOG.txt"));
    ASSERT_TRUE(file.has_value());
    // The file carries the same line as the log in memory, ended with a carriage return and line
    // feed.
    EXPECT_EQ(*file, line + "\r\n");
  }
  // The game directory and the editor switch belong to the whole process, so they are put back for
  // the tests that follow.
  platform::set_game_dir(previous_dir);
  foundation::UseEditor = false;
  script::EnableAddToLog = false;
  script::clear_velm_script_log();
}

TEST(VelmFog, ChangeSideFogFollowsTheLocalPlayer) {
  struct Case {
    const char* call;
    std::int32_t side_fog3, side_fog1;  // side_fog[3] and side_fog[1] afterwards
    std::int32_t watched;               // ktery_fog afterwards
    bool screen;                        // fog display renewed, selection cleared
  };
  // A side's entry names the side whose view it uses. Changing side 3 touches its entry alone,
  // while changing side 1, the local player's, also moves the watched fog and renews the screen.
  // Side 9 and view 0 are out of range and change nothing.
  const std::vector<Case> cases = {
      {"ChangeSideFog(3, 3)", 3, 1, 1, false},  // already its own view: nothing at all
      {"ChangeSideFog(3, 2)", 2, 1, 1, false},
      {"ChangeSideFog(1, 2)", 3, 2, 2, true},   // the local player's side
      {"ChangeSideFog(9, 2)", 3, 1, 1, false},
      {"ChangeSideFog(3, 0)", 3, 1, 1, false},
  };
  for (const Case& c : cases) {
    VelmRig rig({.units = "human 1 at 8,8 class 1\nhuman 3 at 12,8 class 1\n"});
    // Puts each side back on its own view, so an entry that differs afterwards was changed by the
    // call.
    world::init_side_fog();
    world::ktery_hrac = 1;
    world::ktery_fog = 1;
    world::jednotky_zmeneny = false;
    ASSERT_TRUE(rig.compile(std::string("starting ") + c.call + ";")) << rig.error();
    rig.view().clear();
    rig.run(1);
    EXPECT_EQ(world::side_fog[3], c.side_fog3) << c.call;
    EXPECT_EQ(world::side_fog[1], c.side_fog1) << c.call;
    EXPECT_EQ(world::ktery_fog, c.watched) << c.call;
    EXPECT_EQ(rig.view().count("deselect_all"), c.screen ? 1u : 0u) << c.call;
    EXPECT_EQ(rig.view().count("fleky_reset_fog"), c.screen ? 1u : 0u) << c.call;
  }
  world::init_side_fog();
  world::ktery_fog = 1;
}

TEST(VelmFog, FogOffRecomputesOnlyOnAChange) {
  VelmRig rig({.units = "human 1 at 8,8 class 1\n"});
  // FogOff(1) stores 2, so starting from 0 makes the first call a change and the second a repeat.
  world::druh_fogu = 0;
  ASSERT_TRUE(rig.compile("starting begin FogOff(1); FogOff(1) end;")) << rig.error();
  rig.view().clear();
  world::jednotky_zmeneny = false;
  world::info_zmeneno = false;
  rig.run(1);
  EXPECT_EQ(world::druh_fogu, 2);
  EXPECT_TRUE(world::jednotky_zmeneny);
  EXPECT_TRUE(world::info_zmeneno);
  // Two calls, one reset: the second finds the value already in place and does no work.
  EXPECT_EQ(rig.view().count("fleky_reset_fog"), 1u) << testing::PrintToString(rig.calls());
  world::druh_fogu = 0;
}

TEST(VelmSound, PositionalAndLoopingSounds) {
  VelmRig rig;
  // "beep" is known as a dialogue sound and plays from that path. "boom" and "hum" are not, so
  // they are played under their own names with .wav added.
  rig.view().dialogue_sounds["beep"] = "Dialogs\\beep";
  // A fixed number for the next sound, so the test can follow it from PlaySoundXYLoop through the
  // script variable into StopSound.
  rig.view().next_sound_id = 17;
  ASSERT_TRUE(rig.compile("var id, m; starting begin PlaySoundXY(-1, 5, 'beep'); PlaySoundXY(4, 3, 'boom'); "
                          "id := PlaySoundXYLoop(4, 3, 'hum'); StopSound(id); m := MusicIsPlaying end;"))
      << rig.error();
  rig.view().clear();
  rig.run(1);
  std::vector<std::string> got;
  for (const std::string& call : rig.calls())
    if (call.rfind("prehrej_demo_zvuk", 0) == 0 || call.rfind("StopSound", 0) == 0) got.push_back(call);
  std::int32_t px = 0, py = 0;
  world::hex_coordinates(4, 3, px, py);
  const std::string at = " " + std::to_string(px) + " " + std::to_string(py);
  // The x of -1 means no place on the map and arrives as -100 -100. The other sounds get the pixel
  // position of their hex. The last figure is 1 for the looping sound and 0 for the others.
  EXPECT_EQ(got, (std::vector<std::string>{"prehrej_demo_zvuk Dialogs\\beep.wav -100 -100 0",
                                           "prehrej_demo_zvuk boom.wav" + at + " 0",
                                           "prehrej_demo_zvuk hum.wav" + at + " 1", "StopSound 17"}));
  EXPECT_EQ(rig.local("id"), "17");
  EXPECT_EQ(rig.local("m"), "0");
}

TEST(VelmMusic, ObsoleteBuiltinsReportAndGoOn) {
  VelmRig rig;
  // The assignment comes last, so it shows that none of the five calls ended the script.
  ASSERT_TRUE(rig.compile("var after; starting begin StopMusic; PlayMusic('a'); PlayMusicNoLoop('a'); "
                          "AddMusic('a'); InsertMusic('a'); after := 1 end;"))
      << rig.error();
  rig.run(1);
  EXPECT_EQ(rig.local("after"), "1");
  ASSERT_EQ(rig.reports().size(), 5u);
  const char* names[] = {"StopMusic", "PlayMusic", "PlayMusicNoLoop", "AddMusic", "InsertMusic"};
  // The reports must come in the order of the calls, each naming its own built-in.
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_NE(rig.reports()[i].find(std::string(names[i]) + ": obsolete VELM function not supported."),
              std::string::npos)
        << rig.reports()[i];
}

TEST(VelmDebugLog, ValuesInDebugTextForm) {
  using namespace script;
  // One value is reused for all the kinds in turn, beginning with a fresh one, which prints as
  // dashes.
  tvalue v;
  EXPECT_EQ(debug_text(v), "---");
  set_int(v, -4);
  EXPECT_EQ(debug_text(v), "-4");
  set_real(v, 3);
  EXPECT_EQ(debug_text(v), "3.0");
  set_string(v, strtomystr("hi"));
  // Strings are quoted in debug text, which sets them apart from numbers and addresses.
  EXPECT_EQ(debug_text(v), "\"hi\"");
  set_address(v, as_global, 4);
  EXPECT_EQ(debug_text(v), "GLOBAL 4");
  set_address(v, as_kqvar, 2);
  EXPECT_EQ(debug_text(v), "KQ 2");
  // A segment other than the two named ones is printed by its number.
  set_address(v, 1, 3);
  EXPECT_EQ(debug_text(v), "VAR[1] 3");
  // [1,[2.5]]
  tvalue inner, item;
  empty_list(inner);
  // The cursor starts at null for an empty list and is passed on with each added item. Each list
  // needs its own, hence a second one for the outer list.
  tlist* ic = nullptr;
  set_real(item, 2.5);
  add_item_at_end(inner, ic, item);
  empty_list(v);
  tlist* c = nullptr;
  set_int(item, 1);
  add_item_at_end(v, c, item);
  add_item_at_end(v, c, inner);
  EXPECT_EQ(debug_text(v), "[1,[2.5]]");
  // The values hold strings or lists that a plain tvalue does not release by itself here, so each
  // is finalized by hand.
  finalize_var(v);
  finalize_var(inner);
  finalize_var(item);
}

// A real reads the same as a value's text, a new string and a debug line.
TEST(VelmDebugLog, RealsAreWrittenAsTheirValueText) {
  using namespace script;
  // The ".0" is added when the text has no decimal point: 1E20 becomes "1E20.0" and infinity
  // "INF.0", while 1.5E-7 already has one. 0.00001 is still written out, and a tenth of it changes
  // to the exponent form.
  const std::pair<double, const char*> cases[] = {
      {1e20, "1E20.0"}, {-1e15, "-1E15.0"}, {1.5e-7, "1.5E-7"}, {0.000001, "1E-6.0"}, {0.00001, "0.00001"},
      {2, "2.0"},       {-0.5, "-0.5"},     {std::numeric_limits<double>::infinity(), "INF.0"},
  };
  for (const auto& [r, text] : cases) {
    tvalue v;
    set_real(v, r);
    // Three separate routes to text are compared with the same expectation, so a change to one of
    // them shows up here.
    EXPECT_EQ(debug_text(v), text);
    EXPECT_EQ(to_string(v), text);
    tmystring* s = floattomystr(r);
    EXPECT_EQ(mystrtostr(s), text);
    // The string made by floattomystr belongs to the caller, who has to destroy it.
    destroy_string(s);
  }
}

}  // namespace
